#include "shell/page_restarts.hpp"

namespace kesto::shell {

PageRestarts::Step PageRestarts::next(Clock::time_point now) {
  // Once given up, the page showing why is not loaded again either: it could loop as well.
  if (given_up_) return Step::nothing;
  if (last_reload_ && now - *last_reload_ >= kSteadyAfter) in_row_ = 0;
  if (in_row_ >= kMaxInRow) {
    given_up_ = true;
    return Step::give_up;
  }
  ++in_row_;
  last_reload_ = now;
  return Step::reload;
}

}  // namespace kesto::shell
