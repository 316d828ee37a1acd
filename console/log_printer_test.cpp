#include "console/log_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "console/console.h"
#include "scripted/scripted_frontend.h"
#include "test_support/work_directory.h"

namespace {

// Records, each time the display is brought up to date, how much of the log
// was on disk and what row 1 showed.
struct ShowRecorder : ScriptedFrontend {
  std::vector<std::pair<std::uintmax_t, std::string>> shows;
  void show(const TextScreen& screen, const GraphicPlane&) override {
    shows.emplace_back(std::filesystem::file_size("log.txt"), screen.rowText(1));
  }
};

}  // namespace

TEST(LogPrinter, TheScreenIsShownBeforeEachWriteAndTheLinesEndInCrLf) {
  WorkDirectory dir;
  ShowRecorder frontend;
  Machine machine(frontend);
  Console console(machine);
  LogFile file;
  file.open("log.txt");
  LogPrinter log(file, machine);

  console.printText("pick");
  log.printText("pick");
  console.printNumber(3);
  log.printNumber(3);
  log.printLine("");

  EXPECT_EQ(dir.read("log.txt"), "pick 3 \r\n");
  ASSERT_GE(frontend.shows.size(), 3u);
  // Before the first write the screen already showed "pick", and before the
  // number it showed the number.
  EXPECT_EQ(frontend.shows.front().first, 0u);
  EXPECT_EQ(frontend.shows.front().second.substr(0, 4), "pick");
  EXPECT_EQ(frontend.shows[1].first, 4u);
  EXPECT_EQ(frontend.shows[1].second.substr(0, 7), "pick 3 ");
}
