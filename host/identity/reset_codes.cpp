/*
 * Implements an offline admin reset around a 4-byte random nonce kept in a request file in the
 * data folder. The nonce and the machine identity are shown to the user as a request code. The
 * reset code the user later types is an Ed25519 signature over a fixed tag, the identity and the
 * nonce, checked against a built-in public key. create_reset_request reuses a stored nonce, so the
 * request code stays the same until redeemed. redeem_reset_code deletes the file only after a
 * genuine code. Failures reach the page as CommandError text.
 */
#include "identity/reset_codes.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "identity/small_file.hpp"
#include "identity/text.hpp"
#include "shell/invocation.hpp"
#include "shell/replacing_file.hpp"

namespace kesto::identity {
namespace {

using shell::CommandError;

constexpr std::size_t kGroupLength = 4;
// An Ed25519 signature is R (32 bytes) followed by S (32 bytes).
constexpr std::size_t kSignatureBytes = 64;
// A request file is 7 characters; one far larger is not a request and is not read whole.
constexpr std::size_t kMaxRequestFileBytes = std::size_t{1024} * 1024;
// A reset code is 103 characters; grouping and spacing leave it far below this, so a longer text is not decoded.
constexpr std::size_t kMaxCodeCharacters = 1000;

// The Ed25519 group order L, little-endian.
constexpr std::array<std::uint8_t, 32> kGroupOrder = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                                      0xa2, 0xde, 0xf9, 0xde, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

// Compares s with L as little-endian numbers, walking from the most significant byte at the end. A
// value equal to L is not below it, so the result is false.
bool below_group_order(std::span<const std::uint8_t> s) {
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] != kGroupOrder[i]) return s[i] < kGroupOrder[i];
  }
  return false;
}

std::error_code last_error() { return {errno, std::generic_category()}; }

Nonce random_nonce() {
  Nonce nonce{};
  // With flags 0, getrandom waits for the kernel pool. A short count or a failure falls back to
  // OpenSSL's generator, and errno from the first attempt is kept for the message.
  if (::getrandom(nonce.data(), nonce.size(), 0) == static_cast<ssize_t>(nonce.size())) return nonce;
  const std::error_code error = last_error();
  if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) == 1) return nonce;
  throw CommandError("Could not draw a random number: " + error.message());
}

// Replaces whatever is at the path (a malformed request, a link, a FIFO) with a file of `content`, in one step.
std::error_code write_whole_file(const std::filesystem::path& file, std::string_view content) {
  try {
    shell::ReplacingFile replacement(file, 0644);
    replacement.write({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    replacement.commit();
  } catch (const std::system_error& error) {
    // Failures come back as an error code rather than escaping, so the caller words the page's
    // message.
    return error.code();
  }
  return {};
}

// Characters as the page counts them, near enough: UTF-8 sequences, not bytes.
std::size_t character_count(std::string_view text) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two-byte "é" counts
  // once.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Deleters that let unique_ptr free the OpenSSL objects on every return path.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::optional<Nonce> read_reset_request(const std::filesystem::path& folder) {
  std::error_code error;
  const std::string content =
      read_small_file(folder / kResetRequestFileName, kMaxRequestFileBytes, error, Links::refuse);
  // Any read failure or malformed text means no request, and create_reset_request then draws a
  // fresh nonce.
  if (error || !is_well_formed_utf8(content)) return std::nullopt;
  const auto bytes = base32_decode(trim_white_space(content));
  // Four bytes encode to 7 characters; text decoding to any other length counts as no request.
  if (!bytes || bytes->size() != Nonce{}.size()) return std::nullopt;
  Nonce nonce{};
  std::copy(bytes->begin(), bytes->end(), nonce.begin());
  return nonce;
}

ResetRequest create_reset_request(const std::filesystem::path& folder, const MachineId& machine_id) {
  // The stored nonce is reused with the current identity, so the same request code is shown on
  // every visit until it is redeemed.
  if (const auto stored = read_reset_request(folder)) return {*stored, machine_id};
  const Nonce nonce = random_nonce();
  std::error_code error;
  // Succeeds without error when the folder already exists.
  std::filesystem::create_directories(folder, error);
  if (error) throw CommandError("Could not create " + folder.string() + ": " + error.message());
  // Stored ungrouped as 7 base32 characters, exactly what read_reset_request decodes back.
  error = write_whole_file(folder / kResetRequestFileName, base32_encode(nonce));
  if (error) throw CommandError("Could not save the request: " + error.message());
  return {nonce, machine_id};
}

std::string format_request_code(const ResetRequest& request) {
  Bytes bytes(request.machine_id.begin(), request.machine_id.end());
  bytes.insert(bytes.end(), request.nonce.begin(), request.nonce.end());
  // 10 identity bytes plus 4 nonce bytes are 112 bits, giving 23 characters. These form five
  // groups of four and one of three, which with five dashes is 28 characters.
  return join_code_groups(chunk_code(base32_encode(bytes), kGroupLength));
}

std::string normalise_code_text(std::string_view text) {
  std::string normalised;
  for (const char c : text) {
    // Dashes, spaces and all other characters are dropped, so "abcd-efgh" and "ABCD EFGH"
    // normalise alike. The digits 0, 1, 8 and 9 survive and make base32_decode fail.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      normalised += c;
    } else if (c >= 'a' && c <= 'z') {
      normalised += static_cast<char>(c - 'a' + 'A');
    }
  }
  return normalised;
}

