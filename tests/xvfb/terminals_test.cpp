// The program in the terminals people run it in, each in Xvfb at 80 x 25
// with a home of its own, through a 12-runner race to its result: the table
// holds still (three screenshots 300 ms apart are the same picture: nothing
// blinks), the marks are whole, the table's left line has no gap of more
// than a pixel where the terminal can draw it so, and after F12 the title
// is put back or was never changed. A terminal that is not installed is
// skipped, and said so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "terminal/term_image.h"
#include "test_support/played_race.h"
#include "test_support/race_script.h"
#include "test_support/work_directory.h"
#include "test_support/x_session.h"
#include "tests/xvfb/xdo_keys.h"

namespace {

struct Terminal {
  const char* name;
  std::vector<std::string> command;  // the terminal, titled "triven-test", up to its -e
  std::vector<std::string> inside;   // what runs the program inside it, if anything
  const char* window = "triven-test";
  // Draws the program's vertical lines edge to edge (▏▕ of its own, or
  // ⎸⎹ whole in its font); the others draw ⎸⎹ from a font that leaves gaps.
  bool wholeLines = true;
  int rows = kScreenRows;  // the program's rows (tmux keeps one for itself)
  // Its glyphs for the marks are symmetric when whole (rxvt-unicode's
  // fallback ○ is not).
  bool symmetricMarks = true;
};

const char* const kTitle = "triven-test";
const char* const kUnifont = "-gnu-unifont-medium-r-normal-sans-16-160-75-75-c-80-iso10646-1";
constexpr int kRunners = 12;

const std::vector<Terminal>& terminals() {
  static const std::vector<Terminal> list = {
      {"xterm", {"xterm", "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e"}, {}},
      {"xfce4-terminal",
       {"xfce4-terminal", "--disable-server", "--geometry=80x25+0+0", "-T", kTitle,
        "--hide-menubar", "--hide-toolbar", "--hide-scrollbar", "-x"},
       {}},
      {"Konsole",
       {"konsole", "--nofork", "-p", "TerminalColumns=80", "-p", "TerminalRows=25",
        "--hide-menubar", "--hide-tabbar", "-e"},
       {},
       "Konsole"},
      {"Alacritty",
       {"alacritty", "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25", "-t",
        kTitle, "-e"},
       {}},
      {"st", {"st", "-g", "80x25+0+0", "-t", kTitle, "-e"}, {}, kTitle, false},
      {"mlterm", {"mlterm", "-g", "80x25+0+0", "-T", kTitle, "-e"}, {}, kTitle, false},
      {"rxvt-unicode",
       {"urxvt", "-geometry", "80x25+0+0", "-title", kTitle, "-e"},
       {},
       kTitle,
       false,
       kScreenRows,
       false},
      {"kitty",
       {"kitty", "--title", kTitle, "-o", "initial_window_width=80c", "-o",
        "initial_window_height=25c", "-o", "cursor_blink_interval=0", "-o",
        "remember_window_size=no"},
       {}},
      {"GNU screen in xterm",
       {"xterm", "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e"},
       {"screen"}},
      {"tmux in xterm",
       {"xterm", "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e"},
       {"tmux"},
       kTitle,
       true,
       kScreenRows - 1},
  };
  return list;
}

// The test's listing names the terminal, not the bytes of the record.
void PrintTo(const Terminal& t, std::ostream* out) { *out << t.name; }

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  auto operator<=>(const Rgb&) const = default;
};

Rgb pixel(const RgbImage& shot, int x, int y) {
  const std::uint8_t* p = shot.rgb.data() + 3 * (static_cast<std::size_t>(y) * shot.width + x);
  return {p[0], p[1], p[2]};
}

// Where the terminal shows its 80 x 25 cells: the box of the screen's own
// background, the colour most pixels have.
struct Cells {
  int left = 0, top = 0;
  double width = 0, height = 0;
  Rgb background;
  int x(int column) const { return left + static_cast<int>((column - 1) * width + 0.5); }
  int y(int row) const { return top + static_cast<int>((row - 1) * height + 0.5); }
};

