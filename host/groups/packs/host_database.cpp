/*
 * Wraps SQLite's C interface in owning types that throw CommandError on failure. Database holds
 * one connection opened in one of three modes. Statement holds one prepared statement plus the raw
 * connection handle it came from, which it uses for error text. Transaction sends its BEGIN text
 * on construction and rolls back in its destructor unless commit() succeeded. Two helpers sit
 * beside them: sql_name quotes an identifier, and now_text gives the current UTC time as text.
 */
#include "groups/packs/host_database.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "shell/invocation.hpp"

namespace kesto::groups::packs {
namespace {

using shell::CommandError;

// Adds the connection's latest SQLite message after `what`. Because it is [[noreturn]], step()
// needs no return after its call.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw CommandError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

// db_ gets its sqlite3_close_v2 deleter before the body runs. If the body throws, db_ is already a
// constructed member, so its destructor still closes any handle.
Database::Database(const std::filesystem::path& file, Mode mode) : db_(nullptr, &sqlite3_close_v2) {
  // URIs let the pack commands attach packs read-only.
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  // read_write and read_only open only an existing file. create is read-write plus
  // SQLITE_OPEN_CREATE.
  flags |= mode == Mode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (mode == Mode::create) flags |= SQLITE_OPEN_CREATE;
  sqlite3* raw = nullptr;
  // sqlite3_open_v2 can return a handle even when it fails. Storing it in db_ before the check
  // means the throw below still closes it.
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  db_.reset(raw);
  // A failed open usually still gives a handle that carries the message. When no handle was
  // allocated, sqlite3_errstr describes the bare result code instead.
  if (rc != SQLITE_OK)
    throw CommandError("Could not open " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  // The page's connections write the same file; wait for their locks as they wait for each other.
  sqlite3_busy_timeout(raw, 10000);
  // Extended codes only refine error codes, so step()'s tests against SQLITE_ROW and SQLITE_DONE
  // are unaffected.
  sqlite3_extended_result_codes(raw, 1);
}

// sqlite3_exec runs every statement in `sql` in turn. On the first failure, SQLite's allocated
// message is copied and then freed before the throw, so nothing leaks.
void Database::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    throw CommandError(text);
  }
}

Statement Database::prepare(const std::string& sql) { return {db_.get(), sql}; }

// Reads the first column of the first row only. A query with no row gives 0, the same as a row
// holding 0.
std::int64_t Database::scalar_int(const std::string& sql) {
  Statement statement = prepare(sql);
  return statement.step() ? statement.int_at(0) : 0;
}

// Gives nullopt both when there is no row and when the first column is NULL.
std::optional<std::string> Database::scalar_text(const std::string& sql) {
  Statement statement = prepare(sql);
  return statement.step() ? statement.text_at(0) : std::nullopt;
}

// Only the first statement in `sql` is compiled, because the tail pointer is ignored. On failure,
// the SQL text itself becomes the prefix of the error message.
Statement::Statement(sqlite3* db, const std::string& sql) : db_(db), stmt_(nullptr, &sqlite3_finalize) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) fail(db, sql);
  stmt_.reset(raw);
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy text and blobs, so `value` may
// be destroyed right after the call. Returning *this lets binds chain.
Statement& Statement::bind(int index, const Value& value) {
  sqlite3_stmt* s = stmt_.get();
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::nullptr_t>(value)) rc = sqlite3_bind_null(s, index);
  if (const auto* i = std::get_if<std::int64_t>(&value)) rc = sqlite3_bind_int64(s, index, *i);
  if (const auto* d = std::get_if<double>(&value)) rc = sqlite3_bind_double(s, index, *d);
  if (const auto* t = std::get_if<std::string>(&value))
    rc = sqlite3_bind_text64(s, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value))
    rc = sqlite3_bind_blob64(s, index, b->data(), b->size(), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(db_, "Could not bind a value");
  return *this;
}

// Any other code throws, including SQLITE_BUSY after the busy timeout and constraint failures.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "A pack statement failed");
}

// After the reset, every parameter is NULL again, so each one must be bound anew before the next
// step().
void Statement::reset() {
  sqlite3_reset(stmt_.get());
  sqlite3_clear_bindings(stmt_.get());
}

// Maps the storage class of column i in the current row to the matching Value alternative; this is
// only meaningful after step() returned true. Text is copied by byte count, so embedded NUL bytes
// survive. An empty blob yields a null pointer and length 0, which gives an empty vector.
Value Statement::value(int i) const {
  sqlite3_stmt* s = stmt_.get();
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(s, i);
    case SQLITE_FLOAT:
      return sqlite3_column_double(s, i);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                         static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, i));
      return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(s, i));
    }
    default:
      return nullptr;
  }
}

// SQLite converts numbers to text here. Only SQL NULL, or an allocation failure, gives a null
// pointer.
std::optional<std::string> Statement::text_at(int i) const {
  const unsigned char* text = sqlite3_column_text(stmt_.get(), i);
  if (text == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), i)));
}

// If the BEGIN throws, the object never exists, so no ROLLBACK follows for a transaction that
// never began.
Transaction::Transaction(Database& db, std::string_view begin) : db_(db) { db_.exec(std::string(begin)); }

Transaction::~Transaction() {
  // Errors are ignored because a destructor must not throw.
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// If COMMIT throws, open_ stays true and the destructor rolls back.
void Transaction::commit() {
  db_.exec("COMMIT");
  open_ = false;
}

// Doubles each embedded double quote. For example, a"b becomes "a""b".
std::string sql_name(std::string_view name) {
  std::string text = "\"";
  for (const char c : name) {
    if (c == '"') text += '"';
    text += c;
  }
  return text + "\"";
}

std::string now_text() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Gives the milliseconds within the current second. For example, 1234567 ms since the epoch
  // gives 567, which is written as ".567Z", and 5 is written as ".005Z".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  // The date and time take 19 characters, which leaves room in 32 for ".mmmZ" and the terminating
  // NUL.
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
  return text.data();
}

}  // namespace kesto::groups::packs
