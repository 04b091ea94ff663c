#include "groups/password_kdf.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <charconv>
#include <stdexcept>
#include <thread>

namespace kesto::groups {
namespace {

std::string to_hex(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0xF]);
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

std::vector<std::uint8_t> derive(std::string_view secret, const std::vector<std::uint8_t>& salt,
                                 std::uint32_t iterations, std::size_t key_bytes) {
  std::vector<std::uint8_t> key(key_bytes);
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1)
    throw std::runtime_error("Could not derive the password key");
  return key;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string hash_password_secret(std::string_view secret, const std::vector<std::uint8_t>& salt,
                                 std::uint32_t iterations) {
  const auto key = derive(secret, salt, iterations, kPasswordKeyBytes);
  return std::string(kPasswordScheme) + "$" + std::to_string(iterations) + "$" + to_hex(salt.data(), salt.size()) +
         "$" + to_hex(key.data(), key.size());
}

std::string hash_password_secret(std::string_view secret) {
  std::vector<std::uint8_t> salt(kPasswordSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("Could not make a password salt");
  return hash_password_secret(secret, salt, kPasswordIterations);
}

PasswordCheck check_password_secret(std::string_view secret, std::string_view stored) {
  const auto parts = split(stored, '$');
  if (parts.size() != 4 || parts[0] != kPasswordScheme) return {};
  std::uint32_t iterations = 0;
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  if (error != std::errc() || end != parts[1].data() + parts[1].size()) return {};
  if (iterations == 0 || iterations > kMaxPasswordIterations) return {};
  const auto salt = from_hex(parts[2]);
  const auto key = from_hex(parts[3]);
  // A shorter key would compare fewer bytes, so only the full length is accepted.
  if (!salt || !key || key->size() != kPasswordKeyBytes) return {};
  const auto derived = derive(secret, *salt, iterations, key->size());
  const bool ok = CRYPTO_memcmp(derived.data(), key->data(), key->size()) == 0;
  return {ok, ok && iterations == kPasswordIterations};
}

void run_spread(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
  const std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic_flag failed = ATOMIC_FLAG_INIT;
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        job(i);
      } catch (...) {
        if (!failed.test_and_set()) failure = std::current_exception();
        next = count;
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kesto::groups
