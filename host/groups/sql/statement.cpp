#include "groups/sql/statement.hpp"

#include <charconv>
#include <memory>
#include <stdexcept>

#include "groups/sql/page_authorizer.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::sql {
namespace {

using shell::CommandError;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

[[noreturn]] void fail(sqlite3* db) {
  throw CommandError("error returned from database: (code: " + std::to_string(sqlite3_extended_errcode(db)) + ") " +
                     sqlite3_errmsg(db));
}

Statement prepare_single(sqlite3* db, const std::string& query) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), static_cast<int>(query.size()), &raw, &tail) != SQLITE_OK) fail(db);
  Statement statement(raw, &sqlite3_finalize);
  if (!statement) throw CommandError("the query holds no statement");
  // Whatever follows may only be white space or comments: a second statement is refused before anything runs.
  const char* end = query.c_str() + query.size();
  while (tail && tail < end) {
    sqlite3_stmt* next = nullptr;
    const char* next_tail = nullptr;
    if (sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &next_tail) != SQLITE_OK) fail(db);
    if (next) {
      sqlite3_finalize(next);
      throw CommandError("only one statement per call is allowed");
    }
    if (next_tail == tail) break;
    tail = next_tail;
  }
  return statement;
}

void bind_value(sqlite3* db, sqlite3_stmt* statement, int index, const Json& value, int position) {
  int rc = SQLITE_OK;
  if (value.is_null()) {
    rc = sqlite3_bind_null(statement, index);
  } else if (value.is_boolean()) {
    rc = sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
  } else if (value.is_number_integer()) {
    rc = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX
             ? sqlite3_bind_double(statement, index, value.get<double>())
             : sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    rc = sqlite3_bind_double(statement, index, value.get<double>());
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    throw CommandError("unsupported value for $" + std::to_string(position) + ": " + value.type_name());
  }
  if (rc != SQLITE_OK) fail(db);
}

void bind_all(sqlite3* db, sqlite3_stmt* statement, const Json& values) {
  if (!values.is_array()) throw CommandError("values must be a list");
  const int count = sqlite3_bind_parameter_count(statement);
  std::size_t highest = 0;
  for (int index = 1; index <= count; ++index) {
    const char* name = sqlite3_bind_parameter_name(statement, index);
    std::size_t position = 0;
    const std::string_view text = name ? name : "?";
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), position);
    if (!text.starts_with('$') || ec != std::errc{} || end != text.data() + text.size() || position == 0)
      throw CommandError("unsupported parameter " + std::string(text) + ": write parameters as $1, $2, ...");
    if (position > values.size())
      throw CommandError("the statement uses $" + std::to_string(position) + " but " + std::to_string(values.size()) +
                         " values were given");
    highest = std::max(highest, position);
    bind_value(db, statement, index, values[position - 1], static_cast<int>(position));
  }
  if (values.size() > highest)
    throw CommandError(std::to_string(values.size()) + " values were given but the statement uses " +
                       std::to_string(highest));
}

Json column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
      std::vector<std::uint8_t> blob(bytes, bytes + sqlite3_column_bytes(statement, column));
      return blob;  // not `return {...}`: braces would make a JSON array holding the array
    }
    default:
      return nullptr;
  }
}

// Undoes the open transaction unless it was committed; any failure inside is the caller's to report.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    const HostControl control;
    // IMMEDIATE takes the write lock now, so no other writer can slip in between the batch's statements.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
  }
  ~Transaction() {
    const HostControl control;
    if (open_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    const HostControl control;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

Json resolve_values(const Json& values, const Json& results, std::size_t index) {
  if (!values.is_array()) throw CommandError("values of batch statement " + std::to_string(index) + " must be a list");
  Json resolved = values;
  for (Json& value : resolved) {
    if (!value.is_object()) continue;
    const auto reference = value.find("insertIdOf");
    if (value.size() != 1 || reference == value.end() || !reference->is_number_unsigned() ||
        reference->get<std::size_t>() >= index)
      throw CommandError("batch statement " + std::to_string(index) +
                         ": a value object must be {\"insertIdOf\": <an earlier statement's index>}");
    value = results[reference->get<std::size_t>()][1];
  }
  return resolved;
}

}  // namespace

Json run_backup_into(sqlite3* db, const std::string& target) {
  const HostControl control;
  Statement statement = prepare_single(db, "VACUUM INTO $1");
  bind_all(db, statement.get(), Json::array({target}));
  if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(db);
  return nullptr;
}

std::string unchanged_statement_text(std::size_t index) {
  return "the batch was undone: its statement " + std::to_string(index) + " changed no row";
}

Json run_batch(sqlite3* db, const Json& statements) {
  if (!statements.is_array()) throw CommandError("statements must be a list");
  Json results = Json::array();
  Transaction transaction(db);
  const BatchScope scope;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    const Json& entry = statements[index];
    if (!entry.is_object() || !entry.contains("query") || !entry["query"].is_string())
      throw CommandError("batch statement " + std::to_string(index) + " needs a query text");
    const Json values = resolve_values(entry.value("values", Json::array()), results, index);
    Json result = run_execute(db, entry["query"].get<std::string>(), values);
    const auto must_change = entry.find("mustChange");
    if (must_change != entry.end() && must_change->is_boolean() && must_change->get<bool>() &&
        result[0].get<std::int64_t>() == 0)
      throw CommandError(unchanged_statement_text(index));
    results.push_back(std::move(result));
  }
  transaction.commit();
  return results;
}

Json run_execute(sqlite3* db, const std::string& query, const Json& values) {
  Statement statement = prepare_single(db, query);
  bind_all(db, statement.get(), values);
  const auto before = sqlite3_total_changes64(db);
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {}
  if (rc != SQLITE_DONE) fail(db);
  return Json::array({sqlite3_total_changes64(db) - before, sqlite3_last_insert_rowid(db)});
}

Json run_select(sqlite3* db, const std::string& query, const Json& values) {
  Statement statement = prepare_single(db, query);
  bind_all(db, statement.get(), values);
  // The columns are read after the first step: a pooled connection may have prepared against a schema another
  // connection has since changed, and the step prepares again, so `SELECT *` can gain columns there.
  std::vector<std::string> names;
  Json rows = Json::array();
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (rows.empty()) {
      const int columns = sqlite3_column_count(statement.get());
      names.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) names.emplace_back(sqlite3_column_name(statement.get(), c));
    }
    Json row = Json::object();
    for (int c = 0; c < static_cast<int>(names.size()); ++c) row[names[c]] = column_value(statement.get(), c);
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) fail(db);
  return rows;
}

}  // namespace kesto::groups::sql
