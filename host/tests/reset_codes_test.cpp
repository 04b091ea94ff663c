#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>

#include "config/build_settings.hpp"
#include "identity/base32.hpp"
#include "identity/reset_codes.hpp"
#include "reset_signing.hpp"
#include "shell/invocation.hpp"
#include "test_support.hpp"

using namespace kesto;
using identity::Bytes;
using identity::ResetRequest;
using test_support::ResetSigner;

namespace {

constexpr const char* kNoRequest =
    "There is no reset request on this computer. Open Forgot password again to get a request code.";
constexpr const char* kInvalid = "This is not a valid reset code.";
constexpr const char* kIncomplete = "This is not a valid reset code. Check it was copied completely.";
constexpr const char* kNotForThisRequest =
    "This reset code is not for this request. Ask for a new one with the request code shown.";

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The error text of a call that must fail with one.
template <typename Fn>
std::string error_text(Fn&& fn) {
  try {
    fn();
  } catch (const shell::CommandError& error) {
    return error.what();
  }
  return "(no error)";
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// --- base32 ---

TEST(Base32, EncodesTheRfc4648VectorsAndDecodesThemBack) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "MY"},
                                                         {"fo", "MZXQ"},
                                                         {"foo", "MZXW6"},
                                                         {"foob", "MZXW6YQ"},
                                                         {"fooba", "MZXW6YTB"},
                                                         {"foobar", "MZXW6YTBOI"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(identity::base32_encode(bytes_of(plain)), encoded);
    EXPECT_EQ(identity::base32_decode(encoded), bytes_of(plain)) << encoded;
  }
}

TEST(Base32, StrictDecodingRefusesWhatWholeBytesCannotGive) {
  for (const char* refused : {
           "MZXW6YT0", "MZXW6YT1",    "MZXW6YT8", "MZXW6YT9",                // not base32 digits
           "mzxw6ytb", "MZXw6YTB",                                           // lower case
           "MY======", "MY=",                                                // padding
           "A",        "AAAAAAAAA",                                          // 1 over a multiple of 8
           "AAA",      "AAAAAAAAAAA",                                        // 3 over
           "AAAAAA",                                                         // 6 over
           "MZ",       "MZXR",        "MZXW7",    "MZXW6YR",  "MZXW6YTBOJ",  // spare low bits not zero
           "MZ XQ",    "MZ-Q",
       })
    EXPECT_FALSE(identity::base32_decode(refused).has_value()) << refused;
}

// --- code text ---

TEST(CodeText, NormalisationKeepsLettersAndDigitsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"abcd-EFGH ijkl", "ABCDEFGHIJKL"},
      {"ab\r\ncd\n\tef\x01\x7f", "ABCDEF"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x98\x83 0189", "T0189"},  // non-ASCII dropped, digits kept
      {"--- . ,", ""},
  };
  for (const auto& [typed, normalised] : cases) EXPECT_EQ(identity::normalise_code_text(typed), normalised) << typed;
}

// --- signatures ---

struct SignatureVector {
  const char* name;
  const char* public_key;
  const char* message;
  const char* signature;
};

void PrintTo(const SignatureVector& vector, std::ostream* out) { *out << vector.name; }

// RFC 8032, section 7.1.
const SignatureVector kRfcVectors[] = {
    {"Test1", "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24"
     "655141438e7a100b"},
    {"Test2", "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302a"
     "eeb00d291612bb0c00"},
    {"Test3", "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed2"
     "8dc027beceea1ec40a"},
    {"TestShaAbc", "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e"
     "2a9ac94fa54ca49f",
     "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66431e0303dca179c138ac1"
     "7ad9bef1177331a704"},
};

// Adds the group order L to S (little-endian): the same value modulo L, but not below L.
Bytes with_s_plus_order(Bytes signature) {
  const std::uint8_t order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                  0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                  0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
  unsigned carry = 0;
  for (int i = 0; i < 32; ++i) {
    const unsigned sum = signature[32 + i] + order[i] + carry;
    signature[32 + i] = static_cast<std::uint8_t>(sum);
    carry = sum >> 8;
  }
  return signature;
}

