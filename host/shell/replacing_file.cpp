#include "shell/replacing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace kesto::shell {
namespace {

[[noreturn]] void fail(const std::string& step) { throw std::system_error(errno, std::generic_category(), step); }

std::string random_suffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(8, ' ');
  for (char& c : suffix) c = kLetters[pick(generator)];
  return suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target, mode_t mode) : target_(std::move(target)) {
  const std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
  for (int attempt = 0; fd_ < 0; ++attempt) {
    std::string name = ".";
    name += target_.filename().string();
    name += '.';
    name += random_suffix();
    name += ".part";
    path_ = folder / name;
    // O_EXCL never follows a link and never opens what someone else put there.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
      path_.clear();
      fail("creating a file beside " + target_.string());
    }
  }
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("writing " + path_.string());
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void ReplacingFile::set_mode(mode_t mode) {
  if (::fchmod(fd_, mode) != 0) fail("setting the permissions of " + path_.string());
}

void ReplacingFile::commit() {
  if (::fsync(fd_) != 0) fail("syncing " + path_.string());
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("closing " + path_.string());
  if (::rename(path_.c_str(), target_.c_str()) != 0) fail("replacing " + target_.string());
  path_.clear();
  sync_folder(target_.parent_path().empty() ? "." : target_.parent_path());
}

void sync_folder(const std::filesystem::path& folder) {
  if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace kesto::shell
