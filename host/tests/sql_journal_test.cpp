#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "groups/sql/journal_modes.hpp"
#include "groups/sql/sql_group.hpp"
#include "shell/data_folder.hpp"
#include "test_support.hpp"

using namespace kesto;
using groups::sql::use_write_ahead_log;
using test_support::call;
using test_support::invocation;

namespace {

namespace fs = std::filesystem;
using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Connection open(const fs::path& file) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw, &sqlite3_close_v2);
  sqlite3_busy_timeout(raw, 5000);
  return db;
}

std::string text(sqlite3* db, const std::string& query) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &raw, nullptr) != SQLITE_OK)
    return "error: " + std::string(sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE) return "";
  if (rc != SQLITE_ROW) return "error: " + std::string(sqlite3_errmsg(db));
  const unsigned char* value = sqlite3_column_text(statement.get(), 0);
  return value ? reinterpret_cast<const char*>(value) : "";
}

// The mode written in the file's header: 1 rollback journal, 2 write-ahead log.
int header_mode(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(18);
  return in.get();
}

fs::path beside(const fs::path& file, const char* suffix) { return {file.string() + suffix}; }

// Rows in a rollback-journal file, as an earlier release of the program left it.
void old_file_with_rows(const fs::path& file) {
  const Connection db = open(file);
  ASSERT_EQ(text(db.get(), "PRAGMA journal_mode = DELETE"), "delete");
  ASSERT_EQ(text(db.get(), "CREATE TABLE t (v TEXT)"), "");
  ASSERT_EQ(text(db.get(), "INSERT INTO t VALUES ('one'), ('two'), ('three')"), "");
}

// A log whose shared index cannot be made here: the index's file name is taken by a link, which SQLite never follows.
void no_shared_index(const fs::path& file) { fs::create_symlink("/nonexistent-index", beside(file, "-shm")); }

}  // namespace

