// The fuzzers' seed corpora replayed as ordinary tests: whole races of every
// table layout, with corrections, restarts, hostile keys, every way out and
// failing logs; raw terminal bytes for the key decoder and the terminal's
// input path; drawing for the picture and its PNG and for the renderer on a
// model terminal; Shift-JIS, UTF-8 and EUC-JP for the conversions.
// Regenerate with fuzz/make_seeds.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/charset_case.h"
#include "fuzz/key_decoder_case.h"
#include "fuzz/png_case.h"
#include "fuzz/program_case.h"
#ifdef TRIVEN_HAVE_VTERM
#include "fuzz/render_case.h"
#endif
#include "fuzz/sjis_case.h"
#include "fuzz/terminal_input_case.h"
#include "machine/sjis.h"

namespace fs = std::filesystem;

namespace {

struct Seed {
  fs::path path;
  std::string bytes;
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }
};

std::vector<Seed> corpus(const char* name) {
  std::vector<Seed> seeds;
  fs::path dir = fs::path(TRIVEN_SOURCE_DIR) / "fuzz" / "corpus" / name;
  if (!fs::is_directory(dir)) return seeds;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.push_back({entry.path(), std::string((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>())});
  }
  return seeds;
}

}  // namespace

TEST(FuzzCorpus, EveryProgramSeedKeepsTheInvariantsAndEveryWayOutRuns) {
  const auto seeds = corpus("program");
  ASSERT_FALSE(seeds.empty());
  std::array<int, 3> races{};
  std::array<int, kCaseEnds> runs{};
  int screenshots = 0;
  int mostLogs = 0;
  for (const Seed& seed : seeds) {
    ProgramCaseResult r = runProgramCase(programInputFromBytes(seed.data(), seed.bytes.size()));
    EXPECT_EQ(r.problem, "") << seed.path;
    for (std::size_t i = 0; i < races.size(); ++i) races[i] += r.races[i];
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i] += r.runs[i];
    screenshots += r.screenshots;
    mostLogs = std::max(mostLogs, r.logs);
  }
  // Maiden, regular and steeplechase races all reach their picks.
  EXPECT_GE(races[0], 2);
  EXPECT_GE(races[1], 4);
  EXPECT_GE(races[2], 2);
  // Runs end in every way: the user's end, the break, the hang-up, the end
  // request, and a log that could not be opened or written.
  EXPECT_GE(runs[static_cast<std::size_t>(CaseEnd::Finished)], 5);
  EXPECT_GE(runs[static_cast<std::size_t>(CaseEnd::Broken)], 2);
  EXPECT_GE(runs[static_cast<std::size_t>(CaseEnd::HungUp)], 1);
  EXPECT_GE(runs[static_cast<std::size_t>(CaseEnd::EndRequested)], 1);
  EXPECT_GE(runs[static_cast<std::size_t>(CaseEnd::LogFailed)], 2);
  EXPECT_GE(screenshots, 1);
  // The run across midnight leaves two days' logs.
  EXPECT_EQ(mostLogs, 2);
}

// The clock a case's first bytes choose, and the log names it gives.
TEST(FuzzCorpus, TheClockComesFromTheFirstBytes) {
  const std::uint8_t leapDay[] = {8, 0, 60};
  ProgramInput in = programInputFromBytes(leapDay, sizeof leapDay);
  EXPECT_EQ(in.start.dateText() + " " + in.start.timeText(), "2024-02-29 23:59:59");
  EXPECT_EQ(in.secondsPerKey, 60);
  EXPECT_TRUE(in.keys.empty());
  const std::uint8_t yearEnd[] = {15, 200, 0, 'n'};
  in = programInputFromBytes(yearEnd, sizeof yearEnd);
  EXPECT_EQ(in.start.dateText() + " " + in.start.timeText(), "2099-12-31 13:30:00");
  EXPECT_EQ(in.keys, std::vector<KeyOrWayOut>{"n"});
}

TEST(FuzzCorpus, EveryKeyDecoderSeedKeepsTheInvariants) {
  const auto seeds = corpus("key_decoder");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runKeyDecoderCase(seed.data(), seed.bytes.size()), "") << seed.path;
}

TEST(FuzzCorpus, EverySjisSeedConvertsAsTheCLibraryDoes) {
  const auto seeds = corpus("sjis");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runSjisCase(seed.data(), seed.bytes.size()), "") << seed.path;
}

TEST(FuzzCorpus, EveryPngSeedKeepsTheInvariants) {
  const auto seeds = corpus("png");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runPngCase(seed.data(), seed.bytes.size()), "") << seed.path;
}

// The renderer's frames on libvterm, in a build that has it.
#ifdef TRIVEN_HAVE_VTERM
TEST(FuzzCorpus, EveryRenderSeedShowsEachFrameOnTheModelTerminal) {
  const auto seeds = corpus("render");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runRenderCase(seed.data(), seed.bytes.size()), "") << seed.path;
}
#endif

TEST(FuzzCorpus, EveryTerminalInputSeedGivesTheDecodersKeys) {
  const auto seeds = corpus("terminal_input");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runTerminalInputCase(seed.data(), seed.bytes.size()), "") << seed.path;
}

TEST(FuzzCorpus, EveryCharsetSeedConvertsBothWays) {
  const auto seeds = corpus("charset");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runCharsetCase(seed.data(), seed.bytes.size()), "") << seed.path;
}

// The byte format the seeds are written in.
TEST(FuzzCorpus, KeysFromBytesMapAsDocumented) {
  const std::uint8_t bytes[] = {'a',  0xFF, 3,    0x82, 0xA0, 0x85, 0x40, 0x03, 0x15,
                                0x17, 0x0C, 0xFF, 7,    0xFF, 21,   0xFF, 12,   0xFF};
  std::vector<KeyOrWayOut> k = keysFromBytes(bytes, sizeof bytes);
  // 0x85 0x40 is no character in Shift-JIS; 21 is 8 past the 13 special
  // keys; a final 0xFF is its own key.
  std::vector<KeyOrWayOut> want = {"a",
                                   keys::kReturn,
                                   SJ("あ"),
                                   keys::kUnconvertible,
                                   WayOut::Break,
                                   keys::kEraseLine,
                                   keys::kEraseWord,
                                   case_keys::kRedraw,
                                   WayOut::HangUp,
                                   WayOut::EndRequested,
                                   case_keys::kFailLogOpen,
                                   "\xff"};
  EXPECT_EQ(k, want);
}
