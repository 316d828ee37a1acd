// The window front-end under SDL's dummy video driver, fed events as a
// window gets them: a whole race shows the same picture as the same keys
// through the scripted front-end; and the cursor, the redraws, the ways out,
// screenshots and the title.
#include "window/window_frontend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/device.h"
#include "machine/machine.h"
#include "picture/png.h"
#include "scripted/scripted_frontend.h"
#include "test_support/beeper_peer.h"
#include "test_support/race_script.h"
#include "test_support/window_fixture.h"
#include "test_support/work_directory.h"

namespace {

using Script = std::function<void(ScriptedFrontend&, EventKeys&)>;

// The window with the scripted front-end's clock, so that the log's name on
// the screen is the same.
struct ClockedWindow : WindowFrontend {
  DateTime now() override { return ScriptedFrontend().now(); }
};

// Both front-ends play the same keys.
template <class F>
Script both(F f) {
  return [f](ScriptedFrontend& s, EventKeys& e) {
    f(s);
    f(e);
  };
}

struct WindowFrontendTest : ::testing::Test {
  HeadlessSdl sdl;
  WorkDirectory dir;

  // The picture the scripted front-end shows when its keys run out.
  static Picture scriptedPicture(const Script& script) {
    ScriptedFrontend frontend;
    EventKeys unused;
    script(frontend, unused);
    Machine machine(frontend);
    Console console(machine);
    try {
      runMainFlow(console);
    } catch (const ScriptEnded&) {
    }
    return composePicture(machine.screen(), machine.plane());
  }

  struct WindowRun {
    RunOutcome outcome;
    WindowFrontendPeer::Shown shown;
    int cursorRow, cursorColumn;
    bool polling;
  };
  // The same keys in a window, then the window closed (unless the run ends
  // first); what it shows at the end.
  static WindowRun windowRun(const Script& script, int scale, bool textAtOnce) {
    ClockedWindow frontend;
    WindowOptions options;
    options.scale = scale;
    EXPECT_EQ(frontend.open(options), "");
    ScriptedFrontend unused;
    EventKeys events(textAtOnce);
    script(unused, events);
    events.close().push();
    Machine machine(frontend);
    Console console(machine);
    const RunOutcome outcome = runMainFlow(console);
    frontend.show(machine.screen(), machine.plane());
    return {outcome, WindowFrontendPeer::readBack(frontend), machine.screen().cursorRow(),
            machine.screen().cursorColumn(), false};
  }
};

TEST_F(WindowFrontendTest, AtEachPointOfARaceTheWindowShowsTheScriptedPicture) {
  struct Point {
    const char* what;
    Script script;
    RunOutcome outcome;
    bool cursorShown;
  };
  const Point points[] = {
      {"the set-up's first question", both([](auto& f) { f.type("n").type("y").type(" "); }),
       RunOutcome::EndRequested, true},
      {"half the table entered", both([](auto& f) {
         f.type("n").type("y").type(" ").type("y").type("y");
         for (const char* a : {"18", "1", "11", "3", "3", "1", "3"}) f.line(a);
         f.type("485052545658606264495153555759616365").type("abcdeabcdeabcdeabc");
       }),
       RunOutcome::EndRequested, true},
      // The editor polls: its dark cell is the cursor, the bar is not shown.
      {"the correction editor", both([](auto& f) { scriptRaceUpToEditor(f); }),
       RunOutcome::EndRequested, false},
      {"a line typed and taken back", both([](auto& f) {
         f.type("n").type("y").type(" ").type("y").type("y").type("1x");
         f.key(keys::kBackspace).key(keys::kBackspace).type("18");
       }),
       RunOutcome::EndRequested, true},
  };
  for (const Point& p : points) {
    const Picture want = scriptedPicture(p.script);
    const WindowRun got = windowRun(p.script, 1, false);
    EXPECT_EQ(got.outcome, p.outcome) << p.what;
    const PixelRect bar = cursorBarRect(got.cursorRow, got.cursorColumn);
    EXPECT_EQ(differences(got.shown, want, 1, p.cursorShown ? std::optional(bar) : std::nullopt),
              "")
        << p.what;
  }
}

TEST_F(WindowFrontendTest, AWholeRaceAtTwiceTheSizeEndsOnTheScriptedPicture) {
  const Script race = both([](auto& f) {
    scriptRaceUpToEditor(f);
    scriptRaceCorrection(f);
    scriptRaceEnd(f);
  });
  const Picture want = scriptedPicture(race);
  // Typed texts come whole, as from an input method: one key per character all the same.
  const WindowRun got = windowRun(race, 2, true);
  EXPECT_EQ(got.outcome, RunOutcome::Finished);
  EXPECT_EQ(differences(got.shown, want, 2, cursorBarRect(got.cursorRow, got.cursorColumn)), "");
}

// A small machine on the window, for one key wait at a time.
struct WindowKeyTest : ::testing::Test {
  HeadlessSdl sdl;
  WindowFrontend frontend;
  Machine machine{frontend};

