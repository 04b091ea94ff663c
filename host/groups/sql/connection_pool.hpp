#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
  ConnectionPool(std::filesystem::path file, unsigned connections);
  // A pool that takes over from `predecessor`, a pool of the same file, and takes fresh locks on it: it accepts jobs
  // at once but runs them only once the predecessor has run its own queued jobs and closed every connection, since
  // a new connection opened beside an old one of the same process shares the old one's lock records. The
  // predecessor closes on a thread of this pool, never the caller's. `opened` is called on that thread once this
  // pool's connections are open; if they cannot be, every job fails with SQLite's message.
  ConnectionPool(std::shared_ptr<ConnectionPool> predecessor, std::function<void()> opened);
  // Runs the jobs already queued, then closes every connection.
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // Queues the job for the next free connection; its worker answers through `respond`.
  void submit(std::function<Json(sqlite3*)> job, shell::Responder respond);
  // Runs the job on a pooled connection and waits for its result (or rethrows its failure).
  Json run(std::function<Json(sqlite3*)> job);

 private:
  using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
  struct Job {
    std::function<Json(sqlite3*)> fn;
    shell::Responder respond;
  };
  struct Worker {
    explicit Worker(Connection db) : connection(std::move(db)) {}
    Connection connection;  // none when the file could not be opened
    std::condition_variable_any wake;
    std::optional<Job> handed;  // a job given to this worker while it was idle
    std::jthread thread;
  };
  std::vector<Connection> open_all() const;
  void start(std::vector<Connection> connections);
  void work(const std::stop_token& stop, Worker& worker);

  std::filesystem::path file_;
  unsigned size_;
  std::string failure_;  // why the connections could not be opened; set before the workers start
  std::mutex mutex_;
  std::deque<Job> waiting_;    // jobs that found every connection busy, or came before the connections opened
  std::vector<Worker*> idle_;  // most recently idle last
  std::vector<std::unique_ptr<Worker>> workers_;
  std::promise<void> closed_;  // kept once every connection has closed
  std::shared_future<void> closed_future_ = closed_.get_future().share();
  std::jthread opener_;  // a successor's: closes the predecessor, then opens the connections
};

}  // namespace kesto::groups::sql
