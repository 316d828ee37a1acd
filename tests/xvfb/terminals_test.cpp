// The program in the terminals Japanese users run, each in Xvfb: the entry
// table of a 12-runner race holds still (screenshots 0.3 s apart are the
// same picture: nothing blinks), and F12 leaves the title as it was where
// the terminal cannot put a title back. A terminal that is not installed is
// skipped, and said so.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/work_directory.h"
#include "test_support/x_session.h"

namespace {

struct Terminal {
  const char* name;
  std::vector<std::string> command;  // the terminal, titled "triven-test", up to its -e
  std::vector<std::string> inside;   // what runs the program inside it, if anything
};

const char* const kTitle = "triven-test";
const char* const kUnifont = "-gnu-unifont-medium-r-normal-sans-16-160-75-75-c-80-iso10646-1";

const std::vector<Terminal>& terminals() {
  static const std::vector<Terminal> list = {
      {"xterm", {"xterm", "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e"}, {}},
      {"mlterm", {"mlterm", "-g", "80x25+0+0", "-T", kTitle, "-e"}, {}},
      {"rxvt-unicode", {"urxvt", "-geometry", "80x25+0+0", "-title", kTitle, "-e"}, {}},
      {"kitty",
       {"kitty", "--title", kTitle, "-o", "initial_window_width=80c", "-o",
        "initial_window_height=25c", "-o", "cursor_blink_interval=0", "-o",
        "remember_window_size=no"},
       {}},
      {"GNU screen in xterm",
       {"xterm", "-fn", kUnifont, "-geometry", "80x25+0+0", "-T", kTitle, "-e"},
       {"screen"}},
  };
  return list;
}

// The test's listing names the terminal, not the bytes of the record.
void PrintTo(const Terminal& t, std::ostream* out) { *out << t.name; }

struct TerminalsTest : ::testing::TestWithParam<Terminal> {};

bool samePicture(const RgbImage& a, const RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

TEST_P(TerminalsTest, TheTableHoldsStillAndTheTitleStaysWhereItCannotBePutBack) {
  const Terminal& t = GetParam();
  if (!XSession::toolsPresent()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
  for (const std::string& program : {t.command[0], t.inside.empty() ? t.command[0] : t.inside[0]})
    if (onPath(program).empty()) GTEST_SKIP() << program << " is not installed";
  XSession x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  WorkDirectory dir;
  std::vector<std::string> argv = t.command;
  argv[0] = onPath(argv[0]);
  argv.insert(argv.end(), t.inside.begin(), t.inside.end());
  argv.push_back(TRIVEN_BINARY);
  ChildProcess terminal(
      ChildProcess::Options{argv,
                            {x.displayVariable(), "LANG=C.UTF-8", "LIBGL_ALWAYS_SOFTWARE=1"},
                            {"TMUX", "STY", "MLTERM", "KITTY_WINDOW_ID", "XTERM_VERSION",
                             "COLORTERM", "VTE_VERSION", "WAYLAND_DISPLAY"},
                            dir.path().string()});
  const std::string window = x.focusWindowNamed(kTitle);
  ASSERT_FALSE(window.empty()) << (terminal.running() ? "running" : "ended") << ": "
                               << terminal.output();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (const char* keys : {"nnnn12", "1", "11", "4", "3", "1", "1"}) {
    EXPECT_EQ(x.xdotool({"type", "--delay", "20", keys}), 0);
    EXPECT_EQ(x.xdotool({"key", "Return"}), 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  std::vector<RgbImage> shots;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto shot = x.screenshot(window);
    ASSERT_TRUE(shot.has_value());
    shots.push_back(*shot);
  }
  const bool still = samePicture(shots[0], shots[1]) && samePicture(shots[1], shots[2]);
  EXPECT_TRUE(still) << "the screen changes while nobody types";

  // F12: the screenshot is saved; the title is the terminal's again at once
  // where it cannot be put back, or after the next key where it can.
  EXPECT_EQ(x.xdotool({"key", "F12"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    pictures += entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(x.xdotool({"type", "5"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::string title;
  EXPECT_EQ(x.xdotool({"getwindowname", window}, &title), 0);
  EXPECT_EQ(title.find("triven: screenshot"), std::string::npos) << title;
  terminal.signal(SIGTERM);
  terminal.wait(5000);
}

INSTANTIATE_TEST_SUITE_P(InXvfb, TerminalsTest, ::testing::ValuesIn(terminals()),
                         [](const ::testing::TestParamInfo<Terminal>& param) {
                           std::string name;
                           for (const char* c = param.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
