/*
 * Builds the statement an update signature covers and checks an Ed25519 signature over it through
 * OpenSSL's EVP interface. The public key and the signature both arrive as base64, go through the
 * strict decoder and are size-checked before OpenSSL sees them. load_public_key is shared:
 * require_update_public_key uses it to fail before any download, and verify_update_signature uses
 * it again at the end.
 */
#include "groups/updater/update_signature.hpp"

#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "shell/invocation.hpp"

namespace kesto::groups::updater {
namespace {

using shell::CommandError;

// Raw Ed25519 sizes: a 32-byte public key and a 64-byte signature.
constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

// Strict base64 with padding; surrounding white space is tolerated, nothing else.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // A length that is not a multiple of 4, such as 43 characters, is refused before decoding.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  // Three output bytes for every four input characters, the most EVP_DecodeBlock can write.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  const int written =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock returns a negative count for any character outside the base64 alphabet,
  // including interior white space.
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes. A 32-byte key is 44 characters ending in one
  // '=', so 33 bytes are written and 32 kept. A 64-byte signature is 88 characters ending in "==",
  // so 66 are written and 64 kept.
  const std::size_t padding = (text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);
  bytes.resize(static_cast<std::size_t>(written) - padding);
  return bytes;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key load_public_key(std::string_view public_key) {
  if (public_key.empty()) throw CommandError("no update public key is configured, so no update can be verified");
  const auto raw = decode_base64(public_key);
  // A decoded key of the wrong size never reaches OpenSSL. Both that case and an OpenSSL refusal
  // leave a null key and produce the one message below.
  Key key(raw && raw->size() == kPublicKeyBytes
              ? EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size())
              : nullptr,
          &EVP_PKEY_free);
  if (!key) throw CommandError("the configured update public key is not a base64 Ed25519 public key");
  return key;
}

}  // namespace

// The loaded key is discarded; only the exception matters.
void require_update_public_key(std::string_view public_key) { load_public_key(public_key); }

std::string update_statement(std::string_view version, std::string_view platform, const Sha256Digest& sha256) {
  // Two lower-case hex digits per byte, high nibble first: byte 0xa5 gives "a5", which yields 64
  // digits for 32 bytes.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digest;
  for (const std::uint8_t byte : sha256) {
    digest += kHex[byte >> 4];
    digest += kHex[byte & 0xf];
  }
  return "kesto-typing-tool update\nversion " + std::string(version) + "\nplatform " + std::string(platform) +
         "\nsha256 " + digest + "\n";
}

void verify_update_signature(std::string_view statement, std::string_view signature, std::string_view public_key) {
  const Key key = load_public_key(public_key);
  const auto raw = decode_base64(signature);
  if (!raw || raw->size() != kSignatureBytes)
    throw CommandError("the update's signature is not a base64 Ed25519 signature");
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // No digest is named because Ed25519 hashes internally; OpenSSL supports it only through the
  // one-shot EVP_DigestVerify below.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    throw CommandError("the update's signature could not be checked");
  // Any result other than 1, whether a mismatch or an internal error, is reported as a mismatch.
  if (EVP_DigestVerify(context.get(), raw->data(), raw->size(),
                       reinterpret_cast<const unsigned char*>(statement.data()), statement.size()) != 1)
    throw CommandError("the update's signature does not match the downloaded file");
}

}  // namespace kesto::groups::updater
