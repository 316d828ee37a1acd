// F12 in a real terminal: the program's screen saved as a PNG file, the same
// picture the scripted front-end gives for the same keys; the program never
// sees the key, and the terminal's title says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "pty_checks.h"
#include "pty_session.h"
#include "test_support/played_race.h"
#include "test_support/png_decode_fixture.h"
#include "test_support/race_script.h"

namespace {

// The race's keys as bytes typed on a terminal.
struct TypedBytes {
  std::string bytes;
  TypedBytes& type(std::string_view text) {
    bytes += text;
    return *this;
  }
  TypedBytes& line(std::string_view text) { return type(text).type("\r"); }
  TypedBytes& key(const Key& k) { return type(k); }
};

constexpr std::string_view kF12 = "\x1b[24~";

std::vector<std::string> screenshotsIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The picture of the screen after the keys, through the scripted front-end.
template <class Script>
Picture scriptedPicture(Script script) {
  Picture last;
  playRace(script, [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
    last = composePicture(s, p);
  });
  return last;
}

TEST(PtyScreenshot, F12SavesThePictureOfTheScreenShown) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか"));
  TypedBytes keys;
  scriptRaceUpToEditor(keys);
  s.type(keys.bytes);
  ASSERT_TRUE(s.waitForText(22, "[ESC]"));
  s.settle();
  std::vector<std::string> rows;
  for (int r = 1; r <= 24; ++r) rows.push_back(s.row(r));
  const std::size_t before = s.output().size();

  s.type(kF12);
  ASSERT_TRUE(s.waitFor([&] { return s.output().find("\x1b\\", before) != std::string::npos; }));
  s.settle();
  const std::vector<std::string> names = screenshotsIn(dir.path);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(triven-\d{8}-\d{6}\.png)"))) << names[0];

  // The title is kept, set to the confirmation, and nothing else is sent:
  // the program did not see the key (no bell, no change on the screen).
  const std::string title = "\x1b[22;0t\x1b]2;triven: screenshot " + names[0] + " saved\x1b\\";
  EXPECT_EQ(s.output().substr(before), title);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row(r), rows[static_cast<std::size_t>(r - 1)]) << r;

  const DecodedPng png = decodePng(readFile(dir.path / names[0]));
  ASSERT_EQ(png.error, "");
  EXPECT_TRUE(png.picture == scriptedPicture([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); }))
      << "the PNG differs from the scripted picture";

  // A second F12 in the same second takes the next name; the next key the
  // program takes puts the title back.
  const std::size_t second = s.output().size();
  s.type(kF12);
  ASSERT_TRUE(s.waitFor([&] { return screenshotsIn(dir.path).size() == 2; }));
  s.type("6");
  ASSERT_TRUE(
      s.waitFor([&] { return s.output().find("\x1b[23;0t", second) != std::string::npos; }));
  EXPECT_EQ(s.output().find("\x1b[22;0t", second), std::string::npos);  // kept once only
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

TEST(PtyScreenshot, AFailedSaveSaysWhyInTheTitleAndTheRunGoesOn) {
  ScratchDirectory dir;
  const std::filesystem::path gone = dir.path / "gone";
  std::filesystem::create_directory(gone);
  PtySession s(PtyOptions{24, 80, {}, {}, gone.string()});
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか"));
  // The program's directory taken away: nothing can be created there.
  std::filesystem::remove(gone);
  const std::size_t before = s.output().size();
  s.type(kF12);
  ASSERT_TRUE(s.waitFor([&] { return s.output().find("\x1b\\", before) != std::string::npos; }));
  EXPECT_EQ(s.output().substr(before),
            "\x1b[22;0t\x1b]2;triven: screenshot not saved: No such file or directory\x1b\\");
  // The title comes back by itself after a few seconds.
  ASSERT_TRUE(
      s.waitFor([&] { return s.output().find("\x1b[23;0t", before) != std::string::npos; }, 8000));
  s.type("n");
  ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか"));
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

}  // namespace
