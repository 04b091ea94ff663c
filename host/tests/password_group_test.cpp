#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "groups/password_group.hpp"
#include "groups/password_kdf.hpp"
#include "test_support.hpp"

using namespace kesto;
using test_support::call;
using test_support::invocation;

namespace {

class PasswordGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    router_.add_group(std::make_unique<groups::PasswordGroup>());
    router_.setup_groups(test_support::app_context());
  }
  shell::Reply hash(const Json& secrets) {
    return call(router_, invocation("plugin:password|hash", {{"secrets", secrets}}));
  }
  shell::Reply verify(const Json& checks) {
    return call(router_, invocation("plugin:password|verify", {{"checks", checks}}));
  }
  shell::CommandRouter router_{test_support::app_context().capability, nullptr};
};

}  // namespace

TEST(PasswordKdf, StoredTextCarriesTheStatedWorkFactorAndAFreshSalt) {
  const std::string a = groups::hash_password_secret("5072");
  const std::string b = groups::hash_password_secret("5072");
  const std::string prefix = "pbkdf2-sha256$" + std::to_string(groups::kPasswordIterations) + "$";
  EXPECT_TRUE(a.starts_with(prefix)) << a;
  EXPECT_EQ(a.size(), prefix.size() + 32 + 1 + 64);
  EXPECT_NE(a, b);
  EXPECT_EQ(groups::kPasswordIterations, 600'000u);
}

TEST(PasswordKdf, MatchesAnIndependentPbkdf2Vector) {
  // RFC 7914 section 11's PBKDF2-HMAC-SHA-256 vector: P="passwd", S="salt", c=1, dkLen=64.
  const std::vector<std::uint8_t> salt{'s', 'a', 'l', 't'};
  const std::string stored = groups::hash_password_secret("passwd", salt, 1);
  EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$1$73616c74$55ac046e56e3089fec1691c22544b605"));
}

TEST(PasswordKdf, ChecksTheRightPasswordAndRefusesEverythingElse) {
  const std::string stored = groups::hash_password_secret("5072");
  const auto right = groups::check_password_secret("5072", stored);
  EXPECT_TRUE(right.ok);
  EXPECT_TRUE(right.current);
  const std::vector<std::uint8_t> salt(16, 7);
  const std::string old_factor = groups::hash_password_secret("5072", salt, 1000);
  const auto weaker = groups::check_password_secret("5072", old_factor);
  EXPECT_TRUE(weaker.ok);
  EXPECT_FALSE(weaker.current);

  const std::string too_slow = "pbkdf2-sha256$" + std::to_string(groups::kMaxPasswordIterations + 1) + "$00$00";
  for (const auto& [secret, text] : std::vector<std::pair<std::string, std::string>>{
           {"5073", stored},
           {"", stored},
           {"5072", ""},
           {"5072", "sha256$00$00"},
           {"5072", stored.substr(0, stored.size() - 2)},
           {"5072", "pbkdf2-sha256$0" + stored.substr(stored.find('$', 14))},
           {"5072", "pbkdf2-sha256$x$00$00"},
           {"5072", "pbkdf2-sha256$1000$zz$00"},
           {"5072", too_slow},
           {"5072", stored + "$extra"},
       }) {
    const auto check = groups::check_password_secret(secret, text);
    EXPECT_FALSE(check.ok) << secret << " / " << text;
    EXPECT_FALSE(check.current) << secret << " / " << text;
  }
}

TEST(PasswordKdf, SpreadRunsEachJobOnceOnSeveralThreads) {
  std::vector<std::atomic<int>> runs(200);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  groups::run_spread(runs.size(), 4, [&](std::size_t i) {
    runs[i]++;
    std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
    // Hold each job long enough that a single thread cannot take them all.
    groups::hash_password_secret("x", std::vector<std::uint8_t>(16, 1), 2000);
  });
  for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_THROW(groups::run_spread(10, 4,
                                  [](std::size_t i) {
                                    if (i == 3) throw std::runtime_error("job failed");
                                  }),
               std::runtime_error);
}

TEST_F(PasswordGroupTest, HashesABatchThatVerifiesEntryByEntry) {
  const auto hashed = hash(Json::array({"1111", "2222", "1111"}));
  ASSERT_TRUE(hashed.ok) << hashed.value.dump();
  ASSERT_EQ(hashed.value.size(), 3u);
  EXPECT_NE(hashed.value[0], hashed.value[2]);
  const auto checked = verify(Json::array({
      {{"secret", "1111"}, {"stored", hashed.value[0]}},
      {{"secret", "1111"}, {"stored", hashed.value[1]}},
      {{"secret", "2222"}, {"stored", hashed.value[1]}},
      {{"secret", "1111"}, {"stored", "sha256$ab$cd"}},
  }));
  ASSERT_TRUE(checked.ok) << checked.value.dump();
  EXPECT_EQ(checked.value, Json::parse(R"([{"ok":true,"current":true},{"ok":false,"current":false},
    {"ok":true,"current":true},{"ok":false,"current":false}])"));
}

TEST_F(PasswordGroupTest, RefusesMalformedAndOversizedBatches) {
  for (const auto& reply : {hash(Json::array({1})), hash("1111"), hash(Json(std::vector<std::string>(1001, "1"))),
                            verify(Json::array({{{"secret", "1"}}})), verify(Json::array({"1"}))}) {
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.value.get<std::string>().starts_with("invalid args")) << reply.value.dump();
  }
}
