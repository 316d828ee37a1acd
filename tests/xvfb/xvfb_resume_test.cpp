// The window gone in the middle of a race: closed by its close button (the
// window manager's WM_DELETE_WINDOW), its X server killed, the window
// destroyed or its connection killed by another client. The race stays
// resumable: a closed window ends well, a lost one as a hang-up; then
// `triven --window --resume` shows the picture of the last key, the race goes
// on, and the log equals that of the same keys in one uninterrupted run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "machine/palette.h"
#include "picture/picture.h"
#include "test_support/played_race.h"
#include "test_support/race_script.h"
#include "test_support/x_session.h"
#include "tests/xvfb/close_button.h"
#include "tests/xvfb/xdo_keys.h"

namespace fs = std::filesystem;

namespace {

// The picture when the scripted keys run out, and the log, with the clock
// at `opened`.
template <class Script>
std::pair<Picture, std::string> scripted(Script script, const DateTime& opened) {
  // The clock is set before the first key of the script, so a log opened during the replay carries
  // the time the real program wrote and the two logs can be compared whole.
  const PlayedRace played = playRace([&](ScriptedFrontend& f) {
    f.setClock(opened);
    script(f);
  });
  return {composePicture(played.screen, played.plane), played.log};
}

bool samePicture(const RgbImage& shot, const Picture& want) {
  if (shot.width != 2 * kPictureWidth || shot.height != 2 * kPictureHeight) return false;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const Rgb c = paletteColour(want.at(x / 2, y / 2));
      const std::uint8_t* got =
          shot.rgb.data() + 3 * (static_cast<std::size_t>(y) * shot.width + x);
      if (got[0] != c.r || got[1] != c.g || got[2] != c.b) return false;
    }
  return true;
}

DateTime openingTime(const std::string& log) {
  // The log's third line: yyyy-mm-dd hh:mm:ss.
  const std::size_t at = log.find("\r\n", log.find("\r\n") + 2) + 2;
  // The inner search ends line one, the outer starts past it and ends line two, and the last + 2
  // steps over that CRLF: in "A\r\nB\r\n2" they give 1, 4 and 6.
  DateTime t;
  std::sscanf(log.c_str() + at, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

// How the window goes in the middle of the race, and the exit status then.
struct Loss {
  const char* name;
  int status;
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class XvfbResume : public ::testing::TestWithParam<Loss> {};

TEST_P(XvfbResume, AWindowGoneMidRaceComesBackWithTheResume) {
  if (!XSession::toolsPresent())
    GTEST_SKIP() << "Xvfb, xdotool or import missing (scripts/install-deps.sh test installs them)";
  const Loss loss = GetParam();
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->ok()) << "Xvfb did not start";
  WorkDirectory run;
  const fs::path state = run.path() / "state";
  const fs::path elsewhere = run.path() / "elsewhere";
  fs::create_directories(elsewhere);
  auto start = [&](std::vector<std::string> arguments, const fs::path& directory) {
    std::vector<std::string> argv = {TRIVEN_BINARY, "--window", "--scale", "2"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto program = std::make_unique<ChildProcess>(ChildProcess::Options{
        argv,
        {x->displayVariable(), "SDL_AUDIODRIVER=dummy", "XDG_STATE_HOME=" + state.string()},
        {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"},
        directory.string()});
    std::string ids;
    EXPECT_EQ(x->searchWindows({"--name", "^triven"}, &ids), 0);
    const std::string id = ids.substr(0, ids.find('\n'));
    EXPECT_EQ(x->xdotool({"windowfocus", "--sync", id}), 0);
    return std::make_pair(std::move(program), id);
  };
  auto waitFor = [&](const std::string& window, const Picture& want) {
    for (int i = 0; i < 100; ++i) {
      if (auto shot = x->screenshot(window); shot && samePicture(*shot, want)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  auto logOf = [&] {
    for (const auto& e : fs::directory_iterator(run.path()))
      if (e.path().filename().string().ends_with("RZ.TXT")) return run.read(e.path().filename());
    return std::string();
  };
  auto journals = [&] {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(state / "triven"))
      n += e.path().extension() == ".journal";
    return n;
  };

  {
    auto [program, window] = start({}, run.path());
    XdoKeys keys{*x};
    scriptRaceUpToEditor(keys);
    const DateTime opened = openingTime(logOf());
    const auto editor = scripted([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); }, opened);
    ASSERT_TRUE(waitFor(window, editor.first)) << "the editor's picture";
    const std::string how = loss.name;
    if (how == "close-button") {
      ASSERT_TRUE(pressCloseButton(x->display(), window));
    } else if (how == "server-killed") {
      x->killServer();
    } else {
      // xdotool's windowclose destroys the window, its windowkill closes the
      // program's connection.
      ASSERT_EQ(x->xdotool({how == "window-destroyed" ? "windowclose" : "windowkill", window}), 0);
    }
    EXPECT_EQ(program->wait(), loss.status);
    EXPECT_EQ(program->errors(), "");
    EXPECT_EQ(journals(), 1u) << "the race is kept";
  }
  if (!x->ok() || std::string(loss.name) == "server-killed") x.emplace();
  ASSERT_TRUE(x->ok()) << "Xvfb did not start again";
  {
    // A new run says in its title that a lost race waits; Ctrl+C ends it
    // and takes its own journal with it.
    auto [program, window] = start({}, elsewhere);
    std::string title;
    x->xdotool({"getwindowname", window}, &title);
    EXPECT_EQ(
        title,
        "triven: 1 unfinished race: triven --resume goes on with it, triven --resume --forget 1 "
        "forgets it\n");
    EXPECT_EQ(x->xdotool({"key", "ctrl+c"}), 0);
    EXPECT_EQ(program->wait(), 130);
    EXPECT_EQ(
        program->errors(),
        "triven: 1 unfinished race: triven --resume goes on with it, triven --resume --forget 1 "
        "forgets it\n");
    EXPECT_EQ(journals(), 1u);
  }
  const DateTime opened = openingTime(logOf());
  auto [program, window] = start({"--resume"}, elsewhere);
  const auto editor = scripted([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); }, opened);
  EXPECT_TRUE(waitFor(window, editor.first)) << "the picture of the last key";
  XdoKeys keys{*x};
  scriptRaceCorrection(keys);
  scriptRaceEnd(keys);
  EXPECT_EQ(program->wait(), 0);
  EXPECT_EQ(program->errors(), "");
  EXPECT_EQ(logOf(), scripted([](ScriptedFrontend& f) { scriptBenchmarkRace(f); }, opened).second);
  EXPECT_EQ(journals(), 0u);
  EXPECT_EQ(fs::directory_iterator(elsewhere), fs::directory_iterator()) << "nothing written there";
}

// A closed window ends well; a lost display ends as a hang-up of the
// terminal does (128 + SIGHUP).
INSTANTIATE_TEST_SUITE_P(Losses, XvfbResume,
                         ::testing::Values(Loss{"close-button", 0}, Loss{"server-killed", 129},
                                           Loss{"window-destroyed", 129},
                                           Loss{"connection-killed", 129}),
                         [](const ::testing::TestParamInfo<Loss>& param) {
                           std::string name = param.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
