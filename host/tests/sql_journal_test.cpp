#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "groups/sql/journal_modes.hpp"
#include "groups/sql/sql_group.hpp"
#include "shell/data_folder.hpp"
#include "test_support.hpp"

extern char** environ;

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

// The program's database through the page's command group, in a data folder of its own.
class ProgramDatabase {
 public:
  ProgramDatabase() {
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    // The platform reads the data home once per process: another test's folder may be the one in use.
    file = shell::app_data_folder_path(test_support::app_context().config.identifier) / "typingtest.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(beside(file, suffix));
    auto owned = std::make_unique<groups::sql::SqlGroup>();
    group = owned.get();
    router.add_group(std::move(owned));
    router.setup_groups(test_support::app_context());
  }
  ~ProgramDatabase() { router.shut_down_groups(); }
  ProgramDatabase(const ProgramDatabase&) = delete;
  ProgramDatabase& operator=(const ProgramDatabase&) = delete;

  shell::Reply sql(const std::string& query) { return later(query).get(); }
  // Hands the statement on and answers its reply once it comes.
  std::future<shell::Reply> later(const std::string& query) {
    auto promise = std::make_shared<std::promise<shell::Reply>>();
    auto reply = promise->get_future();
    router.route(
        invocation("plugin:sql|execute", {{"db", "sqlite:typingtest.db"}, {"query", query}, {"values", Json::array()}}),
        [promise](shell::Reply answer) { promise->set_value(std::move(answer)); });
    return reply;
  }
  // Renews the connections' locks and waits until they are held.
  void renew() {
    std::promise<void> renewed;
    group->renew_file_locks([&renewed] { renewed.set_value(); });
    renewed.get_future().wait();
  }

 private:
  test_support::TempDir home_;

 public:
  fs::path file;
  shell::CommandRouter router{test_support::app_context().capability, nullptr};
  groups::sql::SqlGroup* group = nullptr;
};

