#pragma once
#include <chrono>
#include <optional>

namespace kesto::shell {

// Whether the page is loaded again after its web process ended. The exam's typing is autosaved and resumes after a
// fresh load, so an empty window is the worse outcome; but a page that dies again as soon as it loads would reload
// for ever, so only a few reloads in a row are allowed. A page that then stays up a while starts the count afresh.
class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kMaxInRow = 3;
  static constexpr Clock::duration kSteadyAfter = std::chrono::minutes(1);

  // Called when the web process has ended at `now`: true when the page is to be loaded again.
  bool allow(Clock::time_point now);

 private:
  int in_row_ = 0;
  std::optional<Clock::time_point> last_reload_;
};

}  // namespace kesto::shell