std::optional<Cells> cellsOf(const RgbImage& shot, int rows) {
  std::map<Rgb, int> counts;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) ++counts[pixel(shot, x, y)];
  if (counts.empty()) return std::nullopt;
  Cells cells;
  cells.background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (pixel(shot, x, y) == cells.background) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  cells.left = left;
  cells.top = top;
  cells.width = (right - left + 1) / double(kScreenColumns);
  cells.height = (bottom - top + 1) / double(rows);
  if (cells.width < 5 || cells.height < 10) return std::nullopt;
  return cells;
}

bool isLeftEdge(const TermCell& cell) {
  return cell.span == Span::Narrow &&
         (cell.character() == kLeftEdgeLine || cell.character() == kLeftEdgeBlock);
}
bool isRightEdge(const TermCell& cell) {
  return cell.span == Span::Narrow &&
         (cell.character() == kRightEdgeLine || cell.character() == kRightEdgeBlock);
}

// The longest run of pixel rows down the table's leftmost vertical line
// (the cell edge where the first line glyphs stand) in which no pixel near
// that edge has the line's colour, which `line` is given; -1 when no line
// is found.
int longestGapInTheLeftLine(const RgbImage& shot, const TermImage& image, const Cells& cells,
                            Rgb& line) {
  int edge = 0, first = 0, last = 0;  // the edge is that of the column's left side
  for (int c = 1; c <= kScreenColumns && edge == 0; ++c)
    for (int r = 1; r <= image.rows; ++r)
      if (isLeftEdge(image.at(r, c)) || (c < kScreenColumns && isRightEdge(image.at(r, c)))) {
        edge = isLeftEdge(image.at(r, c)) ? c : c + 1;
        break;
      }
  if (edge == 0) return -1;
  for (int r = 1; r <= image.rows; ++r)
    if (isLeftEdge(image.at(r, edge)) || (edge > 1 && isRightEdge(image.at(r, edge - 1)))) {
      if (first == 0) first = r;
      last = r;
    }
  const int x0 = cells.x(edge) - 2;
  const int x1 = cells.x(edge) + 2;
  const int y0 = cells.y(first) + 2;
  const int y1 = cells.y(last + 1) - 3;
  // The line's colour: the commonest other than the background near the edge.
  std::map<Rgb, int> counts;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(pixel(shot, x, y) == cells.background)) ++counts[pixel(shot, x, y)];
  if (counts.empty()) return y1 - y0 + 1;
  line = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
           return a.second < b.second;
         })->first;
  int gap = 0, longest = 0;
  for (int y = y0; y <= y1; ++y) {
    bool seen = false;
    for (int x = x0; x < x1; ++x) seen = seen || pixel(shot, x, y) == line;
    gap = seen ? 0 : gap + 1;
    longest = std::max(longest, gap);
  }
  return longest;
}

// ◎ ○ ▲ △, which a terminal draws one cell wide or two.
bool isMark(const TermCell& cell) {
  for (const char* mark : {"\u25CE", "\u25CB", "\u25B2", "\u25B3"})
    if (cell.character() == mark) return true;
  return false;
}

int contrast(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How much of a mark's ink its mirror image matches, pixel by pixel (a
// pixel off either way), about the upright axis it matches best: near 1 for
// a mark drawn whole, far less for one cut in the middle, its right half
// painted over by the next cell (◎ as €, △ as ∠). Ink is what stands out
// from the cells' background, weighed by how much (the edges of a glyph
// are shaded), the line's colour left out.
double markSymmetry(const RgbImage& shot, const Cells& cells, int row, int column, Rgb line) {
  const int x0 = cells.x(column) + 1, x1 = cells.x(column + 2) - 1;
  const int y0 = cells.y(row) + 1, y1 = cells.y(row + 1) - 4;
  // How strongly a pixel stands out (0 outside the cells and for the line).
  const auto ink = [&](int x, int y) {
    if (x < x0 || x >= x1) return 0;
    const Rgb p = pixel(shot, x, y);
    const int strength = contrast(p, cells.background);
    return contrast(p, line) > 60 && strength > 60 ? strength : 0;
  };
  double best = 0;
  // Every axis across the two cells, on a pixel or between two (twice its x).
  for (int twiceMiddle = 2 * x0; twiceMiddle < 2 * x1; ++twiceMiddle) {
    long all = 0, matched = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const int here = ink(x, y);
        if (here == 0) continue;
        all += here;
        const int m = twiceMiddle - x;
        matched += std::min(here, std::max({ink(m, y), ink(m - 1, y), ink(m + 1, y)}));
      }
    if (all > 0) best = std::max(best, double(matched) / double(all));
  }
  return best;
}

