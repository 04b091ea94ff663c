#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace kesto::identity {

enum class Links { follow, refuse };

// Reads a whole regular file of at most `max_bytes`; a larger file fails with "file too large", anything but a
// regular file (a FIFO, a device) with "invalid argument" without waiting on it, and with Links::refuse a symbolic
// link at the path with "too many levels of symbolic links".
// On failure `error` holds the system's error and the result is empty.
std::string read_small_file(const std::filesystem::path& file, std::size_t max_bytes, std::error_code& error,
                            Links links = Links::follow);

}  // namespace kesto::identity
