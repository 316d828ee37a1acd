/*
 * Runs the program on scripted front-ends and checks how a run ends: the order of its last steps,
 * the outcome or error reported, and the exit status. In the two tests that run it, the frame
 * callback and the hand-back callback append to one list, so their order can be compared. The last
 * test runs nothing and checks only how an outcome and a signal become a status.
 */
#include "flow/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripted/scripted_frontend.h"

namespace {

// A front-end whose key wait fails, as a system error would.
class FailingFrontend : public ScriptedFrontend {
 public:
  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override {
    // The first request is still answered from the script, so the failure comes at the second one,
    // with the run under way.
    if (++keysAsked_ > 1) throw std::runtime_error("the keyboard is gone");
    return ScriptedFrontend::nextKey(screen, plane, wait);
  }

 private:
  int keysAsked_ = 0;
};

// What happened at the end of a run, in order.
struct Ending {
  std::vector<std::string> steps;
  void watch(ScriptedFrontend& frontend) {
    // The callback holds this object's address, so an Ending must stay in place while the
    // front-end can still show frames.
    frontend.onFrame([this](const TextScreen&, const GraphicPlane&, FrameCause cause) {
      steps.push_back(cause == FrameCause::Show ? "frame" : "wait");
    });
  }
};

TEST(RunProgram, ABreakShowsTheFinalFrameThenHandsTheDisplayBack) {
  ScriptedFrontend frontend;
  frontend.type("n").key(WayOut::Break);
  Ending ending;
  ending.watch(frontend);
  const RunEnd end = runProgram(frontend, nullptr, [&] { ending.steps.push_back("hand back"); });
  EXPECT_FALSE(end.failed);
  EXPECT_EQ(end.outcome, RunOutcome::Broken);
  EXPECT_TRUE(end.programsWay());
  // Stops the test here on a short list, since size() - 2 is unsigned and would wrap round.
  ASSERT_GE(ending.steps.size(), 2u);
  EXPECT_EQ(ending.steps[ending.steps.size() - 2], "frame");
  EXPECT_EQ(ending.steps.back(), "hand back");
}

TEST(RunProgram, AnErrorIsNamedAfterTheFinalFrameAndTheHandBack) {
  FailingFrontend frontend;
  frontend.type("n");
  Ending ending;
  ending.watch(frontend);
  const RunEnd end = runProgram(frontend, nullptr, [&] { ending.steps.push_back("hand back"); });
  EXPECT_TRUE(end.failed);
  EXPECT_EQ(end.error, "the keyboard is gone");
  EXPECT_FALSE(end.programsWay());
  EXPECT_EQ(end.status(0), kExitError);
  ASSERT_GE(ending.steps.size(), 2u);
  EXPECT_EQ(ending.steps[ending.steps.size() - 2], "frame");
  EXPECT_EQ(ending.steps.back(), "hand back");
}

TEST(RunProgram, EachEndHasItsExitStatus) {
  struct Case {
    RunOutcome outcome;
    int endSignal;
    int status;
  };
  const std::vector<Case> cases = {
      {RunOutcome::Finished, 0, 0},
      {RunOutcome::Broken, 0, kExitBroken},
      {RunOutcome::HungUp, 0, kExitHungUp},
      // A closed window asks for the end without a signal: the run ends well.
      {RunOutcome::EndRequested, 0, 0},
      {RunOutcome::EndRequested, SIGTERM, 128 + SIGTERM},
      {RunOutcome::EndRequested, SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    RunEnd end;
    end.outcome = c.outcome;
    // For example, EndRequested with SIGTERM (15) gives 143.
    EXPECT_EQ(end.status(c.endSignal), c.status) << static_cast<int>(c.outcome);
  }
  EXPECT_EQ(kExitBroken, 128 + SIGINT);
  EXPECT_EQ(kExitHungUp, 128 + SIGHUP);
}

}  // namespace
