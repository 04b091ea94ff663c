#pragma once
#include <string>
#include <string_view>

#include "groups/updater/staged_executable.hpp"

namespace kesto::groups::updater {

// What an update's signature covers: the downloaded file's SHA-256 bound to the version and platform the
// manifest offers it for, so a signed file cannot be offered again under another version or for another platform.
// Four lines, each ended by "\n":
//   kesto-typing-tool update
//   version <the manifest's version, as written>
//   platform <platform, e.g. linux-x86_64>
//   sha256 <64 lower-case hexadecimal digits>
std::string update_statement(std::string_view version, std::string_view platform, const Sha256Digest& sha256);

// Checks `signature` (base64 of the 64-byte Ed25519 signature over `statement`) with `public_key`
// (base64 of the 32-byte raw Ed25519 public key). Throws CommandError with the reason unless it matches;
// an empty key refuses every update.
void verify_update_signature(std::string_view statement, std::string_view signature, std::string_view public_key);

// Throws CommandError unless `public_key` could verify anything, so nothing is downloaded in vain.
void require_update_public_key(std::string_view public_key);

}  // namespace kesto::groups::updater
