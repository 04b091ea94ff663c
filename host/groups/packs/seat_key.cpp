/*
 * Keeps the seat's Ed25519 signing key in a PEM file and does the byte work around it with
 * OpenSSL. It loads or makes the key, reads its 32-byte raw public key, signs pack content, checks
 * a signature against a raw public key, and converts hex and computes SHA-256. A SeatKey comes
 * from load_or_create before public_key or sign is called. verify_seat_signature needs only the
 * public key bytes.
 */
#include "groups/packs/seat_key.hpp"

#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>

#include "shell/invocation.hpp"
#include "shell/replacing_file.hpp"

namespace kesto::groups::packs {
namespace {

using shell::CommandError;

// Deleters let unique_ptr free the OpenSSL objects on every path, including throws.
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// A key file above this size is refused before it is parsed.
constexpr std::size_t kMaxKeyFile = 4096;

// Returns null when the file cannot be opened, holds no PEM private key, or holds a key of another
// type, so the caller gives one error for all three.
EVP_PKEY* read_key(const std::filesystem::path& file) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new_file(file.c_str(), "rb"));
  if (!bio) return nullptr;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
  if (key != nullptr && EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    return nullptr;
  }
  return key;
}

EVP_PKEY* generate_key() {
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
  EVP_PKEY* key = nullptr;
  if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
    throw CommandError("Could not make the seat's signing key");
  return key;
}

// The PEM text is built in memory first, so a failure to encode throws before the file is touched.
void write_key(const EVP_PKEY* key, const std::filesystem::path& file) {
  std::unique_ptr<BIO, BioFree> memory(BIO_new(BIO_s_mem()));
  if (!memory || PEM_write_bio_PrivateKey(memory.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    throw CommandError("Could not write the seat's signing key");
  char* data = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &data);
  // Owner-only from the first byte: the temporary file is made with this mode.
  shell::ReplacingFile out(file, 0600);
  out.write({reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)});
  out.set_mode(0600);
  out.commit();
}

}  // namespace

SeatKey SeatKey::load_or_create(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    // On error file_size returns the all-ones value, which also fails the size check, and error is
    // then set as well.
    if (std::filesystem::file_size(file, error) > kMaxKeyFile || error)
      throw CommandError("The seat's key file " + file.string() + " is not a signing key");
    EVP_PKEY* key = read_key(file);
    if (key == nullptr) throw CommandError("The seat's key file " + file.string() + " is not a signing key");
    return SeatKey(key);
  }
  SeatKey made(generate_key());
  // The folder is created so the key can be written into a new data folder.
  std::filesystem::create_directories(file.parent_path(), error);
  try {
    write_key(made.key_.get(), file);
  } catch (const std::system_error& failure) {
    throw CommandError(std::string("Could not save the seat's signing key: ") + failure.what());
  }
  return made;
}

// An Ed25519 public key is 32 raw bytes; any other length counts as failure.
Bytes SeatKey::public_key() const {
  Bytes bytes(32);
  std::size_t length = bytes.size();
  if (EVP_PKEY_get_raw_public_key(key_.get(), bytes.data(), &length) != 1 || length != 32)
    throw CommandError("Could not read the seat's public key");
  return bytes;
}

// Ed25519 signs the whole message in one pass, so no digest is named at init. The produced length
// is written back and the vector trimmed to it.
Bytes SeatKey::sign(std::span<const std::uint8_t> message) const {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  Bytes signature(64);
  std::size_t length = signature.size();
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1)
    throw CommandError("Could not sign the pack");
  signature.resize(length);
  return signature;
}

bool verify_seat_signature(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
                           std::span<const std::uint8_t> signature) {
  // Wrong sizes return false without calling OpenSSL, and a failure to build the key or context
  // also gives false rather than throwing.
  if (public_key.size() != 32 || signature.size() != 64) return false;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()), &EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

// Lowercase, two digits per byte, high nibble first: {0x0a, 0xff} becomes "0aff".
std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

// Either case is accepted: "0A1f" gives {0x0a, 0x1f}. An odd length or any non-hex character
// returns an empty vector.
Bytes from_hex(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.size() % 2 != 0) return {};
  Bytes bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = value(text[i]);
    const int low = value(text[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<std::uint8_t>((high << 4) | low));
  }
  return bytes;
}

// The output is 32 bytes, and a failure throws instead of returning a digest.
Bytes sha256(std::span<const std::uint8_t> bytes) {
  Bytes digest(32);
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1)
    throw CommandError("Could not compute a SHA-256 digest");
  return digest;
}

}  // namespace kesto::groups::packs
