#pragma once
#include <memory>
#include <string_view>

namespace kesto::shell {

// One JSON call's hops after it arrived, told as they happen.
class BridgeCallHops {
 public:
  virtual ~BridgeCallHops() = default;
  // On the thread that answers the call, as it answers: after a group command's job, the worker that ran it.
  virtual void answering() = 0;
  // On the main loop, as the answer goes back to the page.
  virtual void answered(std::string_view command) = 0;
};

// Told of the bridge's calls hop by hop. Only the build the benchmarks drive installs one; the program has none,
// and then a hop costs one test of a pointer.
class BridgeTimingObserver {
 public:
  virtual ~BridgeTimingObserver() = default;
  // A script message arrived on the main loop; its later hops go to what this returns (nothing: not followed).
  virtual std::shared_ptr<BridgeCallHops> call_received() = 0;
  // On a worker thread, around the job of a group command.
  virtual void job_started() = 0;
  virtual void job_finished() = 0;
};

// Installs the observer for the rest of the process; at start-up, before the first call.
void install_bridge_timing(std::unique_ptr<BridgeTimingObserver> observer);
// The installed observer, or nothing.
BridgeTimingObserver* bridge_timing();

// Tells the observer, when there is one, that a group command's job runs on this thread while this lives.
class TimedJob {
 public:
  TimedJob() : timing_(bridge_timing()) {
    if (timing_) timing_->job_started();
  }
  ~TimedJob() {
    if (timing_) timing_->job_finished();
  }
  TimedJob(const TimedJob&) = delete;
  TimedJob& operator=(const TimedJob&) = delete;

 private:
  BridgeTimingObserver* timing_;
};

}  // namespace kesto::shell