class Ed25519Vectors : public ::testing::TestWithParam<SignatureVector> {
 protected:
  identity::VerifyingKey key() const { return identity::parse_verifying_key(GetParam().public_key); }
  Bytes message() const { return ResetSigner::from_hex(GetParam().message); }
  Bytes signature() const { return ResetSigner::from_hex(GetParam().signature); }
};

TEST_P(Ed25519Vectors, GenuineSignatureVerifies) {
  EXPECT_TRUE(identity::verify_ed25519(key(), message(), signature()));
}

TEST_P(Ed25519Vectors, AlteredMessageKeyOrSignatureIsRefused) {
  Bytes longer = message();
  longer.push_back(0);
  EXPECT_FALSE(identity::verify_ed25519(key(), longer, signature()));
  if (!message().empty()) {
    Bytes flipped = message();
    flipped[0] ^= 0x01;
    EXPECT_FALSE(identity::verify_ed25519(key(), flipped, signature()));
  }
  for (const std::size_t at : {0u, 31u, 32u, 63u}) {
    Bytes altered = signature();
    altered[at] ^= 0x04;
    EXPECT_FALSE(identity::verify_ed25519(key(), message(), altered)) << "byte " << at;
  }
  identity::VerifyingKey other = key();
  other.bytes[5] ^= 0x10;
  EXPECT_FALSE(identity::verify_ed25519(other, message(), signature()));
  Bytes shorter = signature();
  shorter.pop_back();
  EXPECT_FALSE(identity::verify_ed25519(key(), message(), shorter));
}

TEST_P(Ed25519Vectors, SWithTheGroupOrderAddedIsRefused) {
  EXPECT_FALSE(identity::verify_ed25519(key(), message(), with_s_plus_order(signature())));
}

