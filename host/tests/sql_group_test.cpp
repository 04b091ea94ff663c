#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "groups/sql/sql_group.hpp"
#include "test_support.hpp"

using namespace kesto;
using test_support::call;
using test_support::invocation;

namespace {

// A router with the sql group over a fresh data folder, the database loaded.
class SqlGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    router_.add_group(std::make_unique<groups::sql::SqlGroup>());
    router_.setup_groups(test_support::app_context());  // preloads sqlite:typingtest.db
  }

  shell::Reply sql(const char* command, const std::string& query, Json values = Json::array()) {
    return call(router_, invocation(std::string("plugin:sql|") + command,
                                    {{"db", "sqlite:typingtest.db"}, {"query", query}, {"values", values}}));
  }
  Json ok(const char* command, const std::string& query, Json values = Json::array()) {
    auto reply = sql(command, query, std::move(values));
    EXPECT_TRUE(reply.ok) << reply.value.dump();
    return reply.value;
  }

  test_support::TempDir home_;
  shell::CommandRouter router_{test_support::app_context().capability, nullptr};
};

}  // namespace

TEST_F(SqlGroupTest, PreloadCreatesTheDatabaseInTheDataFolder) {
  EXPECT_TRUE(std::filesystem::exists(home_.path() / "com.kestotypingtool.app" / "typingtest.db"));
  EXPECT_EQ(call(router_, invocation("plugin:sql|load", {{"db", "sqlite:typingtest.db"}})).value,
            "sqlite:typingtest.db");
}

TEST_F(SqlGroupTest, LoadOpensOnlyTheProgramsDatabase) {
  const auto outside = home_.path() / "elsewhere";
  std::filesystem::create_directories(outside);
  const std::string refused[] = {"sqlite:../../x.db",
                                 "sqlite:../typingtest.db",
                                 "sqlite:" + (outside / "x.db").string(),
                                 "sqlite::memory:",
                                 "sqlite:",
                                 "sqlite:other.db",
                                 "sqlite:typingtest.db ",
                                 "sqlite:./typingtest.db",
                                 "postgres://localhost/typing"};
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    const auto reply = call(router_, invocation("plugin:sql|load", {{"db", url}}));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, "cannot open the database " + url + ": only sqlite:typingtest.db can be opened");
    EXPECT_FALSE(call(router_, invocation("plugin:sql|select", {{"db", url}, {"query", "SELECT 1"}})).ok);
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "x.db"));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(home_.path() / "com.kestotypingtool.app"))
    files.push_back(entry.path().filename().string());
  // The open database and its write-ahead log with the log's index.
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"typingtest.db", "typingtest.db-shm", "typingtest.db-wal"}));
}

TEST_F(SqlGroupTest, BindsDollarParametersByNumberInAnyOrder) {
  EXPECT_EQ(ok("select", "SELECT $2 AS b, $1 AS a, $2 || $1 AS ba", {"x", "y"}),
            Json::parse(R"([{"b":"y","a":"x","ba":"yx"}])"));
}

TEST_F(SqlGroupTest, ConvertsValuesBothWays) {
  ok("execute", "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, i INTEGER, r REAL, s TEXT, n TEXT)");
  ok("execute", "INSERT INTO t (i, r, s, n) VALUES ($1, $2, $3, $4)", {42, 2.5, "नमस्ते", nullptr});
  ok("execute", "INSERT INTO t (i, r, s, n) VALUES ($1, $2, $3, $4)", {true, 3, "", false});
  const Json rows = ok("select", "SELECT i, r, s, n FROM t ORDER BY id");
  EXPECT_EQ(rows[0], Json::parse(R"({"i":42,"r":2.5,"s":"नमस्ते","n":null})"));
  EXPECT_EQ(rows[1]["i"], 1);
  EXPECT_TRUE(rows[1]["r"].is_number());
  EXPECT_EQ(rows[1]["r"].get<double>(), 3.0);
  EXPECT_EQ(rows[1]["n"], "0");  // TEXT affinity keeps the bound 0 as text
}

