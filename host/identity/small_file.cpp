/*
 * Reads a small file whole through a single descriptor. It opens without blocking and checks with
 * fstat that the target is a regular file. It then reads 4 KiB at a time until end of file,
 * failing as soon as the total would pass the limit.
 */
#include "identity/small_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/file_descriptor.hpp"

namespace kesto::identity {
namespace {

using shell::FileDescriptor;

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::string read_small_file(const std::filesystem::path& file, std::size_t max_bytes, std::error_code& error,
                            Links links) {
  // Cleared first so the caller can test `error` alone after any return.
  error.clear();
  // Non-blocking: opening a FIFO would otherwise wait for a writer.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0);
  const FileDescriptor fd(::open(file.c_str(), flags));
  if (fd.get() < 0) {
    error = last_error();
    return {};
  }
  struct stat info {};
  // fstat on the open descriptor checks the very file being read, not whatever the path names
  // afterwards.
  if (::fstat(fd.get(), &info) != 0) {
    error = last_error();
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return {};
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count < 0) {
      // A read interrupted by a signal is simply retried.
      if (errno == EINTR) continue;
      error = last_error();
      return {};
    }
    if (count == 0) break;
    // A file of exactly max_bytes is accepted; one byte more fails before it is appended.
    if (content.size() + static_cast<std::size_t>(count) > max_bytes) {
      error = std::make_error_code(std::errc::file_too_large);
      return {};
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return content;
}

}  // namespace kesto::identity
