#include "shell/page_restarts.hpp"

namespace kesto::shell {

bool PageRestarts::allow(Clock::time_point now) {
  if (last_reload_ && now - *last_reload_ >= kSteadyAfter) in_row_ = 0;
  if (in_row_ >= kMaxInRow) return false;
  ++in_row_;
  last_reload_ = now;
  return true;
}

}  // namespace kesto::shell