TEST_F(SqlGroupTest, ExecuteAnswersRowsAffectedAndLastInsertId) {
  ok("execute", "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
  EXPECT_EQ(ok("execute", "INSERT INTO t (v) VALUES ($1)", {"a"}), Json::parse("[1,1]"));
  EXPECT_EQ(ok("execute", "INSERT INTO t (v) VALUES ($1)", {"b"}), Json::parse("[1,2]"));
  EXPECT_EQ(ok("execute", "UPDATE t SET v = $1", {"c"})[0], 2);
  EXPECT_EQ(ok("execute", "DELETE FROM t WHERE id = $1", {99})[0], 0);
}

TEST_F(SqlGroupTest, RefusesBadStatementsWithSqliteTextAndStaysUsable) {
  ok("execute", "CREATE TABLE t (v TEXT)");
  const std::pair<std::string, Json> bad[] = {
      {"SELEC 1", Json::array()},
      {"SELECT * FROM missing_table", Json::array()},
      {"INSERT INTO t (v) VALUES ($1)", Json::array()},
      {"INSERT INTO t (v) VALUES ($1)", {"a", "b"}},
      {"INSERT INTO t (v) VALUES ($1)", {Json::object()}},
  };
  for (const auto& [query, values] : bad) {
    const auto reply = sql("execute", query, values);
    EXPECT_FALSE(reply.ok) << query;
  }
  EXPECT_NE(sql("execute", "SELECT * FROM missing_table").value.get<std::string>().find("no such table"),
            std::string::npos);
  EXPECT_EQ(ok("select", "SELECT COUNT(*) AS n FROM t")[0]["n"], 0);
}

TEST_F(SqlGroupTest, RefusesASecondStatementWithoutRunningTheFirst) {
  ok("execute", "CREATE TABLE t (v TEXT)");
  const auto reply = sql("execute", "INSERT INTO t (v) VALUES ('a'); DROP TABLE t");
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.value.get<std::string>().find("one statement"), std::string::npos);
  EXPECT_EQ(ok("select", "SELECT COUNT(*) AS n FROM t")[0]["n"], 0);
  // A trailing semicolon or comment is no second statement.
  EXPECT_EQ(ok("select", "SELECT 1 AS n; -- done")[0]["n"], 1);
}

TEST_F(SqlGroupTest, ConcurrentExecutesFromManyThreadsAllLand) {
  ok("execute", "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)");
  constexpr int kThreads = 8, kEach = 25;
  std::vector<std::jthread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(sql("execute", "INSERT INTO t (v) VALUES ($1)", {t * 100 + i}).ok);
    });
  threads.clear();
  EXPECT_EQ(ok("select", "SELECT COUNT(DISTINCT v) AS n FROM t")[0]["n"], kThreads * kEach);
}

TEST_F(SqlGroupTest, HugeTextPassesIntact) {
  ok("execute", "CREATE TABLE t (v TEXT)");
  std::string huge(std::size_t{10} * 1024 * 1024, 'k');
  huge[12345] = 'A';
  ok("execute", "INSERT INTO t (v) VALUES ($1)", {huge});
  EXPECT_EQ(ok("select", "SELECT v FROM t")[0]["v"].get<std::string>(), huge);
}

TEST_F(SqlGroupTest, ArgumentsOfTheWrongKindAreRefusedBeforeRunning) {
  const auto no_query = call(router_, invocation("plugin:sql|execute", {{"db", "sqlite:typingtest.db"}}));
  EXPECT_FALSE(no_query.ok);
  EXPECT_NE(no_query.value.get<std::string>().find("`query`"), std::string::npos);
  const auto bad_values =
      call(router_,
           invocation("plugin:sql|select", {{"db", "sqlite:typingtest.db"}, {"query", "SELECT 1"}, {"values", "x"}}));
  EXPECT_NE(bad_values.value.get<std::string>().find("`values`"), std::string::npos);
  const auto unknown_db =
      call(router_, invocation("plugin:sql|select", {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}}));
  EXPECT_FALSE(unknown_db.ok);
}

TEST(SqlPreload, AnOccupiedDataFolderStopsSetUp) {
  test_support::TempDir home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  std::ofstream(home.path() / "com.kestotypingtool.app") << "not a folder";
  groups::sql::SqlGroup group;
  EXPECT_THROW(group.setup(test_support::app_context()), std::exception);
}