int picturesIn(const std::filesystem::path& dir) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    pictures += entry.path().extension() == ".png";
  return pictures;
}

// The processes whose environment holds this entry.
std::vector<int> processesWith(const std::string& entry) {
  std::vector<int> found;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream in(e.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(in, variable, '\0');)
      if (variable == entry) {
        found.push_back(std::stoi(name));
        break;
      }
  }
  return found;
}

struct TerminalsTest : ::testing::TestWithParam<Terminal> {};

TEST_P(TerminalsTest, TheLineWholeNothingBlinksAndNoTitleStays) {
  const Terminal& t = GetParam();
  if (!XSession::toolsPresent()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
  for (const std::string& program : {t.command[0], t.inside.empty() ? t.command[0] : t.inside[0]})
    if (onPath(program).empty()) GTEST_SKIP() << program << " is not installed";
  XSession x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  WorkDirectory dir;
  // A home of the test's own: the terminals' settings, the program's
  // journal and GNU screen's sockets stay in it and go with it.
  const std::filesystem::path home = dir.path() / "home";
  for (const char* own : {"screen", "run", "tmux"}) {
    std::filesystem::create_directories(home / own);
    std::filesystem::permissions(home / own, std::filesystem::perms::owner_all);
  }
  // GNU screen and tmux end with their terminal (by default they would
  // detach and run on).
  std::ofstream(home / "screenrc") << "autodetach off\nstartup_message off\n";
  std::ofstream(home / "tmux.conf") << "set -g destroy-unattached on\n";
  std::vector<std::string> argv = t.command;
  argv[0] = onPath(argv[0]);
  argv.insert(argv.end(), t.inside.begin(), t.inside.end());
  if (!t.inside.empty() && t.inside[0] == "screen")
    argv.insert(argv.end(), {"-c", (home / "screenrc").string()});
  if (!t.inside.empty() && t.inside[0] == "tmux")
    argv.insert(argv.end(), {"-f", (home / "tmux.conf").string(), "new-session"});
  argv.push_back(TRIVEN_BINARY);
  ChildProcess terminal(ChildProcess::Options{
      argv,
      {x.displayVariable(), "LANG=C.UTF-8", "LIBGL_ALWAYS_SOFTWARE=1", "HOME=" + home.string(),
       "XDG_STATE_HOME=" + (home / "state").string(),
       "XDG_CONFIG_HOME=" + (home / "config").string(),
       "XDG_CACHE_HOME=" + (home / "cache").string(), "XDG_DATA_HOME=" + (home / "data").string(),
       "SCREENDIR=" + (home / "screen").string(), "TMUX_TMPDIR=" + (home / "tmux").string(),
       "XDG_RUNTIME_DIR=" + (home / "run").string()},
      {"TMUX", "STY", "MLTERM", "KITTY_WINDOW_ID", "XTERM_VERSION", "COLORTERM", "VTE_VERSION",
       "KONSOLE_VERSION", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"},
      dir.path().string()});
  std::string window;
  if (std::string(t.window) == "Konsole") {
    // Konsole names its window after the directory and the program.
    std::string ids;
    x.searchWindows({"--onlyvisible", "--class", "konsole"}, &ids);
    window = ids.substr(0, ids.find('\n'));
    if (x.xdotool({"windowfocus", "--sync", window}) != 0) window.clear();
  } else {
    window = x.focusWindowNamed(t.window);
  }
  ASSERT_FALSE(window.empty()) << (terminal.running() ? "running" : "ended") << ": "
                               << terminal.output() << terminal.errors();
  std::string title;
  EXPECT_EQ(x.xdotool({"getwindowname", window}, &title), 0);

  // F12's picture is saved once the program has taken every key before it
  // and sent its frame.
  XdoKeys keys{x};
  const auto pictureAfter = [&](int before, int ms) {
    for (int waited = 0; waited < ms && picturesIn(dir.path()) <= before; waited += 50)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return picturesIn(dir.path()) > before;
  };
  // A key typed before the program has taken its terminal is thrown away
  // with the terminal's input: F12 again until its picture comes.
  bool started = false;
  for (int attempt = 0; attempt < 15 && !started; ++attempt) {
    keys.key(keys::kOther);
    started = pictureAfter(0, 2000);
  }
  ASSERT_TRUE(started) << "the program did not start";
  const int pictures = picturesIn(dir.path());
  scriptRaceUpToEditor(keys, kRunners);
  scriptRaceCorrection(keys);
  keys.key(keys::kOther);
  ASSERT_TRUE(pictureAfter(pictures, 30000)) << "the race's keys were not all taken";

  // The terminal has drawn the frame when two screenshots 300 ms apart are
  // the same; two more, 300 ms apart, are the same again.
  std::optional<RgbImage> before;
  std::vector<RgbImage> shots;
  for (int i = 0; i < 100 && shots.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto shot = x.screenshot(window);
    ASSERT_TRUE(shot.has_value());
    if (before && shot->rgb == before->rgb) shots.push_back(*shot);
    before = shot;
  }
  ASSERT_FALSE(shots.empty()) << "the window never held still";
  for (int i = 0; i < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto shot = x.screenshot(window);
    ASSERT_TRUE(shot.has_value());
    shots.push_back(*shot);
  }
  EXPECT_TRUE(shots[1].rgb == shots[0].rgb && shots[2].rgb == shots[1].rgb)
      << "the screen changes while nobody types";
  if (const char* keep = std::getenv("TRIVEN_TERMINAL_SHOTS")) {
    std::ofstream out(std::filesystem::path(keep) / (std::string(t.name) + ".ppm"),
                      std::ios::binary);
    out << "P6\n" << shots[2].width << " " << shots[2].height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shots[2].rgb.data()),
              static_cast<std::streamsize>(shots[2].rgb.size()));
  }

  const PlayedRace played = playRace([](ScriptedFrontend& f) {
    scriptRaceUpToEditor(f, kRunners);
    scriptRaceCorrection(f);
  });
  const TermImage image = composeImage(played.screen, played.plane, ImageOptions{t.rows});
  const std::optional<Cells> cells = cellsOf(shots[2], t.rows);
  ASSERT_TRUE(cells.has_value()) << "no screen in the window";
  Rgb grid;
  const int gap = longestGapInTheLeftLine(shots[2], image, *cells, grid);
  ASSERT_GE(gap, 0) << "no vertical line";
  if (t.wholeLines) {
    EXPECT_LE(gap, 1) << "the table's left line has a gap of " << gap << " px";
  }
  std::cout << "[          ] " << t.name << ": the left line's longest gap " << gap << " px\n";
  int marks = 0;
  std::string cut;
  for (int r = 1; r <= image.rows; ++r)
    for (int c = 1; c < kScreenColumns; ++c) {
      if (!isMark(image.at(r, c))) continue;
      ++marks;
      // Whole marks measured 0.91 to 1 in every terminal here; cut ones (st
      // with the blank in the line's colour) 0.58 to 0.73.
      const double symmetry = markSymmetry(shots[2], *cells, r, c, grid);
      if (symmetry < 0.85)
        cut += "row " + std::to_string(r) + ", column " + std::to_string(c) + " (" +
               std::to_string(symmetry) + "); ";
    }
  EXPECT_GT(marks, 0);
  if (t.symmetricMarks) {
    EXPECT_EQ(cut, "") << "marks cut";
  }

  // The title after F12 and a key is as it was: put back, or never changed.
  EXPECT_EQ(x.xdotool({"type", "5"}), 0);
  std::string now;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(x.xdotool({"getwindowname", window}, &now), 0);
    if (now == title) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(now, title);
  terminal.signal(SIGTERM);
  EXPECT_GE(terminal.wait(5000), 0) << "the terminal did not end";
  // Nothing it started runs on (a multiplexer's server, the program).
  std::vector<int> left;
  for (int i = 0; i < 100; ++i) {
    left = processesWith("HOME=" + home.string());
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(left.empty()) << left.size() << " processes left, the first " << left.front();
  for (const int pid : left) kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(InXvfb, TerminalsTest, ::testing::ValuesIn(terminals()),
                         [](const ::testing::TestParamInfo<Terminal>& param) {
                           std::string name;
                           for (const char* c = param.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
