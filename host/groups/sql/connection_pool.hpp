#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "config/json.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::sql {

// A few connections to one database file, each owned and driven by a worker thread of its own.
// Jobs go to whichever connection is free.
class ConnectionPool {
 public:
  // Opens (and creates) the file on every connection; throws with SQLite's message on failure.
  ConnectionPool(std::filesystem::path file, unsigned connections);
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
  void work(std::stop_token stop, sqlite3* db);

  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<Job> jobs_;
  std::vector<std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>> connections_;
  std::vector<std::jthread> workers_;
};

}  // namespace kesto::groups::sql
