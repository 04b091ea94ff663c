#include "groups/updater/fetch_helper_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#include "shell/file_descriptor.hpp"
#include "shell/replacing_file.hpp"

// The helper's bytes, linked in from the build's generated blob.
extern "C" {
extern const unsigned char kFetchHelperBytesStart[];
extern const unsigned char kFetchHelperBytesEnd[];
}

namespace kesto::groups::updater {
namespace {

std::span<const unsigned char> carried_helper() { return {kFetchHelperBytesStart, kFetchHelperBytesEnd}; }

// Compared byte for byte rather than by digest: the window's process then never starts the crypto library
// just for this (its start-up alone holds megabytes for as long as the program runs).
bool holds_carried_helper(const std::filesystem::path& path) {
  const shell::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || (info.st_mode & S_IXUSR) == 0) return false;
  auto expected = carried_helper();
  if (static_cast<std::uintmax_t>(info.st_size) != expected.size()) return false;
  std::array<unsigned char, 16384> buffer{};
  while (!expected.empty()) {
    const ssize_t length = ::read(file.get(), buffer.data(), std::min(buffer.size(), expected.size()));
    if (length <= 0) return false;
    const auto count = static_cast<std::size_t>(length);
    if (!std::equal(buffer.begin(), buffer.begin() + length, expected.begin())) return false;
    expected = expected.subspan(count);
  }
  return true;
}

}  // namespace

std::filesystem::path ready_fetch_helper(const std::filesystem::path& folder) {
  auto path = folder / kFetchHelperName;
  if (holds_carried_helper(path)) return path;
  try {
    shell::ReplacingFile file(path, 0755);
    file.write(carried_helper());
    file.set_mode(0755);
    file.commit();
  } catch (const std::system_error& error) {
    throw std::runtime_error("the update helper could not be placed beside the program: " + std::string(error.what()));
  }
  return path;
}

}  // namespace kesto::groups::updater
