/*
 * Checks the in-memory file system as it loses power and as it refuses work. The first test syncs
 * a file's data and its folder in each combination, cuts the power and compares what is left. The
 * second takes one file system through a full disk, an injected error, permissions, locks and a
 * listing, so its later steps rely on files left by earlier ones.
 */
#include "machine/memory_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

int create(MemoryFileSystem& fs, const std::string& path) {
  return fs.open(path, O_RDWR | O_CREAT | O_APPEND, 0600);
}

}  // namespace

TEST(MemoryFileSystem, APowerCutKeepsWhatWasSyncedAndNamedOnDiskOnly) {
  struct Case {
    const char* what;
    bool syncData;
    bool syncFolder;
    std::optional<std::string> after;
  } cases[] = {
      {"neither synced: the new file is gone", false, false, std::nullopt},
      {"data synced, name not: gone", true, false, std::nullopt},
      {"name synced, data not: empty", false, true, ""},
      {"both: whole", true, true, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.putFolder("/d");
    const int fd = create(fs, "/d/f");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(writeAll(fs, fd, "abc"), 0);
    if (c.syncData) fs.sync(fd);
    if (c.syncFolder) fs.syncFolder("/d");
    ASSERT_EQ(writeAll(fs, fd, "def"), 0) << "written after the syncs: always lost";
    EXPECT_EQ(fs.read("/d/f"), "abcdef");
    // onDisk() has to foretell what read() gives after the cut, so both are held against the same
    // value. With only the folder synced that is an empty string, not nullopt: the name survives,
    // its data does not.
    EXPECT_EQ(fs.onDisk("/d/f"), c.after);
    fs.powerCut();
    EXPECT_EQ(fs.read("/d/f"), c.after);
    EXPECT_LT(fs.write(fd, "x", 1), 0) << "descriptors are gone";
  }
  // A rename is undone by a power cut until its folder is synced.
  MemoryFileSystem fs;
  fs.putFile("/d/old", "text");
  fs.rename("/d/old", "/d/new");
  fs.powerCut();
  EXPECT_TRUE(fs.exists("/d/old"));
  EXPECT_FALSE(fs.exists("/d/new"));
  fs.rename("/d/old", "/d/new");
  fs.syncFolder("/d");
  fs.powerCut();
  EXPECT_EQ(fs.read("/d/new"), "text");
  EXPECT_FALSE(fs.exists("/d/old"));
}

TEST(MemoryFileSystem, FillsUpFailsOnCommandAndKeepsPermissionsAndLocks) {
  MemoryFileSystem fs;
  fs.putFile("/d/old", "12345");
  // /d/old takes 5 of the 8 bytes, which leaves 3 for the six-byte write below.
  fs.setCapacity(8);
  const int fd = create(fs, "/d/f");
  EXPECT_EQ(fs.write(fd, "abcdef", 6), 3) << "cut short at the capacity";
  EXPECT_EQ(fs.write(fd, "d", 1), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(writeAll(fs, fd, "x"), ENOSPC);
  EXPECT_EQ(fs.read("/d/f"), "abc");
  fs.setCapacity(-1);

  fs.setFault([](const std::string& operation, const std::string& path) {
    return operation == "rename" && path == "/d/f" ? EIO : 0;
  });
  EXPECT_EQ(fs.rename("/d/f", "/d/g"), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(fs.rename("/d/old", "/d/older"), 0);
  fs.setFault({});

  fs.chmod("/d/older", 0444);
  EXPECT_EQ(fs.open("/d/older", O_RDWR), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_GE(fs.open("/d/older", O_RDONLY), 0);

  // Two descriptors on one file: the lock belongs to the open file, so they conflict even within
  // one program.
  const int second = fs.open("/d/f", O_RDWR);
  EXPECT_EQ(fs.lock(fd), 0);
  EXPECT_EQ(fs.lock(second), -1);
  fs.close(fd);
  EXPECT_EQ(fs.lock(second), 0) << "released at close";

  std::vector<std::string> names;
  ASSERT_EQ(fs.list("/d", names), 0);
  // "f" is still listed because its rename was made to fail.
  EXPECT_EQ(names, (std::vector<std::string>{"f", "older"}));
  // Relative names are in the current directory.
  ASSERT_EQ(fs.changeDirectory("/d"), 0);
  EXPECT_EQ(fs.read("older"), "12345");
}
