#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kesto::groups::packs {

// One stored value as SQLite keeps it.
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

class Statement;

// The host's own connection to a database file, used by the pack commands alone: the page's connections never
// attach anything. Failures throw CommandError with SQLite's message.
class Database {
 public:
  enum class Mode { read_only, read_write, create };
  Database(const std::filesystem::path& file, Mode mode);

  void exec(const std::string& sql);
  Statement prepare(const std::string& sql);
  sqlite3* handle() const { return db_.get(); }
  std::int64_t changes() const { return sqlite3_changes64(db_.get()); }
  // A single integer (or text) answer of a fixed statement.
  std::int64_t scalar_int(const std::string& sql);
  std::optional<std::string> scalar_text(const std::string& sql);

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db_;
};

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql);
  Statement& bind(int index, const Value& value);
  // Steps once: true while a row is there.
  bool step();
  void reset();
  int columns() const { return sqlite3_column_count(stmt_.get()); }
  int parameters() const { return sqlite3_bind_parameter_count(stmt_.get()); }
  std::string column_name(int i) const { return sqlite3_column_name(stmt_.get(), i); }
  Value value(int i) const;
  std::int64_t int_at(int i) const { return sqlite3_column_int64(stmt_.get(), i); }
  std::optional<std::string> text_at(int i) const;

 private:
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt_;
};

// An open transaction undone unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db, std::string_view begin = "BEGIN IMMEDIATE");
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

// A name written into a statement's text, double-quoted; only names the host read from a fixed list or checked
// against a schema are passed here.
std::string sql_name(std::string_view name);

// The current time as the program stores times: ISO-8601 UTC with milliseconds and "Z".
std::string now_text();

}  // namespace kesto::groups::packs