// What the sqlite3 program prints for the statements, as another process reads the file.
std::string outside_answer(const fs::path& file, const std::string& statements) {
  const std::string command = "sqlite3 '" + file.string() + "' \"" + statements + "\"";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "error: sqlite3 did not start";
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  if (pclose(pipe) != 0) output += "error: sqlite3 failed";
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// The sqlite3 program in another process, holding the file's write lock until it commits.
class OutsideWriter {
 public:
  explicit OutsideWriter(const fs::path& file) {
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    EXPECT_EQ(::pipe(input.data()), 0);
    EXPECT_EQ(::pipe(output.data()), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    for (const int end : {input[0], input[1], output[0], output[1]}) posix_spawn_file_actions_addclose(&actions, end);
    const std::string path = file.string();
    const char* argv[] = {"sqlite3", path.c_str(), nullptr};
    EXPECT_EQ(posix_spawnp(&pid_, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    to_ = input[1];
    from_ = output[0];
    // Its answer comes once the lock is held.
    EXPECT_EQ(say("BEGIN IMMEDIATE; INSERT INTO t VALUES ('outside'); SELECT 'held';"), "held");
  }
  ~OutsideWriter() {
    ::close(to_);  // it ends at the end of its input
    ::close(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  OutsideWriter(const OutsideWriter&) = delete;
  OutsideWriter& operator=(const OutsideWriter&) = delete;

  void commit() { EXPECT_EQ(say("COMMIT; SELECT 'committed';"), "committed"); }

 private:
  // Sends statements and waits for the line they print.
  std::string say(const std::string& statements) {
    const std::string text = statements + "\n";
    EXPECT_EQ(::write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    std::string line;
    char c = 0;
    while (::read(from_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  pid_t pid_ = 0;
  int to_ = -1;
  int from_ = -1;
};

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
    ProgramDatabase program;
    const fs::path& file = program.file;
    ASSERT_TRUE(program.sql("CREATE TABLE t (v TEXT)").ok);
    ASSERT_TRUE(program.sql("INSERT INTO t VALUES ('before')").ok);

    ::close(::open(file.c_str(), O_RDONLY));  // as a dialog's listing reads the file's first bytes
    if (renew) program.renew();
    const std::string reader = "sqlite3 '" + file.string() + "' 'SELECT count(*) FROM t' > /dev/null";
    ASSERT_EQ(std::system(reader.c_str()), 0);

    EXPECT_EQ(fs::exists(beside(file, "-wal")), renew);
    ASSERT_TRUE(program.sql("INSERT INTO t VALUES ('after')").ok);
    const Connection outside = open(file);
    // Without the renewal the outside reader misses the later write (or finds the files broken).
    if (renew)
      EXPECT_EQ(text(outside.get(), "SELECT count(*) FROM t"), "2");
    else
      EXPECT_NE(text(outside.get(), "SELECT count(*) FROM t"), "2");
  }
}

// A renewal runs on the window's event loop: it must not wait there for statements still queued on the old
// connections (one may wait seconds for another process's lock). They run first, then the ones given meanwhile, in
// order, and the new connections take the locks again before the renewal reports done.
TEST(JournalModes, ARenewalReturnsBeforeAQueuedStatementRunsAndLosesNothing) {
  ProgramDatabase program;
  ASSERT_TRUE(program.sql("CREATE TABLE t (v TEXT)").ok);
  ASSERT_TRUE(program.sql("INSERT INTO t VALUES ('before')").ok);
  std::optional<OutsideWriter> writer(std::in_place, program.file);
  if (HasFailure()) return;
  auto queued = program.later("INSERT INTO t VALUES ('queued')");  // waits for the outside writer's lock

  ::close(::open(program.file.c_str(), O_RDONLY));  // as a dialog's listing reads the file's first bytes
  std::promise<void> renewed;
  auto renewed_future = renewed.get_future();
  program.group->renew_file_locks([&renewed] { renewed.set_value(); });
  // Back at once: the outside writer still holds its lock, so nothing queued has run.
  EXPECT_EQ(queued.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  auto meanwhile = program.later("INSERT INTO t VALUES ('meanwhile')");
  EXPECT_EQ(renewed_future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

  writer->commit();
  EXPECT_TRUE(queued.get().ok);
  EXPECT_TRUE(meanwhile.get().ok);
  renewed_future.wait();
  writer.reset();  // its close finds the log in use again, and leaves it

  EXPECT_TRUE(fs::exists(beside(program.file, "-wal")));
  ASSERT_TRUE(program.sql("INSERT INTO t VALUES ('after')").ok);
  EXPECT_EQ(outside_answer(program.file, "SELECT group_concat(v, ',') FROM (SELECT v FROM t ORDER BY rowid)"),
            "before,outside,queued,meanwhile,after");
}

TEST(JournalModes, ARenewalWithNoDatabaseOpenReportsDoneAtOnce) {
  groups::sql::SqlGroup group;
  bool renewed = false;
  group.renew_file_locks([&renewed] { renewed = true; });
  EXPECT_TRUE(renewed);
}

// The log keeps the size of the largest transaction it held until something cuts it: after the automatic checkpoint
// the next write starts the log over, and the limit cuts it back there.
TEST(JournalModes, TheLogShrinksBackUnderItsLimitAfterALargeTransaction) {
  ProgramDatabase program;
  ASSERT_TRUE(program.sql("CREATE TABLE t (v TEXT)").ok);
  ASSERT_TRUE(program.sql("CREATE TABLE marks (step TEXT)").ok);
  struct Step {
    const char* name;
    const char* query;
    const char* rows;
  };
  const Step steps[] = {
      {"an import",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
       "INSERT INTO t SELECT printf('%.4000c', 'x') FROM n",
       "3000"},
      {"every row rewritten", "UPDATE t SET v = printf('%.4000c', 'y')", "3000"},
      {"a reset", "DELETE FROM t", "0"},
  };
  const auto log_size = [&] { return static_cast<long long>(fs::file_size(beside(program.file, "-wal"))); };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(program.sql(step.query).ok);
    EXPECT_GT(log_size(), groups::sql::kLogSizeLimit);
    ASSERT_TRUE(program.sql("INSERT INTO marks VALUES ('" + std::string(step.name) + "')").ok);
    EXPECT_LE(log_size(), groups::sql::kLogSizeLimit);
    EXPECT_EQ(outside_answer(program.file, "SELECT count(*) FROM t; SELECT count(*) FROM marks; PRAGMA quick_check"),
              std::string(step.rows) + "\n" + std::to_string(&step - steps + 1) + "\nok");
  }
}
