#pragma once
#include <glib.h>

#include <atomic>
#include <functional>

namespace kesto::shell {

// Gives the window process's freed heap back to the system once the host has stopped answering the page for a
// moment. The C library keeps memory freed in the middle of its heap for later; start-up, a screen's reads or an
// import leave megabytes of it, which would otherwise stay counted against the program at the menu for good.
// A trim only follows when the process's own memory grew since the last one: a running exam answers its autosave
// every few seconds and brings nothing new to give back, so there a quiet moment costs one small read, not a trim.
class HeapTrimWhenQuiet {
 public:
  static constexpr guint kQuietMs = 2000;
  static constexpr long kGrowthBytes = 1L << 20;

  // `trim` is called on the main loop once `quiet_ms` have passed without a notice and `resident()` has grown by at
  // least `growth_bytes` over the least it read since the last trim (the first quiet moment always trims).
  explicit HeapTrimWhenQuiet(std::function<void()> trim, guint quiet_ms = kQuietMs, long growth_bytes = kGrowthBytes,
                             std::function<long()> resident = nullptr);
  HeapTrimWhenQuiet(const HeapTrimWhenQuiet&) = delete;
  HeapTrimWhenQuiet& operator=(const HeapTrimWhenQuiet&) = delete;
  ~HeapTrimWhenQuiet();

  // Main loop only: the host has just answered the page.
  void notice();
  // Any thread: a trim has finished and left `resident` bytes, the size later growth is measured from.
  void trimmed(long resident) { trimmed_to_.store(resident); }
  bool armed() const { return timer_ != 0; }

 private:
  static gboolean on_timer(gpointer self);
  void arm(guint delay_ms);
  void on_quiet();

  std::function<void()> trim_;
  guint quiet_ms_;
  long growth_bytes_;
  std::function<long()> resident_;
  // The least resident size since the last trim (read at quiet moments, or left by the trim): memory given back by
  // other means (a large block unmapped) lowers it, so growth after that still counts.
  long low_water_ = 0;
  static constexpr long kNotReported = -1;
  std::atomic<long> trimmed_to_{kNotReported};
  gint64 last_notice_us_ = 0;
  guint timer_ = 0;
};

// Bytes of this process's private memory in RAM (anonymous pages: the heap, not the mapped libraries), or 0 when
// it cannot be read.
long resident_private_bytes();

// Returns the freed memory of every heap arena of this process to the system.
void trim_freed_heap();

// The process's own trimmer, noticed wherever the host answers the page.
void trim_heap_when_quiet();

}  // namespace kesto::shell
