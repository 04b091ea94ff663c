#pragma once
#include <cstdint>
#include <string_view>

namespace kesto::shell::hop_trace {

// Timestamps of a bridge call at each hop, for the bridge benchmark. Off unless the test build's KESTO_HOP_TRACE
// names a file; when off, a hop costs one test of a flag read once at start.
using Nanos = std::int64_t;

bool enabled();
Nanos now();  // steady clock (CLOCK_MONOTONIC), nanoseconds

// The span of the job a worker thread just ran. The worker answers the call on the same thread, so the
// answer picks the span up from there.
struct WorkSpan {
  Nanos started = 0;
  Nanos finished = 0;
};
void record_work(WorkSpan span);
WorkSpan take_work();

// One line per call: "<command> <received> <started> <finished> <answered>".
void write(std::string_view command, Nanos received, WorkSpan work, Nanos answered);

}  // namespace kesto::shell::hop_trace