  void open(WindowOptions options = {}) {
    if (options.scale == 0) options.scale = 1;
    ASSERT_EQ(frontend.open(options), "");
  }
  KeyOrWayOut next(KeyWait wait = KeyWait::Block) {
    return frontend.nextKey(machine.screen(), machine.plane(), wait);
  }
  // A key pushed into SDL's queue after `millis`, from SDL's timer thread.
  static void pushLater(Uint32 millis, SDL_Keycode sym) {
    SDL_AddTimer(
        millis,
        [](Uint32, void* param) -> Uint32 {
          SDL_Event e{};
          e.type = SDL_KEYDOWN;
          e.key.keysym.sym = static_cast<SDL_Keycode>(reinterpret_cast<std::intptr_t>(param));
          SDL_PushEvent(&e);
          return 0;
        },
        reinterpret_cast<void*>(static_cast<std::intptr_t>(sym)));
  }
  Picture picture() const { return composePicture(machine.screen(), machine.plane()); }
  // Sends the process a signal and waits for its event, which comes from
  // another thread.
  static void signal(int sig) {
    ASSERT_EQ(kill(getpid(), sig), 0);
    for (int i = 0;
         i < 400 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT) == 0;
         ++i)
      SDL_Delay(5);
  }
};

TEST_F(WindowKeyTest, TheCursorIsABarInTheTextColourOfItsCellWhileAKeyIsAwaited) {
  open({2});
  machine.plane().clear(1);
  machine.screen().placeCursor(5, 10);
  machine.screen().setColour(6);
  machine.screen().write("ab");
  machine.screen().placeCursor(5, 11);
  EventKeys().type("x").push();
  ASSERT_EQ(next(), "x");
  const WindowFrontendPeer::Shown shown = WindowFrontendPeer::readBack(frontend);
  const PixelRect bar = cursorBarRect(5, 11);
  EXPECT_EQ(bar, (PixelRect{80, 78, 8, 2}));
  EXPECT_EQ(differences(shown, picture(), 2, bar), "");
  for (int y = bar.y * 2; y < (bar.y + bar.height) * 2; ++y)
    for (int x = bar.x * 2; x < (bar.x + bar.width) * 2; ++x)
      ASSERT_EQ(shown.pixels[static_cast<std::size_t>(y * shown.width + x)], argbOf(6)) << x;

  // The cursor hidden (the correction editor's wait): no bar, the picture alone.
  machine.screen().showCursor(false);
  EXPECT_EQ(next(KeyWait::Poll), "");
  EXPECT_EQ(differences(WindowFrontendPeer::readBack(frontend), picture(), 2), "");
}

TEST_F(WindowKeyTest, NothingIsSentWhenNothingChanged) {
  open();
  machine.screen().write("triven");
  EventKeys().type("a").type("b").push();
  ASSERT_EQ(next(), "a");
  const std::uint64_t updates = WindowFrontendPeer::updates(frontend);
  ASSERT_EQ(next(), "b");
  EXPECT_EQ(WindowFrontendPeer::updates(frontend), updates);
  // One changed character: its cell (with its neighbours) and no more.
  machine.screen().write("!");
  const std::uint64_t sent = WindowFrontendPeer::pixelsSent(frontend);
  EventKeys().type("c").push();
  ASSERT_EQ(next(), "c");
  EXPECT_EQ(WindowFrontendPeer::updates(frontend), updates + 1);
  EXPECT_LE(WindowFrontendPeer::pixelsSent(frontend) - sent,
            3u * kCellWidth * kCellHeight + 2 * kCellWidth * 2);
}

