#include "tests/support/hop_trace.hpp"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace kesto::test_support {
namespace {

using Nanos = std::int64_t;

Nanos now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct JobSpan {
  Nanos started = 0;
  Nanos finished = 0;
};

// The job a worker thread ran last: the worker answers its call on the same thread, right after it.
thread_local JobSpan last_job;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class HopTraceFile final : public shell::BridgeTimingObserver {
 public:
  explicit HopTraceFile(std::unique_ptr<std::FILE, CloseFile> file) : file_(std::move(file)) {}

  std::shared_ptr<shell::BridgeCallHops> call_received() override { return std::make_shared<Call>(*this, now()); }
  void job_started() override { last_job = {now(), 0}; }
  void job_finished() override { last_job.finished = now(); }

 private:
  class Call final : public shell::BridgeCallHops {
   public:
    Call(HopTraceFile& file, Nanos received) : file_(file), received_(received) {}
    void answering() override { job_ = std::exchange(last_job, JobSpan{}); }
    void answered(std::string_view command) override { file_.write(command, received_, job_, now()); }

   private:
    HopTraceFile& file_;
    Nanos received_;
    JobSpan job_;
  };

  void write(std::string_view command, Nanos received, JobSpan job, Nanos answered) {
    std::lock_guard lock(mutex_);
    std::fprintf(file_.get(), "%.*s %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                 static_cast<int>(command.size()), command.data(), received, job.started, job.finished, answered);
    std::fflush(file_.get());
  }

  std::mutex mutex_;
  std::unique_ptr<std::FILE, CloseFile> file_;
};

}  // namespace

std::unique_ptr<shell::BridgeTimingObserver> open_hop_trace() {
  const char* path = std::getenv("KESTO_HOP_TRACE");
  if (path == nullptr || *path == '\0') return nullptr;
  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path, "a"));
  if (!file) return nullptr;
  return std::make_unique<HopTraceFile>(std::move(file));
}

}  // namespace kesto::test_support
