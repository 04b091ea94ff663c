#include "shell/gtk/heap_trim.hpp"

#include <malloc.h>

#include <atomic>
#include <thread>

namespace kesto::shell {

HeapTrimWhenQuiet::HeapTrimWhenQuiet(std::function<void()> trim, guint quiet_ms)
    : trim_(std::move(trim)), quiet_ms_(quiet_ms) {}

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
    trimmer->trim_();
  return G_SOURCE_REMOVE;
}

void trim_freed_heap() { malloc_trim(0); }

namespace {

// On a thread of its own: a trim walks every free block of the heap, a few milliseconds that a key press arriving
// on the main loop (an exam autosaves every few seconds) should not wait for.
void trim_freed_heap_aside() {
  static std::atomic<bool> trimming{false};
  if (trimming.exchange(true)) return;
  std::thread([] {
    trim_freed_heap();
    trimming = false;
  }).detach();
}

}  // namespace

void trim_heap_when_quiet() {
  static HeapTrimWhenQuiet trimmer(&trim_freed_heap_aside);
  trimmer.notice();
}

}  // namespace kesto::shell
