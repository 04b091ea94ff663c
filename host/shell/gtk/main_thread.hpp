#pragma once
#include <glib.h>

#include <functional>
#include <future>
#include <memory>

namespace kesto::shell {

// Runs `fn` on the GTK main loop and waits for its result. GTK objects may only be touched there.
template <class Fn>
auto invoke_on_main_thread(Fn fn) -> decltype(fn()) {
  using Result = decltype(fn());
  if (g_main_context_is_owner(g_main_context_default())) return fn();
  struct Job {
    Fn fn;
    std::promise<Result> promise;
  };
  auto job = std::make_unique<Job>(Job{std::move(fn), {}});
  auto future = job->promise.get_future();
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* j = static_cast<Job*>(data);
        try {
          if constexpr (std::is_void_v<Result>) {
            j->fn();
            j->promise.set_value();
          } else {
            j->promise.set_value(j->fn());
          }
        } catch (...) {
          j->promise.set_exception(std::current_exception());
        }
        return G_SOURCE_REMOVE;
      },
      job.release(), [](gpointer data) { delete static_cast<Job*>(data); });
  return future.get();
}

// Queues `fn` to run on the GTK main loop and returns at once.
inline void post_to_main_thread(std::function<void()> fn) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      std::make_unique<std::function<void()>>(std::move(fn)).release(),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace kesto::shell
