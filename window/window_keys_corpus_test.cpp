// The window-keys fuzzer's seed corpus replayed as an ordinary test
// (regenerate with fuzz/make_seeds.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/window_keys_case.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryWindowKeysSeedKeepsTheInvariants) {
  const fs::path dir = fs::path(TRIVEN_SOURCE_DIR) / "fuzz" / "corpus" / "window_keys";
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty string means the seed passed; any other result is printed together with the seed's
    // path.
    EXPECT_EQ(runWindowKeysCase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              "")
        << entry.path();
    ++seeds;
  }
  // Without this, an empty corpus directory would pass with nothing replayed.
  EXPECT_GE(seeds, 1);
}

// The byte format the seeds are written in.
TEST(FuzzCorpus, WindowEventsFromBytesAsDocumented) {
  // The key code is four bytes, low byte first, then two for the modifiers (0x40, 0 is KMOD_LCTRL)
  // and one for the repeat. A text gives its length before its bytes.
  const std::uint8_t bytes[] = {'k', 0x0D, 0, 0, 0, 0x40, 0, 1, 't', 2, 'h', 'i', 'q', 0x07, 't'};
  const std::vector<SDL_Event> e = eventsFromBytes(bytes, sizeof bytes);
  // ASSERT, as the lines below index up to e[4].
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].type, SDL_KEYDOWN);
  EXPECT_EQ(e[0].key.keysym.sym, SDLK_RETURN);
  EXPECT_EQ(e[0].key.keysym.mod, KMOD_LCTRL);
  EXPECT_EQ(e[0].key.repeat, 1);
  EXPECT_EQ(e[1].type, SDL_TEXTINPUT);
  EXPECT_STREQ(e[1].text.text, "hi");
  EXPECT_EQ(e[2].type, SDL_QUIT);
  EXPECT_EQ(e[3].type, 0x307u);
  // Cut short: an empty text.
  EXPECT_EQ(e[4].type, SDL_TEXTINPUT);
  EXPECT_STREQ(e[4].text.text, "");
}
