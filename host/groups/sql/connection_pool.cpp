#include "groups/sql/connection_pool.hpp"

#include "shell/invocation.hpp"

namespace kesto::groups::sql {
namespace {

std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> open_connection(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(raw, &sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw shell::CommandError("error returned from database: (code: " + std::to_string(rc) + ") " +
                              (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)) + ": " + file.string());
  // Connections of the pool (and other copies of the program) wait for each other's locks.
  sqlite3_busy_timeout(db.get(), 10000);
  return db;
}

}  // namespace

ConnectionPool::ConnectionPool(std::filesystem::path file, unsigned connections) {
  for (unsigned i = 0; i < std::max(1u, connections); ++i) connections_.push_back(open_connection(file));
  for (auto& connection : connections_)
    workers_.emplace_back([this, db = connection.get()](std::stop_token stop) { work(stop, db); });
}

ConnectionPool::~ConnectionPool() {
  for (auto& worker : workers_) worker.request_stop();
  ready_.notify_all();
  workers_.clear();  // joins before the connections close
}

Json ConnectionPool::run(std::function<Json(sqlite3*)> job) {
  std::future<Json> result;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(job), {}});
    result = jobs_.back().result.get_future();
  }
  ready_.notify_one();
  return result.get();
}

void ConnectionPool::work(std::stop_token stop, sqlite3* db) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!ready_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job.result.set_value(job.fn(db));
    } catch (...) {
      job.result.set_exception(std::current_exception());
    }
  }
}

}  // namespace kesto::groups::sql