INSTANTIATE_TEST_SUITE_P(Rfc8032, Ed25519Vectors, ::testing::ValuesIn(kRfcVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// --- verifying key ---

TEST(VerifyingKey, ParsesHexWithItsLineEndAndRefusesAnythingElse) {
  const auto key = identity::parse_verifying_key(std::string(kRfcVectors[0].public_key) + "\r\n");
  EXPECT_EQ(Bytes(key.bytes.begin(), key.bytes.end()), ResetSigner::from_hex(kRfcVectors[0].public_key));
  const std::string good = kRfcVectors[0].public_key;
  for (const std::string& bad : {std::string(), good.substr(1), good + "00", "g" + good.substr(1)})
    EXPECT_THROW(identity::parse_verifying_key(bad), shell::CommandError) << bad;
}

TEST(VerifyingKey, TestBuildCarriesThePublicHalfOfItsFixtureKey) {
  const auto carried = identity::parse_verifying_key(config::build_settings().reset_verifying_key);
  EXPECT_EQ(carried.bytes, ResetSigner::test_build_key().verifying_key().bytes);
  EXPECT_TRUE(config::build_settings().reset_verifying_key.ends_with("\r\n"));
}

// --- reset codes against a request ---

class ResetCodeTest : public ::testing::Test {
 protected:
  test_support::TempDir home_;
  const ResetSigner signer_ =
      ResetSigner::from_seed("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
  const identity::VerifyingKey key_ = signer_.verifying_key();
  const ResetRequest request_{{0xDE, 0xAD, 0xBE, 0xEF}, identity::hash_machine_id("this computer")};
  const std::filesystem::path folder_ = home_.path() / "data" / "com.kestotypingtool.app";
  std::filesystem::path request_file() const { return folder_ / identity::kResetRequestFileName; }

  void write_request_file(const std::string& content) const {
    std::filesystem::create_directories(folder_);
    std::ofstream(request_file(), std::ios::binary) << content;
  }
};

TEST_F(ResetCodeTest, MessageIsTheTagTheIdentityAndTheNonce) {
  const Bytes message = identity::reset_message(request_);
  ASSERT_EQ(message.size(), 31u);
  EXPECT_EQ(std::string(message.begin(), message.begin() + 17), identity::kResetMessageTag);
  EXPECT_TRUE(std::equal(request_.machine_id.begin(), request_.machine_id.end(), message.begin() + 17));
  EXPECT_EQ(Bytes(message.end() - 4, message.end()), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST_F(ResetCodeTest, RequestCodeCarriesTheIdentityAndTheNonce) {
  const std::string code = identity::format_request_code(request_);
  ASSERT_EQ(code.size(), 28u);
  for (const std::size_t hyphen : {4u, 9u, 14u, 19u, 24u}) EXPECT_EQ(code[hyphen], '-');
  Bytes carried = *identity::decode_code_text(code);
  EXPECT_EQ(Bytes(carried.begin(), carried.begin() + 10),
            Bytes(request_.machine_id.begin(), request_.machine_id.end()));
  EXPECT_EQ(Bytes(carried.begin() + 10, carried.end()), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST_F(ResetCodeTest, GenuineCodeIsAcceptedHoweverItIsTyped) {
  const std::string code = signer_.reset_code(request_);
  ASSERT_EQ(code.size(), 103u);
  std::string lower, spaced, multiline;
  for (std::size_t i = 0; i < code.size(); ++i) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    spaced += (i % 5 == 0 && i ? " " : "") + std::string(1, code[i]);
    multiline += (i % 40 == 0 && i ? "\r\n" : "") + std::string(1, code[i]);
  }
  const std::string padded_to_limit = code + std::string(1000 - code.size(), ' ');
  const std::string devanagari_padded = code + std::string(10, ' ') + "\xe0\xa4\x95";  // one character, three bytes
  for (const std::string& typed : {code, lower, identity::join_code_groups(identity::chunk_code(code, 4)), spaced,
                                   multiline, "  " + code + "\n", padded_to_limit, devanagari_padded})
    EXPECT_NO_THROW(identity::verify_reset_code(request_, typed, key_)) << typed;
}

TEST_F(ResetCodeTest, EveryMalformedOrForeignCodeGetsItsText) {
  const std::string code = signer_.reset_code(request_);
  ResetRequest other_nonce = request_;
  other_nonce.nonce[3] ^= 1;
  ResetRequest other_computer = request_;
  other_computer.machine_id = identity::hash_machine_id("another computer");
  const auto other_key = ResetSigner::from_seed("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  const Bytes signature = signer_.sign(identity::reset_message(request_));

  const std::pair<std::string, const char*> cases[] = {
      {"", kIncomplete},
      {" - \n ", kIncomplete},
      {code.substr(0, 96), kIncomplete},         // 60 bytes
      {code + "AAAAAAAA", kIncomplete},          // 69 bytes
      {std::string(1000, 'A'), kIncomplete},     // decodes, far too long
      {std::string(1001, 'A'), kInvalid},        // too long to be decoded at all
      {code + std::string(898, ' '), kInvalid},  // a genuine code in 1,001 characters
      {code.substr(0, 102) + "0", kInvalid},
      {"1" + code.substr(1), kInvalid},
      {code.substr(0, 50) + "8" + code.substr(51), kInvalid},
      {code.substr(0, 102) + "9", kInvalid},
      {code.substr(0, 102), kInvalid},            // 102 characters: 6 over
      {code + "A", kIncomplete},                  // 65 bytes
      {code.substr(0, 97), kInvalid},             // 1 over
      {code.substr(0, 99), kInvalid},             // 3 over
      {std::string(10000, 'A') + "B", kInvalid},  // 1 over
      {identity::base32_encode(with_s_plus_order(signature)), kNotForThisRequest},
      {other_key.reset_code(request_), kNotForThisRequest},
      {signer_.reset_code(other_nonce), kNotForThisRequest},
      {signer_.reset_code(other_computer), kNotForThisRequest},
  };
  for (const auto& [typed, text] : cases)
    EXPECT_EQ(error_text([&, &code = typed] { identity::verify_reset_code(request_, code, key_); }), text)
        << typed.substr(0, 120) << " (" << typed.size() << " characters)";
}

// --- the request file ---

TEST_F(ResetCodeTest, TwoRequestsInARowGiveTheSameCodeUntilTheFileIsRemoved) {
  const auto machine = request_.machine_id;
  const auto first = identity::create_reset_request(folder_, machine);  // creates the missing folders
  const std::string stored = file_text(request_file());
  EXPECT_EQ(stored, identity::base32_encode(first.nonce));
  EXPECT_EQ(stored.size(), 7u);
  const auto second = identity::create_reset_request(folder_, machine);
  EXPECT_EQ(identity::format_request_code(first), identity::format_request_code(second));
  EXPECT_EQ(file_text(request_file()), stored);

  const std::string old_code = signer_.reset_code(first);
  std::filesystem::remove(request_file());
  const auto renewed = identity::create_reset_request(folder_, machine);
  EXPECT_NE(identity::format_request_code(renewed), identity::format_request_code(first));
  EXPECT_EQ(error_text([&] { identity::redeem_reset_code(folder_, machine, old_code, key_); }), kNotForThisRequest);
}

TEST_F(ResetCodeTest, StoredNonceIsReadTrimmedButStrictly) {
  write_request_file("32W353Y\r\n  ");
  EXPECT_EQ(identity::read_reset_request(folder_), (identity::Nonce{0xDE, 0xAD, 0xBE, 0xEF}));
  EXPECT_EQ(identity::create_reset_request(folder_, request_.machine_id).nonce,
            (identity::Nonce{0xDE, 0xAD, 0xBE, 0xEF}));

  const std::string not_a_request[] = {
      "32w353y",   // lower case
      "32W353",    // 6 over: no whole bytes
      "32W353YA",  // 5 bytes
      "AAAA",      // 2 bytes
      "",
      "32W353Y\xff",  // not UTF-8
      std::string("32W3\0"
                  "53Y",
                  8),
      std::string(std::size_t{2} * 1024 * 1024, 'A'),  // huge
      "garbage! \x01\x02",
  };
  for (const auto& content : not_a_request) {
    write_request_file(content);
    EXPECT_FALSE(identity::read_reset_request(folder_).has_value()) << content.substr(0, 20);
  }
}

TEST_F(ResetCodeTest, ALinkOrAFifoInPlaceOfTheRequestFileIsNeitherFollowedNorWaitedFor) {
  std::filesystem::create_directories(folder_);
  const auto elsewhere = home_.path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "32W353Y";
  std::filesystem::create_symlink(elsewhere, request_file());
  EXPECT_FALSE(identity::read_reset_request(folder_).has_value());
  const auto request = identity::create_reset_request(folder_, request_.machine_id);
  EXPECT_NE(request.nonce, (identity::Nonce{0xDE, 0xAD, 0xBE, 0xEF}));
  EXPECT_EQ(file_text(elsewhere), "32W353Y");  // written beside, not through the link
  EXPECT_FALSE(std::filesystem::is_symlink(request_file()));
  EXPECT_EQ(identity::read_reset_request(folder_), request.nonce);

  std::filesystem::remove(request_file());
  ASSERT_EQ(mkfifo(request_file().c_str(), 0600), 0);
  // Each would wait forever for a writer if the file were opened the ordinary way.
  auto outcome = std::async(std::launch::async, [&] {
    const bool none = !identity::read_reset_request(folder_).has_value();
    const std::string redeemed =
        error_text([&] { identity::redeem_reset_code(folder_, request_.machine_id, "", key_); });
    const auto created = identity::create_reset_request(folder_, request_.machine_id);
    return none && redeemed == kNoRequest && identity::read_reset_request(folder_) == created.nonce;
  });
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "blocked on the FIFO";
  EXPECT_TRUE(outcome.get());
  EXPECT_TRUE(std::filesystem::is_regular_file(request_file()));
}

TEST_F(ResetCodeTest, MalformedRequestFileIsReplacedByTheNextRequest) {
  write_request_file("32w353y");
  const auto request = identity::create_reset_request(folder_, request_.machine_id);
  const std::string stored = file_text(request_file());
  EXPECT_NE(stored, "32w353y");
  EXPECT_EQ(identity::read_reset_request(folder_), request.nonce);
}

TEST_F(ResetCodeTest, RequestReportsWhatItCouldNotCreateOrSave) {
  std::filesystem::create_directories(home_.path() / "data");
  std::ofstream(home_.path() / "data" / "blocker") << "a file where a folder should be";
  const auto blocked = home_.path() / "data" / "blocker" / "com.kestotypingtool.app";
  EXPECT_EQ(error_text([&] { identity::create_reset_request(blocked, request_.machine_id); }),
            "Could not create " + blocked.string() + ": Not a directory");

  std::filesystem::create_directories(request_file());  // a folder in place of the file
  EXPECT_EQ(error_text([&] { identity::create_reset_request(folder_, request_.machine_id); }),
            "Could not save the request: Is a directory");
}

// --- redeeming ---

TEST_F(ResetCodeTest, GenuineCodeRedeemsOnceAndRemovesTheRequest) {
  const auto request = identity::create_reset_request(folder_, request_.machine_id);
  const std::string code = signer_.reset_code(request);
  EXPECT_NO_THROW(identity::redeem_reset_code(folder_, request.machine_id, code, key_));
  EXPECT_FALSE(std::filesystem::exists(request_file()));
  EXPECT_EQ(error_text([&] { identity::redeem_reset_code(folder_, request.machine_id, code, key_); }), kNoRequest);
}

TEST_F(ResetCodeTest, RedeemWithoutARequestNeverLooksAtTheCode) {
  for (const std::string& code : {std::string(), std::string("0000"), std::string(10000, 'A')})
    EXPECT_EQ(error_text([&] { identity::redeem_reset_code(folder_, request_.machine_id, code, key_); }), kNoRequest);
  write_request_file("not a nonce");
  EXPECT_EQ(error_text([&] { identity::redeem_reset_code(folder_, request_.machine_id, "", key_); }), kNoRequest);
}

TEST_F(ResetCodeTest, CodeIsRefusedWhenTheIdentityChangedSinceTheRequest) {
  const auto request = identity::create_reset_request(folder_, request_.machine_id);
  const auto changed = identity::hash_machine_id("new installation");
  EXPECT_EQ(error_text([&] { identity::redeem_reset_code(folder_, changed, signer_.reset_code(request), key_); }),
            kNotForThisRequest);
  EXPECT_TRUE(std::filesystem::exists(request_file()));
}

TEST_F(ResetCodeTest, BadCodeTextGetsATextAndLeavesTheRequestAlone) {
  const auto request = identity::create_reset_request(folder_, request_.machine_id);
  const std::string stored = file_text(request_file());
  std::string controls;
  for (int c = 0; c < 32; ++c) controls += static_cast<char>(c);
  const std::string bad_codes[] = {
      "",
      std::string(10000, 'Z'),
      std::string(10000, '7') + "x",
      controls,
      controls + signer_.reset_code(request).substr(1),
      "\xe0\xa4\x95\xe0\xa4\xbe \xf0\x9f\x94\x91 \xc3\xa9",  // Devanagari, an emoji, an accent
      "\xff\xfe\x80 invalid UTF-8",
      std::string(5000, '\0'),
      signer_.reset_code(request).substr(0, 100),
  };
  for (const auto& code : bad_codes) {
    const std::string text = error_text([&] { identity::redeem_reset_code(folder_, request.machine_id, code, key_); });
    EXPECT_TRUE(text == kInvalid || text == kIncomplete || text == kNotForThisRequest) << text;
    EXPECT_EQ(file_text(request_file()), stored);
  }
}

}  // namespace
