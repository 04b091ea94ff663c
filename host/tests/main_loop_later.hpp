#pragma once
#include <glib.h>

#include <functional>

namespace kesto::test_support {

// Calls `step` on the main loop after `delay_ms`.
inline void later(guint delay_ms, std::function<void()> step) {
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, delay_ms,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(step)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace kesto::test_support
