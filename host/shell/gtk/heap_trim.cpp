#include "shell/gtk/heap_trim.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "shell/thread_pool.hpp"

namespace kesto::shell {

HeapTrimWhenQuiet::HeapTrimWhenQuiet(std::function<void()> trim, guint quiet_ms, long growth_bytes,
                                     std::function<long()> resident)
    : trim_(std::move(trim)),
      quiet_ms_(quiet_ms),
      growth_bytes_(growth_bytes),
      resident_(resident ? std::move(resident) : std::function<long()>(&resident_private_bytes)) {}

HeapTrimWhenQuiet::~HeapTrimWhenQuiet() {
  if (timer_ != 0) g_source_remove(timer_);
}

void HeapTrimWhenQuiet::notice() {
  last_notice_us_ = g_get_monotonic_time();
  // One timer for a whole burst: it looks at the last notice when it fires, rather than being moved at every answer.
  if (timer_ == 0) arm(quiet_ms_);
}

void HeapTrimWhenQuiet::arm(guint delay_ms) {
  timer_ = g_timeout_add_full(G_PRIORITY_LOW, delay_ms, &HeapTrimWhenQuiet::on_timer, this, nullptr);
}

gboolean HeapTrimWhenQuiet::on_timer(gpointer self) {
  auto* trimmer = static_cast<HeapTrimWhenQuiet*>(self);
  trimmer->timer_ = 0;
  const gint64 quiet_for_ms = (g_get_monotonic_time() - trimmer->last_notice_us_) / 1000;
  if (quiet_for_ms < trimmer->quiet_ms_)
    trimmer->arm(static_cast<guint>(trimmer->quiet_ms_ - quiet_for_ms));
  else
    trimmer->on_quiet();
  return G_SOURCE_REMOVE;
}

void HeapTrimWhenQuiet::on_quiet() {
  const long left = trimmed_to_.exchange(kNotReported);
  if (left != kNotReported) low_water_ = std::min(low_water_, left);
  const long resident = resident_();
  if (resident - low_water_ >= growth_bytes_) {
    // Until the trim reports what it left (it may run aside), growth counts from the size before it.
    low_water_ = resident;
    trim_();
  } else {
    low_water_ = std::min(low_water_, resident);
  }
}

long resident_private_bytes() {
  // statm: size, resident, shared (file-backed and shared memory), ... in pages.
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  std::array<char, 128> text{};
  const ssize_t size = read(file, text.data(), text.size() - 1);
  close(file);
  if (size <= 0) return 0;
  long total = 0;
  long resident = 0;
  long shared = 0;
  if (std::sscanf(text.data(), "%ld %ld %ld", &total, &resident, &shared) != 3) return 0;
  return (resident - shared) * sysconf(_SC_PAGESIZE);
}

void trim_freed_heap() { malloc_trim(0); }

namespace {

// On a thread of its own, kept for the next time: a trim walks every free block of the heap, a few milliseconds that
// a key press arriving on the main loop should not wait for.
void trim_freed_heap_aside(HeapTrimWhenQuiet& trimmer) {
  static std::atomic<bool> trimming{false};
  // Made after the trimmer, so gone (its thread joined) before it.
  static ThreadPool aside(1);
  if (trimming.exchange(true)) return;
  aside.submit([&trimmer] {
    trim_freed_heap();
    trimmer.trimmed(resident_private_bytes());
    trimming = false;
  });
}

}  // namespace

void trim_heap_when_quiet() {
  static HeapTrimWhenQuiet trimmer([] { trim_freed_heap_aside(trimmer); });
  trimmer.notice();
}

}  // namespace kesto::shell
