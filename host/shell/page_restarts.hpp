#pragma once
#include <chrono>
#include <optional>

namespace kesto::shell {

// What follows when the page's web process has ended. The exam's typing is autosaved and resumes after a fresh load,
// so an empty window is the worse outcome; but a page that dies again as soon as it loads would reload for ever, so
// only a few reloads in a row are allowed, and then the window says once what happened. A page that stays up a while
// starts the count afresh.
class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Step { reload, give_up, nothing };

  static constexpr int kMaxInRow = 3;
  static constexpr Clock::duration kSteadyAfter = std::chrono::minutes(1);

  // Called when the web process has ended at `now`.
  Step next(Clock::time_point now);

 private:
  int in_row_ = 0;
  bool given_up_ = false;
  std::optional<Clock::time_point> last_reload_;
};

}  // namespace kesto::shell
