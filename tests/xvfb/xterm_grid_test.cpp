// The entry table in xterm with Unifont, which draws an underline twice as
// wide as its text: at 5, 12, 16 and 18 runners, with the table filled in,
// in the correction editor and with the result, no pixel of the grid's
// colour lies right of the table or in xterm's inner border, and the blank
// after a mark drawn one cell wide (◎ ○ ▲ … ↑ → ↓) shows the line in the
// grid's colour, with no stroke of the mark's colour. Skipped, and said so,
// where xterm, Xvfb, xdotool or import is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "machine/device.h"
#include "terminal/term_image.h"
#include "test_support/played_race.h"
#include "test_support/race_script.h"
#include "test_support/x_session.h"
#include "tests/xvfb/xdo_keys.h"

namespace {

const char* const kTitle = "triven-grid";
const char* const kUnifont = "-gnu-unifont-medium-r-normal-sans-16-160-75-75-c-80-iso10646-1";
constexpr int kBorder = 2;  // xterm's inner border
constexpr int kRows = 25;

// Where the program's screen is when the keys of `script` have been played
// through the scripted front-end: the terminal image a 25-row terminal gets.
TermImage scriptedImage(const std::function<void(ScriptedFrontend&)>& script) {
  const PlayedRace played = playRace(script);
  return composeImage(played.screen, played.plane, ImageOptions{kRows, false});
}

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb pixel(const RgbImage& shot, int x, int y) {
  const std::uint8_t* p = shot.rgb.data() + 3 * (static_cast<std::size_t>(y) * shot.width + x);
  return {p[0], p[1], p[2]};
}

// The pixel row a cell's underline lies on, and a cell's first pixel column.
int lineY(int row) { return kBorder + row * kCellHeight - 1; }
int cellX(int column) { return kBorder + (column - 1) * kCellWidth; }

// A character that xterm draws one cell wide though it fills two on the
// program's screen: the marks, arrows and the ellipsis.
bool oneCellMark(const TermImage& image, int r, int c) {
  const TermCell& cell = image.at(r, c);
  if (cell.span != Span::Lead || c == kScreenColumns) return false;
  const auto byte = [&](int i) { return static_cast<unsigned char>(cell.text[i]); };
  // UTF-8 of U+2000 to U+2FFF: E2 80 80 to E2 BF BF.
  return cell.length == 3 && byte(0) == 0xE2;
}

// What is wrong with the screenshot of the image, empty when nothing is.
std::string gridFaults(const RgbImage& shot, const TermImage& image) {
  if (shot.width != 2 * kBorder + kScreenColumns * kCellWidth ||
      shot.height != 2 * kBorder + kRows * kCellHeight)
    return "a window of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
  // The table's last column: the last that has a line under it or in it.
  int last = 0;
  Rgb grid;
  bool gridSeen = false;
  for (int r = 1; r <= image.rows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = image.at(r, c);
      const bool edge = cell.span == Span::Narrow && cell.code == 0;
      if (cell.underline != kNoLine || edge) last = std::max(last, c);
      // The grid's colour: the line under a blank of the table.
      if (!gridSeen && cell.underline != kNoLine && cell.isPlainBlank()) {
        grid = pixel(shot, cellX(c) + kCellWidth / 2, lineY(r));
        gridSeen = true;
      }
    }
  if (!gridSeen || last < 70) return "no table on the screen";
  if (grid == pixel(shot, cellX(last) + kCellWidth, kBorder + kCellHeight / 2))
    return "the grid's line has the background's colour";

  // Counted by kind, each with its first place.
  struct Kind {
    explicit Kind(const char* w) : what(w) {}
    const char* what;
    int count = 0;
    std::string first;
    void add(const std::string& where) {
      if (count++ == 0) first = where;
    }
  } inBorder{"grid pixels in the border"}, rightOfTable{"grid pixels right of the table"},
      afterMark{"marks with another colour than the line's after them"};
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      if (!(pixel(shot, x, y) == grid)) continue;
      const std::string where = "x " + std::to_string(x) + ", y " + std::to_string(y);
      if (x < kBorder || y < kBorder || x >= shot.width - kBorder || y >= shot.height - kBorder)
        inBorder.add(where);
      else if (x >= cellX(last + 1))
        rightOfTable.add(where);
    }
  int marks = 0;
  for (int r = 1; r <= image.rows; ++r)
    for (int c = 1; c < kScreenColumns; ++c) {
      if (!oneCellMark(image, r, c) || image.at(r, c).underline == kNoLine) continue;
      ++marks;
      for (int x = cellX(c + 1); x < cellX(c + 2); ++x)
        if (!(pixel(shot, x, lineY(r)) == grid)) {
          afterMark.add("row " + std::to_string(r) + ", column " + std::to_string(c));
          break;
        }
    }
  if (marks == 0) return "no mark on a line";
  std::string faults;
  for (const Kind* k : {&inBorder, &rightOfTable, &afterMark})
    if (k->count > 0) faults += std::to_string(k->count) + " " + k->what + " (" + k->first + "); ";
  return faults;
}

