// The real program's window in a real X server: keys typed with xdotool into
// `triven --window --scale 2`, the window's screenshot equal pixel for pixel
// to the picture of the same keys through the scripted front-end, scaled 2x;
// F12's file; the log; the break and SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/palette.h"
#include "picture/picture.h"
#include "picture/png.h"
#include "test_support/played_race.h"
#include "test_support/race_script.h"
#include "test_support/x_session.h"
#include "tests/xvfb/xdo_keys.h"
#include "window/cursor.h"

namespace fs = std::filesystem;

namespace {

// What the scripted front-end shows when the keys run out, and its log.
struct Scripted {
  Picture picture;
  std::string log;
  int cursorRow = 0;
  int cursorColumn = 0;
};
template <class Script>
Scripted scripted(Script script) {
  const PlayedRace played = playRace(script);
  return {composePicture(played.screen, played.plane), played.log, played.screen.cursorRow(),
          played.screen.cursorColumn()};
}

// The screenshot's pixels that differ from the picture at 2x, outside
// `ignore` (an area of the picture).
std::string differences(const RgbImage& shot, const Picture& want,
                        std::optional<PixelRect> ignore = std::nullopt) {
  if (shot.width != 2 * kPictureWidth || shot.height != 2 * kPictureHeight)
    return "window of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
  int count = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const int px = x / 2;
      const int py = y / 2;
      if (ignore && px >= ignore->x && px < ignore->x + ignore->width && py >= ignore->y &&
          py < ignore->y + ignore->height)
        continue;
      const Rgb c = paletteColour(want.at(px, py));
      const std::uint8_t* got =
          shot.rgb.data() + 3 * (static_cast<std::size_t>(y) * shot.width + x);
      count += got[0] != c.r || got[1] != c.g || got[2] != c.b;
    }
  return count == 0 ? std::string{} : std::to_string(count) + " pixels differ";
}

// The log without its second line of text (the date and time it was opened).
std::string withoutOpeningTime(const std::string& log) {
  std::size_t start = 0;
  for (int line = 0; line < 2 && start != std::string::npos; ++line) {
    start = log.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  const std::size_t end = start == std::string::npos ? start : log.find("\r\n", start);
  return end == std::string::npos ? log : log.substr(0, start) + log.substr(end);
}

struct XvfbWindowTest : ::testing::Test {
  void SetUp() override {
    if (!XSession::toolsPresent())
      GTEST_SKIP()
          << "Xvfb, xdotool or import missing (scripts/install-deps.sh test installs them)";
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  }
  // `triven --window --scale 2` in the work directory; its window's id.
  std::string start() {
    program.emplace(ChildProcess::Options{
        {TRIVEN_BINARY, "--window", "--scale", "2"},
        {x.displayVariable(), "SDL_AUDIODRIVER=dummy", "XDG_STATE_HOME=" + dir.path().string()},
        {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"},
        dir.path().string()});
    std::string ids;
    EXPECT_EQ(x.searchWindows({"--name", "^triven$"}, &ids), 0);
    const std::string id = ids.substr(0, ids.find('\n'));
    // Without a window manager nothing gives the window the focus.
    EXPECT_EQ(x.xdotool({"windowfocus", "--sync", id}), 0);
    return id;
  }
  // Waits until the window shows the picture; what differs if it never does.
  std::string waitForPicture(const std::string& window, const Picture& want,
                             std::optional<PixelRect> ignore = std::nullopt) {
    std::string why = "no screenshot";
    for (int i = 0; i < 100; ++i) {
      if (auto shot = x.screenshot(window)) {
        why = differences(*shot, want, ignore);
        if (why.empty()) return why;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return why;
  }

  XSession x;
  WorkDirectory dir;
  std::optional<ChildProcess> program;
};

TEST_F(XvfbWindowTest, ARaceTypedIntoTheWindowShowsItsPicturePixelForPixelAtTwiceTheSize) {
  const std::string window = start();
  XdoKeys keys{x};

  // In the correction editor the bar is not shown: the whole window counts.
  scriptRaceUpToEditor(keys);
  const Scripted editor = scripted([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); });
  EXPECT_EQ(waitForPicture(window, editor.picture), "");

  // F12: the picture as a PNG, and the title says so.
  keys.key(keys::kOther);
  std::string png;
  for (int i = 0; i < 100 && png.empty(); ++i) {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".png") png = e.path().filename().string();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(png.empty());
  EXPECT_TRUE(png.starts_with("triven-")) << png;
  EXPECT_EQ(dir.read(png), encodePng(editor.picture));
  std::string title;
  x.xdotool({"getwindowname", window}, &title);
  EXPECT_EQ(title, "triven: screenshot " + png + " saved\n");

  // The correction and the picks: the closing question waits, the bar blinks.
  scriptRaceCorrection(keys);
  const Scripted closing = scripted([](ScriptedFrontend& f) {
    scriptRaceUpToEditor(f);
    scriptRaceCorrection(f);
  });
  EXPECT_EQ(waitForPicture(window, closing.picture,
                           cursorBarRect(closing.cursorRow, closing.cursorColumn)),
            "");

  scriptRaceEnd(keys);
  EXPECT_EQ(program->wait(), 0);
  EXPECT_EQ(program->errors(), "");
  std::string log;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().ends_with("RZ.TXT")) log = dir.read(e.path().filename());
  const Scripted whole = scripted([](ScriptedFrontend& f) { scriptBenchmarkRace(f); });
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(withoutOpeningTime(log), withoutOpeningTime(whole.log));
}

TEST_F(XvfbWindowTest, CtrlCBreaksTheRunAndSigtermEndsIt) {
  start();
  XdoKeys{x}.key(WayOut::Break);
  EXPECT_EQ(program->wait(), 130);
  start();
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(), 128 + SIGTERM);
  EXPECT_EQ(program->errors(), "");
}

}  // namespace
