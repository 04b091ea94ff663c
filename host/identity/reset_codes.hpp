#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "identity/base32.hpp"
#include "identity/machine_id.hpp"

namespace kesto::identity {

using Nonce = std::array<std::uint8_t, 4>;

// The pending admin reset: a random nonce kept in the request file, bound to the identity of this moment.
struct ResetRequest {
  Nonce nonce{};
  MachineId machine_id{};
};

// An Ed25519 public key (RFC 8032 encoding).
struct VerifyingKey {
  std::array<std::uint8_t, 32> bytes{};
};

// The request file in the data folder; its whole content is the nonce in base32 (7 characters).
inline constexpr std::string_view kResetRequestFileName = "admin-reset.txt";

// The fixed text the signing side puts before the identity and the nonce.
inline constexpr std::string_view kResetMessageTag = "kesto-admin-reset";
static_assert(kResetMessageTag.size() == 17);

// The stored nonce, or nothing when the file is missing, unreadable or malformed.
std::optional<Nonce> read_reset_request(const std::filesystem::path& folder);

// Reuses the stored nonce, else draws and saves a new one; throws CommandError with the page's text.
ResetRequest create_reset_request(const std::filesystem::path& folder, const MachineId& machine_id);

// Base32 of the identity and the nonce in groups of four joined by "-" (28 characters).
std::string format_request_code(const ResetRequest& request);

// Keeps ASCII letters (upper-cased) and digits; drops everything else.
std::string normalise_code_text(std::string_view text);

// The normalised text decoded as strict base32.
std::optional<Bytes> decode_code_text(std::string_view text);

// 64 hexadecimal digits, white space around them allowed; throws CommandError otherwise.
VerifyingKey parse_verifying_key(std::string_view text);

// The tag, the 10 identity bytes and the 4 nonce bytes: 31 bytes.
Bytes reset_message(const ResetRequest& request);

// Ed25519 verification (RFC 8032, 5.1.7): S below the group order, cofactorless equation.
bool verify_ed25519(const VerifyingKey& key, std::span<const std::uint8_t> message,
                    std::span<const std::uint8_t> signature);

// Throws CommandError with the page's text when the code is malformed or not a signature of the request.
void verify_reset_code(const ResetRequest& request, std::string_view code_text, const VerifyingKey& key);

// Checks the code against the stored request and deletes the request file once it is genuine.
void redeem_reset_code(const std::filesystem::path& folder, const MachineId& machine_id, std::string_view code_text,
                       const VerifyingKey& key);

}  // namespace kesto::identity