struct XtermGridTest : ::testing::TestWithParam<int> {};

TEST_P(XtermGridTest, NoGridPixelOutsideTheTableAndNoStrokeAfterAMark) {
  const int runners = GetParam();
  if (!XSession::toolsPresent()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
  if (onPath("xterm").empty()) GTEST_SKIP() << "xterm is not installed";
  XSession x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  WorkDirectory dir;
  const std::string home = dir.path().string();
  ChildProcess terminal(ChildProcess::Options{
      {onPath("xterm"), "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e",
       TRIVEN_BINARY},
      {x.displayVariable(), "LANG=C.UTF-8", "HOME=" + home, "XDG_STATE_HOME=" + home},
      {"TMUX", "STY", "COLORTERM", "WAYLAND_DISPLAY"},
      home});
  const std::string window = x.focusWindowNamed(kTitle);
  ASSERT_FALSE(window.empty()) << (terminal.running() ? "running" : "ended") << ": "
                               << terminal.output();
  // The program's first screen, on its own background, before any key.
  for (int i = 0; i < 200; ++i) {
    const auto shot = x.screenshot(window);
    if (shot && shot->width > cellX(41) &&
        !(pixel(*shot, cellX(40), lineY(12)) == Rgb{255, 255, 255}))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  XdoKeys keys{x};
  int pictures = 0;
  // After the stage's keys, F12: once its picture is saved the program has
  // taken every key before it and sent its frame; xterm has drawn it when
  // two screenshots 300 ms apart are the same.
  const auto shotAfter = [&](const std::function<void(XdoKeys&)>& stage) -> RgbImage {
    stage(keys);
    keys.key(keys::kOther);
    ++pictures;
    for (int i = 0; i < 400; ++i) {
      int saved = 0;
      for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        saved += e.path().extension() == ".png";
      if (saved >= pictures) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::optional<RgbImage> before;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      auto shot = x.screenshot(window);
      if (shot && before && shot->rgb == before->rgb) return *shot;
      before = shot;
    }
    ADD_FAILURE() << "the window never held still";
    return before.value_or(RgbImage{});
  };

  struct Stage {
    const char* name;
    std::function<void(XdoKeys&)> keys;
    std::function<void(ScriptedFrontend&)> upTo;
  };
  const Stage stages[] = {
      {"the table filled in", [&](XdoKeys& k) { scriptRaceEntry(k, runners); },
       [&](ScriptedFrontend& f) { scriptRaceEntry(f, runners); }},
      {"the correction editor", [](XdoKeys& k) { k.type("y"); },
       [&](ScriptedFrontend& f) { scriptRaceUpToEditor(f, runners); }},
      {"the result", [](XdoKeys& k) { scriptRaceCorrection(k); },
       [&](ScriptedFrontend& f) {
         scriptRaceUpToEditor(f, runners);
         scriptRaceCorrection(f);
       }},
  };
  for (const Stage& stage : stages) {
    const RgbImage shot = shotAfter(stage.keys);
    EXPECT_EQ(gridFaults(shot, scriptedImage(stage.upTo)), "")
        << runners << " runners, " << stage.name;
  }
  EXPECT_EQ(pictures, 3);
  terminal.signal(SIGTERM);
  terminal.wait(5000);
}

INSTANTIATE_TEST_SUITE_P(InXvfb, XtermGridTest, ::testing::Values(5, 12, 16, 18),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "Runners";
                         });

}  // namespace