TEST_F(WindowKeyTest, ABlinkSendsOnlyTheCursorsBar) {
  open({2});
  machine.screen().write("triven");
  EventKeys().type("a").push();
  ASSERT_EQ(next(), "a");
  const std::uint64_t updates = WindowFrontendPeer::updates(frontend);
  const std::uint64_t sent = WindowFrontendPeer::pixelsSent(frontend);
  // The bar goes off half a second after the key wait began; the key comes
  // before it would come on again.
  pushLater(static_cast<Uint32>(CursorBlink::kHalfPeriod * 3 / 2), SDLK_ESCAPE);
  ASSERT_EQ(next(), keys::kEscape);
  EXPECT_EQ(WindowFrontendPeer::updates(frontend), updates + 1);
  EXPECT_EQ(WindowFrontendPeer::pixelsSent(frontend) - sent,
            (2u * kCellWidth) * (2u * kCursorBarHeight));
}

TEST_F(WindowKeyTest, CtrlCIsTheBreakKeyInOrderWithTheOthers) {
  open();
  EventKeys().type("ab").key(WayOut::Break).type("d").push();
  EXPECT_EQ(next(), "a");
  EXPECT_EQ(next(), "b");
  EXPECT_EQ(next(), WayOut::Break);
  EXPECT_EQ(next(), "d");
}

TEST_F(WindowKeyTest, ClosingTheWindowAsksTheProgramToEnd) {
  open();
  EventKeys().close().type("a").push();
  EXPECT_EQ(next(), WayOut::EndRequested);
  EXPECT_EQ(next(KeyWait::Poll), WayOut::EndRequested);
  EXPECT_EQ(frontend.endSignal(), 0);
}

TEST_F(WindowKeyTest, SignalsComeAsTheBreakAndAsAnEndBeforeTheKeysTypedAhead) {
  open();
  EventKeys().type("ab").push();
  signal(SIGINT);
  EXPECT_EQ(next(), WayOut::Break);
  signal(SIGTERM);
  EXPECT_EQ(next(), WayOut::EndRequested);
  EXPECT_EQ(frontend.endSignal(), SIGTERM);
}

TEST_F(WindowKeyTest, F12SavesThePictureShownAndTheProgramNeverSeesIt) {
  WorkDirectory dir;
  WindowOptions options;
  options.screenshotDirectory = dir.path().string();
  options.titleNoteMillis = 50;
  open(options);
  EXPECT_EQ(WindowFrontendPeer::title(frontend), "triven");
  machine.plane().clear(4);
  machine.screen().write(SJ("液晶で表示しますか？"));
  EventKeys().press(SDLK_F12).type("a").push();
  ASSERT_EQ(next(), "a");
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(WindowFrontendPeer::title(frontend), "triven: screenshot " + name + " saved");
  EXPECT_EQ(dir.read(name), encodePng(picture()));
  // The title is put back while the next key is awaited.
  pushLater(200, SDLK_RETURN);
  ASSERT_EQ(next(), keys::kReturn);
  EXPECT_EQ(WindowFrontendPeer::title(frontend), "triven");
}

TEST_F(WindowKeyTest, ANoteShowsInTheTitleUntilItsTimeIsUp) {
  WindowOptions options;
  options.titleNoteMillis = 50;
  open(options);
  frontend.note("triven: no journal is kept");
  EXPECT_EQ(WindowFrontendPeer::title(frontend), "triven: no journal is kept");
  pushLater(200, SDLK_RETURN);
  ASSERT_EQ(next(), keys::kReturn);
  EXPECT_EQ(WindowFrontendPeer::title(frontend), "triven");
}

TEST_F(WindowKeyTest, AScreenshotThatCannotBeWrittenSaysSoAndTheKeysGoOn) {
  WindowOptions options;
  options.screenshotDirectory = "/nonexistent-triven-directory";
  open(options);
  EventKeys().press(SDLK_PRINTSCREEN).type("b").push();
  ASSERT_EQ(next(), "b");
  EXPECT_TRUE(WindowFrontendPeer::title(frontend).starts_with("triven: screenshot not saved: "))
      << WindowFrontendPeer::title(frontend);
}

TEST_F(WindowKeyTest, ABeepOpensTheSoundDeviceWhichClosesOnceItHasPlayed) {
  open();
  frontend.beep();
  EXPECT_TRUE(BeeperPeer::deviceOpen(WindowFrontendPeer::beeper(frontend)));
  // Waiting for a key, the front-end closes the device when the tone is
  // over, long before the key comes.
  pushLater(1500, SDLK_RETURN);
  ASSERT_EQ(next(), keys::kReturn);
  EXPECT_FALSE(BeeperPeer::deviceOpen(WindowFrontendPeer::beeper(frontend)));
}

}  // namespace
