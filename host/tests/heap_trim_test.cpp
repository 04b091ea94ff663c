#include <glib.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "main_loop_later.hpp"
#include "shell/gtk/heap_trim.hpp"

using kesto::shell::HeapTrimWhenQuiet;

using kesto::test_support::later;

namespace {

constexpr guint kQuietMs = 80;

// Runs the main loop until `done` holds.
template <class Done>
void run_until(Done done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Allocates `bytes` in small blocks from the heap, touches them and frees all but the last, which stays in `pinned` so
// the freed ones sit in the middle of the heap, where only a trim gives them back.
void churn_heap(std::size_t bytes, std::vector<std::unique_ptr<char[]>>& pinned) {
  constexpr std::size_t kBlock = std::size_t{16} * 1024;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < bytes / kBlock; ++i) {
    blocks.push_back(std::make_unique<char[]>(kBlock));
    std::fill_n(blocks.back().get(), kBlock, static_cast<char>(i));
  }
  pinned.push_back(std::move(blocks.back()));
}

// A large block in a mapping of its own, touched: unmapping it lowers the resident size without a trim. Mapped here
// rather than left to the C library, which carves a block this size out of freed heap whenever a free run of it is
// large enough, and then giving it back changes nothing.
class OwnMapping {
 public:
  explicit OwnMapping(std::size_t bytes)
      : bytes_(bytes), start_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
    if (start_ == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    std::memset(start_, 1, bytes_);
  }
  OwnMapping(const OwnMapping&) = delete;
  OwnMapping& operator=(const OwnMapping&) = delete;
  ~OwnMapping() { munmap(start_, bytes_); }

 private:
  std::size_t bytes_;
  void* start_;
};

long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(HeapTrimWhenQuiet, TrimsOnceWhenABurstOfAnswersHasBeenQuietLongEnough) {
  struct Case {
    int answers;
    guint apart_ms;  // between one answer and the next
  };
  // A single answer; a quick burst; answers further apart than half the quiet time, so the first timer finds the
  // host busy and must wait again.
  for (const Case& c : {Case{1, 0}, Case{5, 5}, Case{4, kQuietMs * 3 / 4}}) {
    SCOPED_TRACE(c.answers);
    std::vector<gint64> trims;
    HeapTrimWhenQuiet trimmer([&] { trims.push_back(g_get_monotonic_time()); }, kQuietMs);
    int given = 0;
    gint64 last_answer = 0;
    std::function<void()> answer = [&] {
      // Read before the notice: read after it, a moment's preemption in between made a trim look early.
      last_answer = g_get_monotonic_time();
      trimmer.notice();
      if (++given < c.answers) later(c.apart_ms, answer);
    };
    answer();
    run_until([&] { return !trims.empty(); });
    EXPECT_EQ(given, c.answers);
    EXPECT_GE(trims.front() - last_answer, gint64{kQuietMs} * 1000);
    EXPECT_FALSE(trimmer.armed());  // nothing left to come
    EXPECT_EQ(trims.size(), 1u);
  }
}

TEST(HeapTrimWhenQuiet, AnAnswerAfterATrimTrimsAgainWhenAnyGrowthCounts) {
  int trims = 0;
  HeapTrimWhenQuiet trimmer([&] { ++trims; }, kQuietMs, 0);
  trimmer.notice();
  run_until([&] { return trims == 1; });
  EXPECT_FALSE(trimmer.armed());
  trimmer.notice();
  EXPECT_TRUE(trimmer.armed());
  run_until([&] { return trims == 2; });
}

TEST(HeapTrimWhenQuiet, ATrimmerGoneBeforeItsTimerLeavesNothingBehind) {
  bool trimmed = false;
  {
    HeapTrimWhenQuiet trimmer([&] { trimmed = true; }, 1);
    trimmer.notice();
  }
  // A later timer of the test's own: had the trimmer's stayed, it would have fired (on freed memory) first.
  bool later_ran = false;
  later(20, [&] { later_ran = true; });
  run_until([&] { return later_ran; });
  EXPECT_FALSE(trimmed);
}

TEST(HeapTrimWhenQuiet, TrimsOnlyWhenTheProcessGrewSinceTheLastTrim) {
  constexpr long kGrowth = 8L << 20;
  constexpr std::size_t kChurn = std::size_t{32} << 20;
  std::vector<std::unique_ptr<char[]>> pinned;
  std::optional<OwnMapping> large;
  int trims = 0;
  std::optional<HeapTrimWhenQuiet> trimmer;
  trimmer.emplace(
      [&] {
        ++trims;
        kesto::shell::trim_freed_heap();
        trimmer->trimmed(kesto::shell::resident_private_bytes());
      },
      kQuietMs, kGrowth);

  struct Step {
    const char* name;
    std::function<void()> before;
    bool trims;
    bool gives_back;  // the trim returns the freed churn
  };
  const Step steps[] = {
      {"the first quiet moment", [] {}, true, false},
      {"an answer that left nothing new in memory", [] {}, false, false},
      {"another one", [] {}, false, false},
      {"freed heap grown past the floor", [&] { churn_heap(kChurn, pinned); }, true, true},
      {"a large block taken", [&] { large.emplace(kChurn); }, true, false},
      {"the large block given back", [&] { large.reset(); }, false, false},
      // Measured from the lower size the block's return left, not from the size before it.
      {"freed heap grown past the floor after the process shrank", [&] { churn_heap(kChurn, pinned); }, true, true},
      {"quiet again", [] {}, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int before = trims;
    step.before();
    const long grown = resident_bytes();
    trimmer->notice();
    run_until([&] { return !trimmer->armed(); });
    EXPECT_EQ(trims - before, step.trims ? 1 : 0);
    if (step.gives_back) EXPECT_GT(grown - resident_bytes(), static_cast<long>(kChurn / 2));
  }
}

TEST(HeapTrimWhenQuiet, SteadyAnswersAsDuringAnExamTrimOnceAtTheStart) {
  // Answers further apart than the quiet time, as an exam's autosave: every gap is quiet, but nothing grows.
  int trims = 0;
  int checks = 0;
  HeapTrimWhenQuiet trimmer([&] { ++trims; }, kQuietMs, HeapTrimWhenQuiet::kGrowthBytes,
                            [&] {
                              ++checks;
                              return kesto::shell::resident_private_bytes();
                            });
  for (int answer = 0; answer < 6; ++answer) {
    trimmer.notice();
    run_until([&] { return !trimmer.armed(); });
  }
  EXPECT_EQ(checks, 6);
  EXPECT_EQ(trims, 1);
}

TEST(TrimFreedHeap, GivesMemoryFreedInTheMiddleOfTheHeapBackToTheSystem) {
  // Small blocks come from the heap, not from mappings of their own; the last one stays, so the freed ones are not
  // at the heap's end, where free() itself would give them back.
  constexpr std::size_t kBlock = std::size_t{16} * 1024;
  constexpr std::size_t kBlocks = 2048;  // 32 MB
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    blocks.push_back(std::make_unique<char[]>(kBlock));
    std::fill_n(blocks.back().get(), kBlock, static_cast<char>(i));  // touched: resident
  }
  auto pinned = std::move(blocks.back());
  blocks.clear();
  const long freed = resident_bytes();
  kesto::shell::trim_freed_heap();
  const long trimmed = resident_bytes();
  EXPECT_GT(freed - trimmed, static_cast<long>(kBlock * kBlocks * 3 / 4))
      << "resident before the trim " << freed << ", after " << trimmed;
  EXPECT_EQ(pinned[0], static_cast<char>(kBlocks - 1));  // the block still in use keeps its bytes
}
