/*
 * Checks the file names, the search for a free name and the clean-up after a failed save, against
 * real files in a work directory. The failing cases run in a forked child, because they change
 * process-wide limits and rights that the later tests must not inherit. The child sends its
 * message back through a pipe, and the parent then looks at the directory itself.
 */
#include "picture/screenshot.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "picture/png.h"
#include "test_support/png_decode_fixture.h"
#include "test_support/work_directory.h"

namespace {

const DateTime kWhen{1995, 6, 5, 9, 3, 7};

Picture samplePicture() {
  Picture picture;
  // Runs of 1000 pixels do not line up with the 640-pixel rows: row 1 has 360 pixels of colour 0,
  // then 280 of colour 1.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<std::uint8_t>(i / 1000 % 16);
  return picture;
}

std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(Screenshot, NamesCarryTheLocalTimeAndANumberFromTheSecondOn) {
  EXPECT_EQ(screenshotName(kWhen), "triven-19950605-090307.png");
  EXPECT_EQ(screenshotName(kWhen, 2), "triven-19950605-090307-2.png");
  EXPECT_EQ(screenshotName(kWhen, 12), "triven-19950605-090307-12.png");
  EXPECT_EQ(screenshotName(DateTime{2026, 12, 31, 23, 59, 59}), "triven-20261231-235959.png");
}

TEST(Screenshot, SavesTheNextFreeNameAndOverwritesNothing) {
  WorkDirectory dir;
  // A file already there under the second name keeps its bytes.
  { std::ofstream(dir.path() / "triven-19950605-090307-2.png") << "not ours"; }
  const Picture picture = samplePicture();
  std::vector<std::string> names;
  // The first save takes the plain name; the second finds that and the planted "-2" taken and gets
  // "-3"; the third gets "-4".
  for (int i = 0; i < 3; ++i) {
    const ScreenshotResult r = saveScreenshot(picture, kWhen);  // the current directory
    EXPECT_TRUE(r.saved) << r.error;
    EXPECT_EQ(r.error, "");
    names.push_back(r.name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"triven-19950605-090307.png", "triven-19950605-090307-3.png",
                                      "triven-19950605-090307-4.png"}));
  EXPECT_EQ(dir.read("triven-19950605-090307-2.png"), "not ours");
  for (const std::string& name : names) {
    const std::string bytes = dir.read(name);
    EXPECT_EQ(bytes, encodePng(picture));
    EXPECT_TRUE(decodePng(bytes).picture == picture);
  }
  // The fourth save names the same directory by its path, so it continues at "-5"; the message
  // shows the bare file name, without the directory.
  EXPECT_EQ(screenshotMessage(saveScreenshot(picture, kWhen, dir.path().string())),
            "triven: screenshot triven-19950605-090307-5.png saved");
}

// Runs the save in a child process (which may lower its rights or its file
// size limit) and hands back its message.
std::string messageFromChild(const std::function<void()>& prepare, const std::string& directory) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    prepare();
    const std::string message =
        screenshotMessage(saveScreenshot(samplePicture(), kWhen, directory));
    (void)!write(pipeFds[1], message.data(), message.size());
    // Leaves without running exit handlers or flushing stdio buffers, which the child copied from
    // the test process.
    _exit(0);
  }
  // The parent must drop its own write end, or the read loop below would never see the end of the
  // pipe.
  close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  // Reaps the child. Its status is not needed: a child that stops early sends no text, and an
  // empty message matches none of the expected ones.
  waitpid(child, &status, 0);
  return message;
}

TEST(Screenshot, AFailedWriteSaysWhyAndLeavesNoFile) {
  WorkDirectory dir;
  const std::filesystem::path shots = dir.path() / "shots";
  std::filesystem::create_directory(shots);
  { std::ofstream(shots / "triven-19950605-090307.png") << "kept"; }
  // Holds the planted file too, so comparing the sets shows a leftover file as well as a lost one.
  const std::set<std::string> before = filesIn(shots);

  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string directory;
    std::string message;
  };
  const Case cases[] = {
      {"no such directory", [] {}, (dir.path() / "none").string(),
       "triven: screenshot not saved: No such file or directory"},
      // A full disk, as far as this process can write.
      {"file size limit",
       [] {
         // By default this signal ends the process; ignored, it lets the write fail with EFBIG,
         // which gives the expected text.
         signal(SIGXFSZ, SIG_IGN);
         // 100 bytes is less than the PNG needs, so the file is created under "-2" but cannot be
         // completed, and the save has to remove it.
         const rlimit limit{100, 100};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       shots.string(), "triven: screenshot not saved: File too large"},
      // Read-only for this process; root, who may write anywhere, gives up
      // its rights first. (Only here: a user other than root would be
      // refused the other cases' files for it before their own fault.)
      {"read-only directory",
       [&] {
         // The mode belongs to the directory and outlasts the child, so this case comes last. 0555
         // still lets the parent list the files.
         if (chmod(shots.c_str(), 0555) != 0) _exit(1);
         if (geteuid() == 0 && setuid(65534) != 0) _exit(1);
       },
       shots.string(), "triven: screenshot not saved: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(messageFromChild(c.prepare, c.directory), c.message);
    EXPECT_EQ(filesIn(shots), before);
  }
  // Gives the owner write permission back, without which an ordinary user could not delete the
  // directory's entries.
  chmod(shots.c_str(), 0755);
  EXPECT_EQ(dir.read("shots/triven-19950605-090307.png"), "kept");
}

}  // namespace
