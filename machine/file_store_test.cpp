// The journal's file store over a file system in memory: its records go
// into room made ready ahead (a mapping of the file) or, where the file
// system cannot make room or map it, a write(2) each; either way a kill
// keeps them, a power cut keeps what was synced, and the reader finds the
// same records.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "machine/journal.h"
#include "machine/journal_folder.h"
#include "machine/memory_file_system.h"

namespace {

const std::string kFolder = "/state/triven";
const std::string kHeader = journal::header("/races");

// The bytes up to the NULs the file ends in.
std::string recordsOf(const std::string& bytes) {
  return bytes.substr(0, bytes.find_last_not_of('\0') + 1);
}

std::vector<std::string> keysIn(const std::string& bytes) {
  journal::Contents contents;
  EXPECT_EQ(journal::parse(bytes, contents), "");
  std::vector<std::string> keys;
  for (const journal::Record& r : contents.records)
    keys.push_back(std::get<journal::KeyRecord>(r).key);
  return keys;
}

std::string key(const std::string& k) { return journal::format(journal::KeyRecord{k}); }

journal::LockedFile newJournal(MemoryFileSystem& fs) {
  fs.putFolder(kFolder);
  std::string error;
  journal::LockedFile file = journal::createLocked(kFolder, kHeader, error, fs);
  EXPECT_GE(file.fd, 0) << error;
  return file;
}

}  // namespace

TEST(JournalFileStore, RecordsGoIntoRoomMadeReadyOrAWriteEachAndAPowerCutKeepsWhatWasSynced) {
  struct Row {
    const char* what;
    MemoryFileSystem::Fault fault;
    bool room;  // the file ends in room made ready
  } rows[] = {
      {"room allocated and mapped", {}, true},
      {"no allocation on this file system",
       [](const std::string& op, const std::string&) { return op == "allocate" ? EOPNOTSUPP : 0; },
       false},
      {"no mapping on this file system",
       [](const std::string& op, const std::string&) { return op == "map" ? ENODEV : 0; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryFileSystem fs;
    fs.setFault(row.fault);
    const journal::LockedFile file = newJournal(fs);
    {
      auto store = fileStore(file.fd, file.path, fs, false);
      // The room the file grew by is not on disk yet: a cut now leaves the
      // header alone.
      EXPECT_EQ(fs.afterPowerCut()->read(file.path), kHeader);
      ASSERT_TRUE(store->append(key("y")));
      ASSERT_TRUE(store->sync());
      ASSERT_TRUE(store->append(key("n")));
      const std::string written = *fs.read(file.path);
      EXPECT_EQ(recordsOf(written), kHeader + key("y") + key("n"));
      EXPECT_EQ(written.size() > recordsOf(written).size(), row.room);
      // Lost at a power cut: what was not synced, the room made after the
      // sync kept or not.
      EXPECT_EQ(recordsOf(*fs.afterPowerCut()->read(file.path)), kHeader + key("y"));
      EXPECT_EQ(keysIn(*fs.afterPowerCut()->read(file.path)), (std::vector<std::string>{"y"}));
    }
    // A kill: the store let go without a sync keeps every record.
    EXPECT_EQ(keysIn(*fs.read(file.path)), (std::vector<std::string>{"y", "n"}));
  }
}

// A resumed journal: its run's room is used again, and its last record, cut
// in the middle, gives way to the next.
TEST(JournalFileStore, AResumedJournalGoesOnInTheRoomItsRunLeft) {
  MemoryFileSystem fs;
  fs.putFolder(kFolder);
  const std::string path = kFolder + "/run-1-1-1.journal";
  const std::string whole = kHeader + key("y");
  fs.putFile(path, whole + "key 6" + std::string(20000, '\0'), 0600);
  std::string error;
  const journal::LockedFile file = journal::take(path, error, fs);
  ASSERT_GE(file.fd, 0) << error;
  auto store = fileStore(file.fd, file.path, fs, false);
  ASSERT_TRUE(store->cut(whole.size()));
  ASSERT_TRUE(store->append(key("n")));
  const std::string bytes = *fs.read(path);
  EXPECT_EQ(recordsOf(bytes), whole + key("n"));
  EXPECT_GE(bytes.size(), 20000u) << "the room kept";
}

// A full disk: no room can be made, or no more. Every record that went in
// stays; the first that finds no room fails with ENOSPC (the journal is
// then lost, as with a write that fails).
TEST(JournalFileStore, AFullDiskFailsTheFirstRecordWithoutRoomAndKeepsThoseBefore) {
  struct Row {
    const char* what;
    std::int64_t free;  // after the header
  } rows[] = {
      {"full before any room is made: a write each till it is full", 100},
      {"room made once, then no more", 64 * 1024 + 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryFileSystem fs;
    const journal::LockedFile file = newJournal(fs);
    std::int64_t used = 0;
    for (const std::string& name : fs.files())
      used += static_cast<std::int64_t>(fs.read(name)->size());
    fs.setCapacity(used + row.free);
    auto store = fileStore(file.fd, file.path, fs, false);
    std::size_t kept = 0;
    for (; kept < 100'000; ++kept) {
      if (store->dueAtKeyWait()) store->atKeyWait();
      errno = 0;
      if (!store->append(key("y"))) break;
    }
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept * key("y").size(), static_cast<std::size_t>(row.free));
    EXPECT_EQ(keysIn(*fs.read(file.path)).size(), kept);
  }
}

// The keys are synced within about a second: the sync is asked for at the
// key wait after them (off the path from a key to its frame), and made on
// the store's thread.
TEST(JournalFileStore, ARecordIsSyncedSoonAfterTheKeyWaitAfterIt) {
  MemoryFileSystem fs;
  const journal::LockedFile file = newJournal(fs);
  std::atomic<int> syncs{0};
  fs.setFault([&](const std::string& op, const std::string&) {
    if (op == "sync") ++syncs;
    return 0;
  });
  {
    auto store = fileStore(file.fd, file.path, fs, true);
    EXPECT_FALSE(store->dueAtKeyWait());
    ASSERT_TRUE(store->append(key("y")));
    EXPECT_TRUE(store->dueAtKeyWait());
    store->atKeyWait();
    EXPECT_FALSE(store->dueAtKeyWait()) << "one sync asked for";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (syncs == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(syncs, 1);
  }
  EXPECT_EQ(keysIn(*fs.onDisk(file.path)), (std::vector<std::string>{"y"}));
}
