#include "groups/sql/journal_modes.hpp"

#include <memory>
#include <optional>

#include "groups/sql/statement.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::sql {
namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// A start waits this long at most for another process's lock before it keeps the file's mode for this run.
constexpr int kConvertWaitMs = 1000;

Connection open_briefly(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw, &sqlite3_close_v2);
  if (rc != SQLITE_OK) return {nullptr, &sqlite3_close_v2};
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kConvertWaitMs);
  return db;
}

struct Answer {
  int code = SQLITE_OK;
  std::string text;  // the first column of the first row
};

Answer first_text(sqlite3* db, const char* query) {
  try {
    const Json rows = run_select(db, query, Json::array());
    if (rows.empty() || rows[0].empty()) return {};
    const Json& value = rows[0].begin().value();
    return {SQLITE_OK, value.is_string() ? value.get<std::string>() : value.dump()};
  } catch (const shell::CommandError&) {
    // The failed statement's code stays on its connection.
    return {sqlite3_extended_errcode(db), {}};
  }
}

// Sets a per-connection setting; throws with SQLite's message, after `what`.
void set(sqlite3* db, const std::string& pragma, const std::string& what) {
  try {
    run_execute(db, pragma, Json::array());
  } catch (const shell::CommandError& error) {
    throw shell::CommandError(what + ": " + error.what());
  }
}

// The log's index lives in a shared-memory file beside the database; these failures mean it cannot be made here.
bool index_unusable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
}

}  // namespace

std::string use_write_ahead_log(const std::filesystem::path& file) {
  {
    const Connection db = open_briefly(file);
    if (!db) return {};
    // SQLite answers the mode the file is in: "wal" once switched, the old mode where it refuses the log outright.
    const Answer mode = first_text(db.get(), "PRAGMA journal_mode = WAL");
    if (mode.code == SQLITE_OK && mode.text != "wal") return mode.text;
    // The switch is made before the log is first used: read once, so an index that cannot be made shows now.
    const int failure =
        mode.code == SQLITE_OK ? first_text(db.get(), "SELECT count(*) FROM sqlite_master").code : mode.code;
    if (failure == SQLITE_OK) return "wal";
    if (!index_unusable(failure)) return {};
  }
  // Back to the rollback journal, which needs no shared index. A connection that holds the file alone keeps the
  // index in its own memory, so it can still read the log and fold every committed row into the file first.
  const Connection db = open_briefly(file);
  if (!db) return {};
  if (first_text(db.get(), "PRAGMA locking_mode = EXCLUSIVE").code != SQLITE_OK) return {};
  const Answer mode = first_text(db.get(), "PRAGMA journal_mode = DELETE");
  return mode.code == SQLITE_OK ? mode.text : std::string{};
}

void sync_every_commit(sqlite3* db) { set(db, "PRAGMA synchronous = FULL", "Could not set how the database syncs"); }

void limit_log_size(sqlite3* db) {
  set(db, "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit), "Could not limit the log's size");
}

}  // namespace kesto::groups::sql
