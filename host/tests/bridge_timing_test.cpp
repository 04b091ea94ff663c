#include "shell/bridge_timing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "groups/app_group.hpp"
#include "groups/sql/sql_group.hpp"
#include "test_support.hpp"

using namespace kesto;

namespace {

struct Hop {
  std::string what;
  std::thread::id thread;
};

// Writes down each hop it is told of, with the thread it came from.
class HopRecorder final : public shell::BridgeTimingObserver {
 public:
  std::shared_ptr<shell::BridgeCallHops> call_received() override { return nullptr; }
  void job_started() override { note("job started"); }
  void job_finished() override { note("job finished"); }

  void note(std::string what) {
    std::lock_guard lock(mutex_);
    hops_.push_back({std::move(what), std::this_thread::get_id()});
  }
  std::vector<Hop> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(hops_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Hop> hops_;
};

}  // namespace

// The benchmark pairs each answer with the job its thread ran last: the job must be bracketed on the thread that
// answers, and finished before the answer, whichever pool ran it; an own command runs no job.
TEST(BridgeTiming, GroupJobsAreBracketedOnTheThreadThatAnswers) {
  test_support::TempDir home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  auto owned = std::make_unique<HopRecorder>();
  HopRecorder& recorder = *owned;
  shell::install_bridge_timing(std::move(owned));
  ASSERT_EQ(shell::bridge_timing(), &recorder);

  shell::CommandRouter router(test_support::app_context().capability,
                              [](const shell::Invocation& call, const shell::Responder& respond) {
                                if (call.command != "own_echo") return false;
                                respond(shell::Reply::success("echo"));
                                return true;
                              });
  router.add_group(std::make_unique<groups::AppGroup>());
  router.add_group(std::make_unique<groups::sql::SqlGroup>());
  router.setup_groups(test_support::app_context());
  recorder.take();

  const Json select{{"db", "sqlite:typingtest.db"}, {"query", "SELECT 1 AS one"}, {"values", Json::array()}};
  struct Case {
    const char* command;
    Json args;
    bool runs_job;
  };
  const Case cases[] = {{"plugin:app|version", Json::object(), true},
                        {"plugin:sql|select", select, true},
                        {"own_echo", Json::object(), false}};
  for (const auto& [command, args, runs_job] : cases) {
    SCOPED_TRACE(command);
    auto answered = std::make_shared<std::promise<void>>();
    router.route(test_support::invocation(command, args), [&recorder, answered](const shell::Reply& reply) {
      recorder.note(reply.ok ? "answer" : "failure");
      answered->set_value();
    });
    answered->get_future().wait();
    const auto hops = recorder.take();
    std::vector<std::string> order(hops.size());
    std::ranges::transform(hops, order.begin(), &Hop::what);
    if (!runs_job) {
      EXPECT_EQ(order, std::vector<std::string>{"answer"});
      continue;
    }
    ASSERT_EQ(order, (std::vector<std::string>{"job started", "job finished", "answer"}));
    EXPECT_EQ(hops[0].thread, hops[2].thread);
    EXPECT_EQ(hops[1].thread, hops[2].thread);
    EXPECT_NE(hops[2].thread, std::this_thread::get_id());
  }
}
