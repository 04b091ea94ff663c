#pragma once
#include <glib.h>

#include <functional>

namespace kesto::shell {

// Gives the window process's freed heap back to the system once the host has stopped answering the page for a
// moment. The C library keeps memory freed in the middle of its heap for later; start-up, a screen's reads or an
// import leave megabytes of it, which would otherwise stay counted against the program at the menu for good.
class HeapTrimWhenQuiet {
 public:
  static constexpr guint kQuietMs = 2000;

  // `trim` is called on the main loop once `quiet_ms` have passed without a notice.
  explicit HeapTrimWhenQuiet(std::function<void()> trim, guint quiet_ms = kQuietMs);
  HeapTrimWhenQuiet(const HeapTrimWhenQuiet&) = delete;
  HeapTrimWhenQuiet& operator=(const HeapTrimWhenQuiet&) = delete;
  ~HeapTrimWhenQuiet();

  // Main loop only: the host has just answered the page.
  void notice();
  bool armed() const { return timer_ != 0; }

 private:
  static gboolean on_timer(gpointer self);
  void arm(guint delay_ms);

  std::function<void()> trim_;
  guint quiet_ms_;
  gint64 last_notice_us_ = 0;
  guint timer_ = 0;
};

// Returns the freed memory of every heap arena of this process to the system.
void trim_freed_heap();

// The process's own trimmer, noticed wherever the host answers the page.
void trim_heap_when_quiet();

}  // namespace kesto::shell
