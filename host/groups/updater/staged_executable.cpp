#include "groups/updater/staged_executable.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/invocation.hpp"

namespace kesto::groups::updater {
namespace {

using shell::CommandError;

[[noreturn]] void fail(const std::string& step, int error) {
  throw CommandError("could not install the update: " + step + ": " + std::strerror(error));
}

}  // namespace

struct StagedExecutable::Digest {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

StagedExecutable::StagedExecutable(std::filesystem::path target)
    : target_(std::move(target)), digest_(std::make_unique<Digest>()) {
  if (!digest_->context || EVP_DigestInit_ex(digest_->context.get(), EVP_sha256(), nullptr) != 1)
    throw CommandError("could not install the update: the file's digest could not be started");
  std::string name = ".";
  name += target_.filename().string();
  name += ".update-XXXXXX";
  std::string pattern = (target_.parent_path() / name).string();
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) fail("creating a file beside " + target_.string(), errno);
  path_ = pattern;
}

StagedExecutable::~StagedExecutable() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) unlink(path_.c_str());
}

void StagedExecutable::append(std::span<const std::uint8_t> bytes) {
  if (sha256_) throw std::logic_error("the staged file is complete");
  EVP_DigestUpdate(digest_->context.get(), bytes.data(), bytes.size());
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("writing " + path_.string(), errno);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

const Sha256Digest& StagedExecutable::sha256() {
  if (!sha256_) {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest_->context.get(), digest.data(), &length);
    sha256_ = digest;
  }
  return *sha256_;
}

void StagedExecutable::install() {
  if (fd_ < 0 || path_.empty()) throw std::logic_error("the staged file was installed already");
  struct stat info {};
  if (stat(target_.c_str(), &info) != 0) fail("reading " + target_.string(), errno);
  if (fchmod(fd_, (info.st_mode & 0777) | S_IRWXU) != 0) fail("setting the permissions of " + path_.string(), errno);
  if (fsync(fd_) != 0) fail("syncing " + path_.string(), errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) fail("closing " + path_.string(), errno);
  if (rename(path_.c_str(), target_.c_str()) != 0) fail("replacing " + target_.string(), errno);
  path_.clear();
  // Make the rename itself durable before the program restarts from the new file.
  if (const int dir = open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace kesto::groups::updater
