#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "config/json.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::sql {

// A few connections to one database file, each owned and driven by a worker thread of its own.
// A job goes to the connection that fell idle last: one-after-another statements then stay on one
// connection, whose page cache stays valid, while overlapping ones still spread over the others.
class ConnectionPool {
 public:
  // Opens (and creates) the file on every connection; throws with SQLite's message on failure.
  ConnectionPool(const std::filesystem::path& file, unsigned connections);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // Queues the job for the next free connection; its worker answers through `respond`.
  void submit(std::function<Json(sqlite3*)> job, shell::Responder respond);
  // Runs the job on a pooled connection and waits for its result (or rethrows its failure).
  Json run(std::function<Json(sqlite3*)> job);

 private:
  struct Job {
    std::function<Json(sqlite3*)> fn;
    shell::Responder respond;
  };
  struct Worker {
    explicit Worker(std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db) : connection(std::move(db)) {}
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> connection;
    std::condition_variable_any wake;
    std::optional<Job> handed;  // a job given to this worker while it was idle
    std::jthread thread;
  };
  void work(const std::stop_token& stop, Worker& worker);

  std::mutex mutex_;
  std::deque<Job> waiting_;    // jobs that found every connection busy
  std::vector<Worker*> idle_;  // most recently idle last
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace kesto::groups::sql
