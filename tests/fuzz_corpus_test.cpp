// The fuzzers' seed corpora replayed as ordinary tests: whole races of every
// table layout, with corrections, restarts and hostile keys; raw
// terminal bytes for the key decoder; drawing for the picture and its PNG;
// Shift-JIS and UTF-8 for the conversion. Regenerate with fuzz/make_seeds.py.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/key_decoder_case.h"
#ifdef TRIVEN_HAVE_PICTURE
#include "fuzz/png_case.h"
#endif
#include "fuzz/program_case.h"
#include "fuzz/sjis_case.h"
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

TEST(FuzzCorpus, EveryProgramSeedKeepsTheInvariantsAndEveryLayoutRuns) {
  const auto seeds = corpus("program");
  ASSERT_FALSE(seeds.empty());
  std::array<int, 3> races{};
  for (const Seed& seed : seeds) {
    ProgramCaseResult r = runProgramCase(keysFromBytes(seed.data(), seed.bytes.size()));
    EXPECT_EQ(r.problem, "") << seed.path;
    for (std::size_t i = 0; i < races.size(); ++i) races[i] += r.races[i];
  }
  // Maiden, regular and steeplechase races all reach their picks.
  EXPECT_GE(races[0], 2);
  EXPECT_GE(races[1], 4);
  EXPECT_GE(races[2], 2);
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

// The picture and its PNG, in a build that has them (with the fonts).
#ifdef TRIVEN_HAVE_PICTURE
TEST(FuzzCorpus, EveryPngSeedKeepsTheInvariants) {
  const auto seeds = corpus("png");
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds)
    EXPECT_EQ(runPngCase(seed.data(), seed.bytes.size()), "") << seed.path;
}
#endif

// The byte format the seeds are written in.
TEST(FuzzCorpus, KeysFromBytesMapAsDocumented) {
  const std::uint8_t bytes[] = {'a', 0xFF, 3, 0x82, 0xA0, 0x85, 0x40, 0xFF};
  std::vector<Key> k = keysFromBytes(bytes, sizeof bytes);
  // 0x85 0x40 is no character in Shift-JIS; a final 0xFF is its own key.
  std::vector<Key> want = {"a", keys::kReturn, SJ("あ"), keys::kUnconvertible, "\xff"};
  EXPECT_EQ(k, want);
}