TEST(JournalModes, FilesConvertOrKeepTheirModeWithEveryRow) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::string mode;
    std::string rows;  // what the file holds afterwards, "" when it holds no table t
  };
  const Case cases[] = {
      {"a new file", [](const fs::path&) {}, "wal", ""},
      {"an earlier release's file", old_file_with_rows, "wal", "3"},
      {"a new file where the log has no index", no_shared_index, "delete", ""},
      {"an earlier release's file where the log has no index",
       [](const fs::path& file) {
         old_file_with_rows(file);
         no_shared_index(file);
       },
       "delete", "3"},
      // Written while the log worked, the program killed, the folder then moved where the log has no index: the
      // rows still in the log are folded into the file on the way back.
      {"a log with unfolded rows where the log has no index",
       [](const fs::path& file) {
         const test_support::TempDir first;
         const fs::path there = first.path() / "typingtest.db";
         old_file_with_rows(there);
         const Connection db = open(there);
         ASSERT_EQ(text(db.get(), "PRAGMA journal_mode = WAL"), "wal");
         ASSERT_EQ(text(db.get(), "PRAGMA wal_autocheckpoint = 0"), "0");
         ASSERT_EQ(text(db.get(), "INSERT INTO t VALUES ('four'), ('five')"), "");
         ASSERT_GT(fs::file_size(beside(there, "-wal")), 0u);
         fs::copy_file(there, file);
         fs::copy_file(beside(there, "-wal"), beside(file, "-wal"));
         no_shared_index(file);
       },
       "delete", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TempDir folder;
    const fs::path file = folder.path() / "typingtest.db";
    c.prepare(file);
    if (HasFatalFailure()) return;
    EXPECT_EQ(use_write_ahead_log(file), c.mode);
    const Connection db = open(file);
    EXPECT_EQ(text(db.get(), "PRAGMA journal_mode"), c.mode);
    if (!c.rows.empty()) EXPECT_EQ(text(db.get(), "SELECT count(*) FROM t"), c.rows);
    // The program works on in that mode.
    EXPECT_EQ(text(db.get(), "CREATE TABLE added (v)"), "");
    EXPECT_EQ(text(db.get(), "INSERT INTO added VALUES (1)"), "");
    EXPECT_EQ(text(db.get(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(header_mode(file), c.mode == "wal" ? 2 : 1);
  }
}

TEST(JournalModes, AFileAnotherProcessIsReadingKeepsItsModeForThisRunWithoutFailing) {
  const test_support::TempDir folder;
  const fs::path file = folder.path() / "typingtest.db";
  old_file_with_rows(file);
  {
    const Connection reader = open(file);
    ASSERT_EQ(text(reader.get(), "BEGIN"), "");
    ASSERT_EQ(text(reader.get(), "SELECT count(*) FROM t"), "3");
    EXPECT_EQ(use_write_ahead_log(file), "");
    EXPECT_EQ(header_mode(file), 1);
    ASSERT_EQ(text(reader.get(), "COMMIT"), "");
  }
  EXPECT_EQ(use_write_ahead_log(file), "wal");
}

TEST(JournalModes, AFileThatIsNoDatabaseIsLeftAsItIs) {
  const test_support::TempDir folder;
  const fs::path file = folder.path() / "typingtest.db";
  const std::string junk(4096, 'x');
  std::ofstream(file, std::ios::binary) << junk;
  EXPECT_EQ(use_write_ahead_log(file), "");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
  EXPECT_FALSE(fs::exists(beside(file, "-wal")));
}

// The program's database through the page's command group: in the log while open, folded back and closed on shut-down.
TEST(JournalModes, TheDatabaseClosesIntoOneFileOnShutDown) {
  const test_support::TempDir home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  // The platform reads the data home once per process: another test's folder may be the one in use.
  const fs::path file = shell::app_data_folder_path(test_support::app_context().config.identifier) / "typingtest.db";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(beside(file, suffix));
  shell::CommandRouter router{test_support::app_context().capability, nullptr};
  router.add_group(std::make_unique<groups::sql::SqlGroup>());
  router.setup_groups(test_support::app_context());
  const auto sql = [&](const std::string& query) {
    return call(router, invocation("plugin:sql|execute",
                                   {{"db", "sqlite:typingtest.db"}, {"query", query}, {"values", Json::array()}}));
  };
  ASSERT_TRUE(sql("CREATE TABLE t (v TEXT)").ok);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(sql("INSERT INTO t VALUES ('row')").ok);
  EXPECT_GT(fs::file_size(beside(file, "-wal")), 0u);
  router.shut_down_groups();
  EXPECT_FALSE(fs::exists(beside(file, "-wal")));
  EXPECT_FALSE(fs::exists(beside(file, "-shm")));
  EXPECT_EQ(header_mode(file), 2);
  const Connection db = open(file);
  EXPECT_EQ(text(db.get(), "SELECT count(*) FROM t"), "20");
}

// Code of this process that opens and closes the database file itself (a file dialog's listing does) drops every lock
// the process holds on it: another process's reader then takes the log for unused and deletes it on its close, and
// later writes go to the deleted file. Renewing the connections takes the locks again.
TEST(JournalModes, RenewedConnectionsKeepTheLogFromOutsideReadersAfterAStrayClose) {
  for (const bool renew : {false, true}) {
    SCOPED_TRACE(renew ? "renewed" : "not renewed");
    const test_support::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const fs::path file = shell::app_data_folder_path(test_support::app_context().config.identifier) / "typingtest.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(beside(file, suffix));
    shell::CommandRouter router{test_support::app_context().capability, nullptr};
    auto group = std::make_unique<groups::sql::SqlGroup>();
    groups::sql::SqlGroup* databases = group.get();
    router.add_group(std::move(group));
    router.setup_groups(test_support::app_context());
    const auto sql = [&](const std::string& query) {
      return call(router, invocation("plugin:sql|execute",
                                     {{"db", "sqlite:typingtest.db"}, {"query", query}, {"values", Json::array()}}));
    };
    ASSERT_TRUE(sql("CREATE TABLE t (v TEXT)").ok);
    ASSERT_TRUE(sql("INSERT INTO t VALUES ('before')").ok);

    ::close(::open(file.c_str(), O_RDONLY));  // as a dialog's listing reads the file's first bytes
    if (renew) databases->renew_file_locks();
    const std::string reader = "sqlite3 '" + file.string() + "' 'SELECT count(*) FROM t' > /dev/null";
    ASSERT_EQ(std::system(reader.c_str()), 0);

    EXPECT_EQ(fs::exists(beside(file, "-wal")), renew);
    ASSERT_TRUE(sql("INSERT INTO t VALUES ('after')").ok);
    const Connection outside = open(file);
    // Without the renewal the outside reader misses the later write (or finds the files broken).
    if (renew)
      EXPECT_EQ(text(outside.get(), "SELECT count(*) FROM t"), "2");
    else
      EXPECT_NE(text(outside.get(), "SELECT count(*) FROM t"), "2");
    router.shut_down_groups();
  }
}
