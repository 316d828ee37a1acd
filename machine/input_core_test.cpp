#include "machine/input_core.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ReadKey typed(const char* utf8) { return {KeyKind::Character, utf8}; }

// Everything the core hands over, in order, with the front-end's own keys
// named where they were acted on.
std::vector<KeyOrWayOut> drain(InputCore& core) {
  std::vector<KeyOrWayOut> out;
  for (;;) {
    while (const std::optional<KeyUse> use = core.takeOwnKey())
      out.push_back(*use == KeyUse::Redraw ? "<redraw>" : "<screenshot>");
    if (!core.keyReady()) return out;
    out.push_back(core.takeKey());
  }
}

TEST(InputCore, KeysAndTheFrontEndsOwnGoInTheOrderTyped) {
  InputCore core;
  core.push(typed("a"));
  core.push(ReadKey{KeyKind::F12, {}});
  core.push(ReadKey{KeyKind::Return, {}});
  core.push(ReadKey{KeyKind::CtrlL, {}});
  core.push(ReadKey{KeyKind::CtrlC, {}});
  core.push(KeyOrWayOut{keys::kEscape});
  // A Ctrl+C typed is the break in its place: it throws nothing away.
  // The own key after "a" waits until "a" is taken.
  EXPECT_EQ(core.takeOwnKey(), std::nullopt);
  EXPECT_EQ(drain(core), (std::vector<KeyOrWayOut>{"a", "<screenshot>", keys::kReturn, "<redraw>",
                                                   WayOut::Break, keys::kEscape}));
  EXPECT_FALSE(core.anythingQueued());
  EXPECT_FALSE(core.flushed());
  EXPECT_EQ(core.takeKey(), KeyOrWayOut{});
}

TEST(InputCore, WaysOutGoAheadOfEveryKeyAndABreakThrowsTheQueueAway) {
  InputCore core;
  core.push(typed("a"));
  core.push(ReadKey{KeyKind::F12, {}});
  core.breakOff();
  // A way out waits: the own keys wait too.
  EXPECT_EQ(core.takeOwnKey(), std::nullopt);
  EXPECT_EQ(drain(core), std::vector<KeyOrWayOut>{WayOut::Break});
  EXPECT_TRUE(core.flushed());

  core.push(typed("b"));
  core.breakOff();
  core.askEnd();
  core.hangUp();
  // The hang-up first, and for good; the end and the break behind it.
  EXPECT_EQ(core.takeKey(), WayOut::HangUp);
  EXPECT_EQ(core.takeKey(), WayOut::HangUp);

  InputCore ending;
  ending.push(typed("c"));
  ending.askEnd();
  EXPECT_EQ(ending.takeKey(), WayOut::EndRequested);
  EXPECT_EQ(ending.takeKey(), WayOut::EndRequested);
}

TEST(InputCore, HeldKeysWaitButTheWaysOutDoNot) {
  InputCore core;
  core.push(typed("a"));
  core.push(ReadKey{KeyKind::CtrlL, {}});
  core.holdKeys(true);
  EXPECT_FALSE(core.keyReady());
  EXPECT_FALSE(core.anythingQueued());
  EXPECT_EQ(core.takeKey(), KeyOrWayOut{});
  core.holdKeys(false);
  EXPECT_EQ(drain(core), (std::vector<KeyOrWayOut>{"a", "<redraw>"}));
  core.holdKeys(true);
  core.breakOff();
  EXPECT_EQ(core.takeKey(), WayOut::Break);
}

TEST(InputCore, ABeepRingsAtTheNextFrameAndAFloodAsTheLimitLets) {
  InputCore core;
  EXPECT_FALSE(core.takeBell(0));
  core.beep();
  core.beep();
  EXPECT_TRUE(core.takeBell(0));
  EXPECT_FALSE(core.takeBell(1));
  int rung = 0;
  for (int i = 0; i < 40; ++i) {
    core.beep();
    rung += core.takeBell(10) ? 1 : 0;
  }
  EXPECT_EQ(rung, BellLimiter::kBurst - 1);
  core.beep();
  EXPECT_TRUE(core.takeBell(10 + BellLimiter::kInterval));
  core.beep();
  core.newRun();
  EXPECT_FALSE(core.takeBell(1000));
}

TEST(InputCore, TheNoteGoesWhenItsTimeIsUpOrWithTheNextKey) {
  for (const bool endsAtKey : {true, false}) {
    SCOPED_TRACE(endsAtKey);
    InputCore core({1000, endsAtKey});
    EXPECT_FALSE(core.note().up());
    EXPECT_EQ(core.deadline(), std::nullopt);
    core.note().shown(50);
    EXPECT_EQ(core.deadline(), 1050);
    EXPECT_FALSE(core.note().due(1049));
    EXPECT_TRUE(core.note().due(1050));
    core.push(typed("a"));
    core.takeKey();
    EXPECT_EQ(core.note().due(60), endsAtKey);
    // Another note starts its time afresh.
    core.note().shown(100);
    EXPECT_FALSE(core.note().due(1099));
    core.note().down();
    EXPECT_FALSE(core.note().due(5000));
    EXPECT_EQ(core.deadline(), std::nullopt);
    // A held note stays its whole time, keys or not.
    core.note().shown(200, true);
    core.push(typed("b"));
    core.takeKey();
    EXPECT_FALSE(core.note().due(1199));
    EXPECT_TRUE(core.note().due(1200));
  }
}

TEST(InputCore, TheCursorIsToldWhenItMovesShowsOrHides) {
  InputCore core;
  TextScreen screen;
  EXPECT_EQ(core.cursorChange(screen), (CursorState{1, 1, true}));
  EXPECT_EQ(core.cursorChange(screen), std::nullopt);
  screen.placeCursor(5, 10);
  EXPECT_EQ(core.cursorChange(screen), (CursorState{5, 10, true}));
  screen.showCursor(false);
  EXPECT_EQ(core.cursorChange(screen), (CursorState{5, 10, false}));
  EXPECT_EQ(core.cursor(), (CursorState{5, 10, false}));
  // A new run places it again.
  core.newRun();
  EXPECT_EQ(core.cursorChange(screen), (CursorState{5, 10, false}));
}

}  // namespace
