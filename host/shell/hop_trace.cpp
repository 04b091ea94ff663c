/*
 * Appends a line of bridge-call timestamps per call to a file named by a build-set environment
 * variable. The sink is built once, on first use; enabled caches whether its file opened. A worker
 * thread leaves its job span in a thread-local slot, which the answer on that thread takes back.
 */
#include "shell/hop_trace.hpp"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "config/build_settings.hpp"

namespace kesto::shell::hop_trace {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Sink {
  Sink() {
    // Only the build the benchmarks drive reads the variable: the shipped program takes no settings from outside.
    const std::string variable(config::build_settings().hop_trace_variable);
    if (variable.empty()) return;
    // An unset or empty variable, or a failed open, leaves the file null; "a" keeps the lines of
    // earlier runs.
    if (const char* path = std::getenv(variable.c_str()); path && *path) file.reset(std::fopen(path, "a"));
  }
  std::mutex mutex;
  std::unique_ptr<std::FILE, CloseFile> file;
};

Sink& sink() {
  static Sink instance;
  return instance;
}

thread_local WorkSpan last_work;

}  // namespace

bool enabled() {
  static const bool on = sink().file != nullptr;
  return on;
}

Nanos now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void record_work(WorkSpan span) { last_work = span; }

// Taking resets the slot, so a second take on that thread reads zeros.
WorkSpan take_work() { return std::exchange(last_work, WorkSpan{}); }

void write(std::string_view command, Nanos received, WorkSpan work, Nanos answered) {
  auto& out = sink();
  if (!out.file) return;
  std::lock_guard lock(out.mutex);
  std::fprintf(out.file.get(), "%.*s %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
               static_cast<int>(command.size()), command.data(), received, work.started, work.finished, answered);
  std::fflush(out.file.get());
}

}  // namespace kesto::shell::hop_trace