std::optional<Bytes> decode_code_text(std::string_view text) { return base32_decode(normalise_code_text(text)); }

VerifyingKey parse_verifying_key(std::string_view text) {
  // Text that is not UTF-8 becomes empty, which keeps trim_white_space's precondition and lets the
  // length check reject it.
  const std::string_view hex = trim_white_space(is_well_formed_utf8(text) ? text : std::string_view{});
  VerifyingKey key;
  // 32 key bytes need exactly 64 hexadecimal digits.
  if (hex.size() != key.bytes.size() * 2) throw CommandError("The program's reset key is not valid");
  const auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    const int high = nibble(hex[2 * i]);
    const int low = nibble(hex[2 * i + 1]);
    if (high < 0 || low < 0) throw CommandError("The program's reset key is not valid");
    // High nibble first, so "a5" becomes 0xA5.
    key.bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

Bytes reset_message(const ResetRequest& request) {
  // 17 + 10 + 4 = 31 bytes in this order; the signing side must sign exactly these bytes.
  Bytes message(kResetMessageTag.size() + request.machine_id.size() + request.nonce.size());
  auto at = std::copy(kResetMessageTag.begin(), kResetMessageTag.end(), message.begin());
  at = std::copy(request.machine_id.begin(), request.machine_id.end(), at);
  std::copy(request.nonce.begin(), request.nonce.end(), at);
  return message;
}

bool verify_ed25519(const VerifyingKey& key, std::span<const std::uint8_t> message,
                    std::span<const std::uint8_t> signature) {
  if (signature.size() != kSignatureBytes) return false;
  // Checked here as well so a malleated signature (S + L) is refused whatever the library does.
  if (!below_group_order(signature.subspan(32))) return false;
  // A key OpenSSL will not accept as an Ed25519 public key gives null and counts as a failed
  // verification.
  const std::unique_ptr<EVP_PKEY, PkeyFree> public_key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.bytes.data(), key.bytes.size()));
  const std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  if (!public_key || !context) return false;
  // Ed25519 goes through the one-shot EVP_DigestVerify with no digest; both calls must return 1.
  const bool genuine =
      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) == 1 &&
      EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
  ERR_clear_error();  // a refused signature is an answer, not an error to keep on this thread
  return genuine;
}

void verify_reset_code(const ResetRequest& request, std::string_view code_text, const VerifyingKey& key) {
  // Measured before decoding, so an overlong paste gets the same message as malformed text.
  if (character_count(code_text) > kMaxCodeCharacters) throw CommandError("This is not a valid reset code.");
  const auto signature = decode_code_text(code_text);
  if (!signature) throw CommandError("This is not a valid reset code.");
  // A code that decodes but not to 64 bytes gets a hint to check the copy, since a partial paste
  // can still be valid base32.
  if (signature->size() != kSignatureBytes)
    throw CommandError("This is not a valid reset code. Check it was copied completely.");
  // The message is rebuilt from this request, so a code signed for another identity or another
  // nonce fails here.
  if (!verify_ed25519(key, reset_message(request), *signature))
    throw CommandError("This reset code is not for this request. Ask for a new one with the request code shown.");
}

void redeem_reset_code(const std::filesystem::path& folder, const MachineId& machine_id, std::string_view code_text,
                       const VerifyingKey& key) {
  const auto nonce = read_reset_request(folder);
  if (!nonce)
    throw CommandError("There is no reset request on this computer. Open Forgot password again to get a request code.");
  // Throws before the file is touched, so a failed attempt leaves the request in place.
  verify_reset_code({*nonce, machine_id}, code_text, key);
  std::error_code ignored;
  // Removal errors are ignored because the code was already genuine. A leftover file would simply
  // be reused by the next create_reset_request.
  std::filesystem::remove(folder / kResetRequestFileName, ignored);
}

}  // namespace kesto::identity
