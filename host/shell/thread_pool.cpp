#include "shell/thread_pool.hpp"

namespace kesto::shell {

ThreadPool::ThreadPool(unsigned workers) : size_(workers == 0 ? 1 : workers) {}

ThreadPool::~ThreadPool() {
  for (auto& worker : workers_) worker.request_stop();
  ready_.notify_all();
}

void ThreadPool::start_locked() {
  if (!workers_.empty()) return;
  for (unsigned i = 0; i < size_; ++i) workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

void ThreadPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    start_locked();
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void ThreadPool::work(const std::stop_token& stop) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      if (!ready_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace kesto::shell
