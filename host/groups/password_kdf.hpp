#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::groups {

// Stored passwords are PBKDF2-HMAC-SHA256 keys: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
inline constexpr std::string_view kPasswordScheme = "pbkdf2-sha256";
// The work factor: about 140 ms per check on the centre machines, so guessing even a four-digit password from a
// copy of the database costs many CPU-minutes per candidate, while a login still answers well within half a second.
inline constexpr std::uint32_t kPasswordIterations = 600'000;
// A stored text asking for far more work is refused unread, so a planted row cannot hold a worker for minutes.
inline constexpr std::uint32_t kMaxPasswordIterations = 10 * kPasswordIterations;
inline constexpr std::size_t kPasswordSaltBytes = 16;
inline constexpr std::size_t kPasswordKeyBytes = 32;

struct PasswordCheck {
  bool ok = false;
  // The stored text uses today's work factor; false asks the caller to store a fresh hash.
  bool current = false;
};

// A fresh random salt and the key of `secret` with today's work factor, encoded as above.
std::string hash_password_secret(std::string_view secret);
// The same with a given salt and factor; for tests and for the encoder above.
std::string hash_password_secret(std::string_view secret, const std::vector<std::uint8_t>& salt,
                                 std::uint32_t iterations);
// Compares in constant time; a stored text in any other form, or beyond the factor limit, never passes.
PasswordCheck check_password_secret(std::string_view secret, std::string_view stored);

// Runs `count` jobs on up to `threads` threads (at least one), job i exactly once.
void run_spread(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

}  // namespace kesto::groups
