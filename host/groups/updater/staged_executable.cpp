/*
 * Writes a downloaded executable into a ReplacingFile beside its target while feeding the same
 * bytes into an OpenSSL SHA-256 context, so the file's digest is ready as soon as the last byte
 * lands. Calls go in order: construct, append any number of times, sha256 (after which appending
 * throws), then install. Every std::system_error from the file steps is turned into a CommandError
 * by the one helper below.
 */
#include "groups/updater/staged_executable.hpp"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "shell/invocation.hpp"

namespace kesto::groups::updater {
namespace {

using shell::CommandError;

// Keeps the system error's own text after a fixed prefix, so each caller shows which file step
// failed.
[[noreturn]] void fail(const std::system_error& error) {
  throw CommandError(std::string("could not install the update: ") + error.what());
}

}  // namespace

// Holds the OpenSSL context here rather than in the header; the unique_ptr frees it with
// EVP_MD_CTX_free.
struct StagedExecutable::Digest {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

StagedExecutable::StagedExecutable(std::filesystem::path target)
    : target_(std::move(target)), digest_(std::make_unique<Digest>()) {
  // The digest is started before the file is created, so a failure here leaves nothing on disk.
  if (!digest_->context || EVP_DigestInit_ex(digest_->context.get(), EVP_sha256(), nullptr) != 1)
    throw CommandError("could not install the update: the file's digest could not be started");
  try {
    // Owner-only permissions while the file is incomplete; install widens them to match the
    // target.
    file_.emplace(target_, 0700);
  } catch (const std::system_error& error) {
    fail(error);
  }
}

StagedExecutable::~StagedExecutable() = default;

void StagedExecutable::append(std::span<const std::uint8_t> bytes) {
  // Once sha256_ is set the context has been finalized, so further bytes could not change the
  // digest.
  if (sha256_) throw std::logic_error("the staged file is complete");
  EVP_DigestUpdate(digest_->context.get(), bytes.data(), bytes.size());
  try {
    file_->write(bytes);
  } catch (const std::system_error& error) {
    fail(error);
  }
}

const Sha256Digest& StagedExecutable::sha256() {
  if (!sha256_) {
    Sha256Digest digest{};
    unsigned int length = 0;
    // Finalized only on the first call; later calls return the cached value.
    EVP_DigestFinal_ex(digest_->context.get(), digest.data(), &length);
    sha256_ = digest;
  }
  return *sha256_;
}

void StagedExecutable::install() {
  struct stat info {};
  try {
    // If the target cannot be read, this throws before commit, so nothing is renamed.
    if (::stat(target_.c_str(), &info) != 0)
      throw std::system_error(errno, std::generic_category(), "reading " + target_.string());
    // Copies the target's rwx bits for all three classes and adds owner rwx: a 0755 target stays
    // 0755, while a 0644 target gives 0744.
    file_->set_mode((info.st_mode & 0777) | S_IRWXU);
    file_->commit();
  } catch (const std::system_error& error) {
    fail(error);
  }
}

}  // namespace kesto::groups::updater
