#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/page_restarts.hpp"

using kesto::shell::PageRestarts;
using namespace std::chrono_literals;

namespace {

// The steps after web-process endings at the given offsets (seconds) from one moment: "r"eload, "g"ive up, "-".
std::string answers(const std::vector<double>& seconds) {
  PageRestarts restarts;
  const auto start = PageRestarts::Clock::time_point{} + 1h;
  std::string out;
  for (const double at : seconds) {
    const auto now =
        start + std::chrono::duration_cast<PageRestarts::Clock::duration>(std::chrono::duration<double>(at));
    switch (restarts.next(now)) {
      case PageRestarts::Step::reload:
        out += 'r';
        break;
      case PageRestarts::Step::give_up:
        out += 'g';
        break;
      case PageRestarts::Step::nothing:
        out += '-';
        break;
    }
  }
  return out;
}

}  // namespace

TEST(PageRestarts, ReloadsAFewTimesInARowThenGivesUpOnce) {
  const double steady = std::chrono::duration<double>(PageRestarts::kSteadyAfter).count();
  static_assert(PageRestarts::kMaxInRow == 3, "the cases below count three reloads");
  struct Case {
    const char* name;
    std::vector<double> at;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"one crash", {0}, "r"},
      {"a page dying as it loads", {0, 1, 2, 3, 4}, "rrrg-"},
      {"a page that stayed up starts afresh", {0, 1, 2, 2 + steady, 3 + steady, 4 + steady, 5 + steady}, "rrrrrrg"},
      {"rare crashes over a long exam", {0, steady * 5, steady * 10, steady * 15, steady * 20}, "rrrrr"},
      {"just short of steady still counts", {0, steady - 0.5, 2 * steady - 1, 3 * steady - 1.5}, "rrrg"},
      {"the page telling why ends too, later", {0, 1, 2, 3, 3 + steady * 2}, "rrrg-"},
  };
  for (const auto& c : cases) EXPECT_EQ(answers(c.at), c.expected) << c.name;
}
