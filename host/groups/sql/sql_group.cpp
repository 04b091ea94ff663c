#include "groups/sql/sql_group.hpp"

#include <algorithm>
#include <atomic>

#include "groups/backup_paths.hpp"
#include "groups/sql/statement.hpp"
#include "shell/data_folder.hpp"

namespace kesto::groups::sql {
namespace {

constexpr std::string_view kScheme = "sqlite:";

Json values_arg(const Invocation& call) {
  static const Json empty = Json::array();
  if (!call.args.is_object() || !call.args.contains("values")) return empty;
  const Json& values = call.args["values"];
  if (!values.is_array())
    throw shell::invalid_args(call, "values",
                              "invalid type: " + std::string(values.type_name()) + ", expected a sequence");
  return values;
}

}  // namespace

SqlGroup::SqlGroup(std::shared_ptr<const AdmittedPaths> admitted) : CommandGroup("sql") {
  add("load", [this](const Invocation& call) {
    const std::string url = shell::string_arg(call, "db");
    // The page opens the program's own database only: a path or ":memory:" of its choosing is refused.
    if (std::ranges::find(preload_, url) == preload_.end())
      throw CommandError("cannot open the database " + url + ": only " + allowed_urls() + " can be opened");
    return Json(load(url));
  });
  // Statements run on the connection workers, which answer the page themselves.
  auto statement = [this](Json (*run)(sqlite3*, const std::string&, const Json&)) {
    return [this, run](const Invocation& call, shell::Responder respond) {
      auto pool = database(shell::string_arg(call, "db"));
      auto query = shell::string_arg(call, "query");
      auto values = values_arg(call);
      pool->submit(
          [run, query = std::move(query), values = std::move(values)](sqlite3* db) { return run(db, query, values); },
          std::move(respond));
    };
  };
  add_async("execute", statement(&run_execute));
  add_async("select", statement(&run_select));
  // Several writes on one connection in one transaction, all or none.
  add_async("batch", [this](const Invocation& call, shell::Responder respond) {
    auto pool = database(shell::string_arg(call, "db"));
    if (!call.args.is_object() || !call.args.contains("statements"))
      throw shell::invalid_args(call, "statements", "missing required key statements");
    Json statements = call.args["statements"];
    if (!statements.is_array())
      throw shell::invalid_args(call, "statements",
                                "invalid type: " + std::string(statements.type_name()) + ", expected a sequence");
    pool->submit([statements = std::move(statements)](sqlite3* db) { return run_batch(db, statements); },
                 std::move(respond));
  });
  // The backup's copy, written beside a file the save dialog returned; the host renames it into place afterwards.
  add_async("write_backup", [this, admitted = std::move(admitted)](const Invocation& call, shell::Responder respond) {
    auto pool = database(shell::string_arg(call, "db"));
    const std::string path = shell::string_arg(call, "path");
    if (!admitted->contains(path)) throw CommandError("forbidden path: " + path);
    pool->submit([target = partial_backup_path(path)](sqlite3* db) { return run_backup_into(db, target); },
                 std::move(respond));
  });
  add("close", [this](const Invocation& call) {
    // Closed after the lock is let go: the pools run their queued statements first, and statements of other
    // databases are not held up meanwhile.
    std::map<std::string, std::shared_ptr<ConnectionPool>> closing;
    std::lock_guard lock(mutex_);
    if (call.args.is_object() && call.args.contains("db") && call.args["db"].is_string()) {
      const std::string id = call.args["db"];
      const auto it = databases_.find(id);
      if (it == databases_.end()) throw CommandError("database " + id + " not loaded");
      closing.insert(databases_.extract(it));
    } else {
      closing.swap(databases_);
    }
    return Json(true);
  });
}

void SqlGroup::setup(const config::AppContext& context) {
  data_folder_ = shell::app_data_folder_path(context.config.identifier);
  const Json& settings = context.config.plugins["sql"];
  if (settings.contains("preload"))
    for (const Json& url : settings["preload"]) preload_.push_back(url.get<std::string>());
  for (const auto& url : preload_) load(url);
}

void SqlGroup::renew_file_locks(std::function<void()> renewed) {
  std::unique_lock lock(mutex_);
  if (databases_.empty()) {
    lock.unlock();
    if (renewed) renewed();
    return;
  }
  // Statements go to the new pools at once and run once they are open; the old pools close on the new pools'
  // threads, after their queued statements, so a long one never holds up the caller (the window's event loop).
  auto left = std::make_shared<std::atomic<std::size_t>>(databases_.size());
  auto opened = [left, renewed = std::make_shared<std::function<void()>>(std::move(renewed))] {
    if (left->fetch_sub(1) == 1 && *renewed) (*renewed)();
  };
  for (auto& entry : databases_) entry.second = std::make_shared<ConnectionPool>(std::move(entry.second), opened);
}

void SqlGroup::shut_down() {
  std::map<std::string, std::shared_ptr<ConnectionPool>> closing;
  {
    std::lock_guard lock(mutex_);
    closing.swap(databases_);
  }
  closing.clear();
}

std::string SqlGroup::allowed_urls() const {
  std::string text;
  for (const auto& url : preload_) text += (text.empty() ? "" : ", ") + url;
  return text.empty() ? "no database" : text;
}

std::string SqlGroup::load(const std::string& url) {
  if (!url.starts_with(kScheme)) throw CommandError("unsupported database URL: " + url);
  std::lock_guard lock(mutex_);
  if (databases_.contains(url)) return url;
  std::error_code ec;
  std::filesystem::create_directories(data_folder_, ec);
  if (ec) throw CommandError("Could not create " + data_folder_.string() + ": " + ec.message());
  const auto file = data_folder_ / url.substr(kScheme.size());
  databases_.emplace(url, std::make_shared<ConnectionPool>(file, kConnectionsPerDatabase));
  return url;
}

std::shared_ptr<ConnectionPool> SqlGroup::database(const std::string& id) {
  std::lock_guard lock(mutex_);
  const auto it = databases_.find(id);
  if (it == databases_.end()) throw CommandError("database " + id + " not loaded");
  return it->second;
}

}  // namespace kesto::groups::sql
