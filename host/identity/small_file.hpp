#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace kesto::identity {

// Reads a whole file of at most `max_bytes`; a larger file fails with "file too large".
// On failure `error` holds the system's error and the result is empty.
std::string read_small_file(const std::filesystem::path& file, std::size_t max_bytes, std::error_code& error);

}  // namespace kesto::identity
