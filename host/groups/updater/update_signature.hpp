#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace kesto::groups::updater {

// Checks `signature` (base64 of the 64-byte Ed25519 signature over `file`) with `public_key`
// (base64 of the 32-byte raw Ed25519 public key). Throws CommandError with the reason unless it matches;
// an empty key refuses every file.
void verify_update_signature(std::span<const std::uint8_t> file, std::string_view signature,
                             std::string_view public_key);

// Throws CommandError unless `public_key` could verify anything, so nothing is downloaded in vain.
void require_update_public_key(std::string_view public_key);

}  // namespace kesto::groups::updater
