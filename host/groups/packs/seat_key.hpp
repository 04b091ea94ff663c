#pragma once
#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kesto::groups::packs {

using Bytes = std::vector<std::uint8_t>;

// The seat's Ed25519 signing key. The private half lives only in the key file of the data folder and in this
// object; what leaves the host is the public key and signatures.
class SeatKey {
 public:
  // Reads the key file, or makes a new key and writes it (owner-only, replaced atomically) when there is none.
  // A file that exists but holds no Ed25519 key fails rather than being overwritten.
  static SeatKey load_or_create(const std::filesystem::path& file);

  Bytes public_key() const;  // 32 raw bytes
  Bytes sign(std::span<const std::uint8_t> message) const;

 private:
  explicit SeatKey(EVP_PKEY* key) : key_(key, &EVP_PKEY_free) {}
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// Whether `signature` is a valid Ed25519 signature of `message` by the 32-byte `public_key`.
bool verify_seat_signature(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
                           std::span<const std::uint8_t> signature);

std::string to_hex(std::span<const std::uint8_t> bytes);
// Lower- or upper-case hexadecimal; anything else gives nothing.
Bytes from_hex(std::string_view text);

Bytes sha256(std::span<const std::uint8_t> bytes);

}  // namespace kesto::groups::packs
