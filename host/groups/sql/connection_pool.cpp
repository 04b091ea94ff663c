#include "groups/sql/connection_pool.hpp"

#include <algorithm>

#include "groups/sql/journal_modes.hpp"
#include "groups/sql/page_authorizer.hpp"
#include "shell/bridge_timing.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::sql {
namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Connection open_connection(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw, &sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw shell::CommandError("error returned from database: (code: " + std::to_string(rc) + ") " +
                              (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)) + ": " + file.string());
  sync_every_commit(db.get());
  limit_log_size(db.get());
  // Connections of the pool (and other copies of the program) wait for each other's locks.
  sqlite3_busy_timeout(db.get(), 10000);
  install_page_authorizer(db.get());
  return db;
}

}  // namespace

ConnectionPool::ConnectionPool(std::filesystem::path file, unsigned connections)
    : file_(std::move(file)), size_(std::max(1u, connections)) {
  // The mode lives in the file: set once, before the connections open in it.
  use_write_ahead_log(file_);
  start(open_all());
}

ConnectionPool::ConnectionPool(std::shared_ptr<ConnectionPool> predecessor, std::function<void()> opened)
    : file_(predecessor->file_), size_(predecessor->size_) {
  opener_ = std::jthread([this, predecessor = std::move(predecessor), opened = std::move(opened)]() mutable {
    const std::shared_future<void> closed = predecessor->closed_future_;
    // Closed here unless someone holds it a moment longer; either way it runs its queued jobs first.
    predecessor.reset();
    closed.wait();
    std::vector<Connection> connections;
    try {
      connections = open_all();
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
    start(std::move(connections));
    if (opened) opened();
  });
}

ConnectionPool::~ConnectionPool() {
  if (opener_.joinable()) opener_.join();  // the jobs queued meanwhile still run
  for (auto& worker : workers_) {
    worker->thread.request_stop();
    worker->thread.join();  // before its connection closes
  }
  workers_.clear();
  closed_.set_value();
}

std::vector<ConnectionPool::Connection> ConnectionPool::open_all() const {
  std::vector<Connection> connections;
  for (unsigned i = 0; i < size_; ++i) connections.push_back(open_connection(file_));
  return connections;
}

void ConnectionPool::start(std::vector<Connection> connections) {
  // Without connections the workers still answer every job, with the reason.
  while (connections.size() < size_) connections.emplace_back(nullptr, &sqlite3_close_v2);
  for (auto& connection : connections) workers_.push_back(std::make_unique<Worker>(std::move(connection)));
  for (auto& worker : workers_)
    worker->thread = std::jthread([this, w = worker.get()](const std::stop_token& stop) { work(stop, *w); });
}

void ConnectionPool::submit(std::function<Json(sqlite3*)> job, shell::Responder respond) {
  std::lock_guard lock(mutex_);
  if (idle_.empty()) {
    waiting_.push_back(Job{std::move(job), std::move(respond)});
    return;
  }
  Worker* worker = idle_.back();
  idle_.pop_back();
  worker->handed = Job{std::move(job), std::move(respond)};
  worker->wake.notify_one();
}

Json ConnectionPool::run(std::function<Json(sqlite3*)> job) {
  auto result = std::make_shared<std::promise<shell::Reply>>();
  auto future = result->get_future();
  submit(std::move(job), [result](shell::Reply reply) { result->set_value(std::move(reply)); });
  shell::Reply reply = future.get();
  if (!reply.ok) throw shell::CommandError(reply.value.get<std::string>());
  return std::move(reply.value);
}

void ConnectionPool::work(const std::stop_token& stop, Worker& worker) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!waiting_.empty()) {
        job = std::move(waiting_.front());
        waiting_.pop_front();
      } else {
        idle_.push_back(&worker);
        if (!worker.wake.wait(lock, stop, [&] { return worker.handed.has_value(); })) return;
        job = std::move(*worker.handed);
        worker.handed.reset();
      }
    }
    shell::Reply reply;
    try {
      if (!worker.connection) throw shell::CommandError(failure_);
      const shell::TimedJob timed;
      reply = shell::Reply::success(job.fn(worker.connection.get()));
    } catch (const std::exception& error) {
      reply = shell::Reply::failure(error.what());
    }
    job.respond(std::move(reply));
  }
}

}  // namespace kesto::groups::sql
