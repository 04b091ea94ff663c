#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "identity/base32.hpp"
#include "identity/reset_codes.hpp"

namespace kesto::test_support {

// Stands in for the maker's signing tool: signs reset messages with a key pair of the tests.
class ResetSigner {
 public:
  // From a 32-byte secret seed in hexadecimal (RFC 8032 "SECRET KEY").
  static ResetSigner from_seed(const std::string& hex) {
    const identity::Bytes seed = from_hex(hex);
    return ResetSigner(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
  }

  // From a PEM private key file, such as the test build's fixture.
  static ResetSigner from_pem_file(const std::filesystem::path& file) {
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "r"), &std::fclose);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    return ResetSigner(PEM_read_PrivateKey(in.get(), nullptr, nullptr, nullptr));
  }

  // The key of the test build, whose public half that build carries.
  static ResetSigner test_build_key() {
    return from_pem_file(std::filesystem::path(KESTO_TEST_FIXTURES_DIR) / "reset-test-signing-key.pem");
  }

  identity::VerifyingKey verifying_key() const {
    identity::VerifyingKey key;
    std::size_t size = key.bytes.size();
    EVP_PKEY_get_raw_public_key(key_.get(), key.bytes.data(), &size);
    return key;
  }

  identity::Bytes sign(const identity::Bytes& message) const {
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    identity::Bytes signature(64);
    std::size_t size = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) != 1)
      throw std::runtime_error("signing failed");
    return signature;
  }

  // The reset code as support would send it: the signature in base32.
  std::string reset_code(const identity::ResetRequest& request) const {
    return identity::base32_encode(sign(identity::reset_message(request)));
  }

  static identity::Bytes from_hex(const std::string& hex) {
    identity::Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
  }

 private:
  explicit ResetSigner(EVP_PKEY* key) : key_(key, &EVP_PKEY_free) {
    if (!key_) throw std::runtime_error("no signing key");
  }
  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace kesto::test_support
