#include "groups/updater/fetch_helper_file.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#include "shell/replacing_file.hpp"

// The helper's bytes and their SHA-256 (lower-case hexadecimal), linked in from the build's generated blob.
extern "C" {
extern const unsigned char kFetchHelperBytesStart[];
extern const unsigned char kFetchHelperBytesEnd[];
extern const char kFetchHelperSha256[];
}

namespace kesto::groups::updater {
namespace {

struct OpenFile {
  explicit OpenFile(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd;
};

// Empty when the file cannot be read.
std::optional<std::string> sha256_of_file(const std::filesystem::path& path) {
  const OpenFile file(path);
  if (file.fd < 0) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::array<unsigned char, 65536> buffer{};
  for (;;) {
    const ssize_t length = ::read(file.fd, buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (length == 0) break;
    EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(length));
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace

std::filesystem::path ready_fetch_helper(const std::filesystem::path& folder) {
  auto path = folder / kFetchHelperName;
  struct stat info {};
  const bool runnable = ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
  if (runnable && sha256_of_file(path) == std::string(kFetchHelperSha256)) return path;
  try {
    shell::ReplacingFile file(path, 0755);
    file.write(std::span(kFetchHelperBytesStart, kFetchHelperBytesEnd));
    file.set_mode(0755);
    file.commit();
  } catch (const std::system_error& error) {
    throw std::runtime_error("the update helper could not be placed beside the program: " + std::string(error.what()));
  }
  return path;
}

}  // namespace kesto::groups::updater
