#include "groups/updater/executable_replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "shell/invocation.hpp"

namespace kesto::groups::updater {
namespace {

using shell::CommandError;

[[noreturn]] void fail(const std::string& step, int error) {
  throw CommandError("could not install the update: " + step + ": " + std::strerror(error));
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& beside) {
    std::string pattern = (beside.parent_path() / ("." + beside.filename().string() + ".update-XXXXXX")).string();
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) fail("creating a file beside " + beside.string(), errno);
    path_ = pattern;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write_all(std::span<const std::uint8_t> contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
      const ssize_t n = ::write(fd_, contents.data() + done, contents.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("writing " + path_, errno);
      done += static_cast<std::size_t>(n);
    }
  }
  void finish(mode_t mode) {
    if (fchmod(fd_, mode) != 0) fail("setting the permissions of " + path_, errno);
    if (fsync(fd_) != 0) fail("syncing " + path_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) fail("closing " + path_, errno);
  }
  void rename_to(const std::filesystem::path& target) {
    if (rename(path_.c_str(), target.c_str()) != 0) fail("replacing " + target.string(), errno);
    path_.clear();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

std::filesystem::path running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw CommandError("could not install the update: finding the running program: " + error.message());
  return path;
}

void replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> contents) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) fail("reading " + target.string(), errno);
  TemporaryFile file(target);
  file.write_all(contents);
  file.finish((info.st_mode & 0777) | S_IRWXU);
  file.rename_to(target);
  // Make the rename itself durable before the program restarts from the new file.
  if (const int dir = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace kesto::groups::updater
