#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "main_loop_later.hpp"
#include "shell/gtk/close_requests.hpp"

using kesto::shell::CloseRequests;
using Reason = CloseRequests::Reason;

using kesto::test_support::later;

namespace {

constexpr gint64 kBoundUs = gint64{CloseRequests::kSaveBoundMs} * 1000;

// The program around the requests: what the page was asked, and when the program was told to end.
struct Program {
  CloseRequests requests;
  std::vector<Reason> asked;
  int quits = 0;
  gint64 quit_at = 0;

  Program() {
    requests.attach([this](Reason reason) { asked.push_back(reason); },
                    [this] {
                      ++quits;
                      quit_at = g_get_monotonic_time();
                    });
  }

  // Runs the main loop until the program is told to end.
  void run_until_quit() const {
    while (quits == 0) g_main_context_iteration(nullptr, TRUE);
  }
};

}  // namespace

TEST(CloseRequests, APageThatNeverAnswersIsClosedWhenTheBoundRunsOut) {
  for (const Reason reason : {Reason::signal, Reason::window}) {
    Program program;
    const gint64 start = g_get_monotonic_time();
    program.requests.request(reason);
    program.run_until_quit();
    EXPECT_EQ(program.asked, std::vector<Reason>{reason});
    EXPECT_EQ(program.quits, 1);
    EXPECT_GE(program.quit_at - start, kBoundUs);
  }
}

TEST(CloseRequests, SavingDoesNotExtendTheBoundAndCloseEndsAtOnce) {
  Program program;
  const gint64 start = g_get_monotonic_time();
  gint64 saving_from = 0;
  program.requests.request(Reason::signal);
  later(2000, [&] {
    saving_from = g_get_monotonic_time();
    EXPECT_TRUE(program.requests.answer("save"));
  });
  program.run_until_quit();
  EXPECT_GE(program.quit_at - start, kBoundUs);
  // A bound started again by the answer could not end before a whole bound after it.
  EXPECT_LT(program.quit_at - saving_from, kBoundUs);

  Program answered;
  answered.requests.request(Reason::signal);
  EXPECT_TRUE(answered.requests.answer("close"));
  EXPECT_EQ(answered.quits, 1);
  EXPECT_FALSE(answered.requests.answer("later")) << "an unknown word is refused";
}

TEST(CloseRequests, AfterTheQuestionTheBoundRunsFromThePersonsClose) {
  Program program;
  program.requests.request(Reason::window);
  EXPECT_TRUE(program.requests.answer("hold"));
  gint64 closed_at = 0;
  later(200, [&] {
    closed_at = g_get_monotonic_time();
    EXPECT_TRUE(program.requests.answer("save"));
  });
  program.run_until_quit();
  EXPECT_GE(program.quit_at - closed_at, kBoundUs);
}

TEST(CloseRequests, ASignalDuringTheQuestionAsksThePageToSaveWithoutAskingAndBoundsIt) {
  Program program;
  program.requests.request(Reason::window);
  EXPECT_TRUE(program.requests.answer("hold"));  // the question is on screen: no bound while a person answers
  gint64 signalled_at = 0;
  later(200, [&] {
    signalled_at = g_get_monotonic_time();
    program.requests.request(Reason::signal);
    // Nobody may be there to press "Keep typing" now.
    EXPECT_TRUE(program.requests.answer("keep"));
  });
  program.run_until_quit();
  EXPECT_EQ(program.asked, (std::vector<Reason>{Reason::window, Reason::signal}));
  EXPECT_GE(program.quit_at - signalled_at, kBoundUs);
}

TEST(CloseRequests, KeepTypingEndsTheRequestAndALaterCloseAsksAgain) {
  Program program;
  program.requests.request(Reason::window);
  EXPECT_TRUE(program.requests.answer("hold"));
  EXPECT_TRUE(program.requests.answer("keep"));
  program.requests.request(Reason::window);
  EXPECT_EQ(program.asked, (std::vector<Reason>{Reason::window, Reason::window}));
  EXPECT_TRUE(program.requests.answer("close"));
  EXPECT_EQ(program.quits, 1);
}
