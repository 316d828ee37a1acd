// The store that tells of a journal lost: every call reaches the file's
// store, and the first failure alone is told, with the file and the error.
#include "app/reporting_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "machine/journal_folder.h"

namespace {

// Notes each call; fails them once `failing` is set (errno ENOSPC).
class NotedStore : public JournalStore {
 public:
  explicit NotedStore(std::vector<std::string>& calls) : calls_(calls) {}
  bool append(const std::string& bytes) override { return noted("append " + bytes); }
  bool cut(std::size_t length) override { return noted("cut " + std::to_string(length)); }
  bool restart(const std::string& header) override { return noted("restart " + header); }
  void remove() override { noted("remove"); }
  bool sync() override { return noted("sync"); }
  void syncSoon() override { noted("syncSoon"); }
  bool dueAtKeyWait() override { return noted("dueAtKeyWait"); }
  void atKeyWait() override { noted("atKeyWait"); }
  bool failing = false;

 private:
  bool noted(const std::string& call) {
    calls_.push_back(call);
    errno = ENOSPC;
    return !failing;
  }
  std::vector<std::string>& calls_;
};

TEST(ReportingStore, EveryCallReachesTheFilesStoreAndTheFirstFailureIsToldOnce) {
  std::vector<std::string> calls;
  auto inner = std::make_unique<NotedStore>(calls);
  NotedStore& file = *inner;
  auto loss = std::make_shared<JournalLoss>();
  std::vector<std::string> shown;
  loss->show = [&](const std::string& note) { shown.push_back(note); };
  ReportingStore store(std::move(inner), "/state/triven/run-1-2-3.journal", loss);

  EXPECT_TRUE(store.append("key 6e\n"));
  EXPECT_TRUE(store.sync());
  store.syncSoon();
  EXPECT_TRUE(store.dueAtKeyWait());
  store.atKeyWait();
  EXPECT_TRUE(store.cut(40));
  EXPECT_TRUE(store.restart("h"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(loss->why, "");

  file.failing = true;
  EXPECT_FALSE(store.sync());
  EXPECT_FALSE(store.append("key 6e\n"));
  store.remove();
  EXPECT_EQ(calls, (std::vector<std::string>{"append key 6e\n", "sync", "syncSoon", "dueAtKeyWait",
                                             "atKeyWait", "cut 40", "restart h", "sync",
                                             "append key 6e\n", "remove"}));
  const std::string why = "/state/triven/run-1-2-3.journal: No space left on device";
  EXPECT_EQ(loss->why, why);
  EXPECT_EQ(shown, (std::vector<std::string>{"triven: no journal is kept (" + why +
                                             "): a lost race cannot be resumed"}));
}

}  // namespace

// A journal cut short by another program under a running run (its mapping
// then faults with SIGBUS): the run goes on, and the user is told once that
// no journal is kept, as for a full disk.
TEST(JournalCutShort, TheRunGoesOnWithoutItsJournalAndTheUserIsToldOnce) {
  std::string folder = (std::filesystem::temp_directory_path() / "triven-cut-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  std::string error;
  journal::LockedFile file = journal::createLocked(folder, journal::header("/races"), error);
  ASSERT_GE(file.fd, 0) << error;
  const std::string path = file.path;
  auto loss = std::make_shared<JournalLoss>();
  std::vector<std::string> shown;
  loss->show = [&](const std::string& note) { shown.push_back(note); };
  Journal run(
      std::make_unique<ReportingStore>(fileStore(file.fd, path, systemFiles(), false), path, loss),
      "/races");
  run.recordKey(KeyOrWayOut(Key("y")));
  // The record is in the file at once, before any sync: a kill keeps it.
  std::string bytes;
  ASSERT_TRUE(journal::readAll(file.fd, bytes, error)) << error;
  EXPECT_EQ(bytes.substr(0, bytes.find_last_not_of('\0') + 1),
            journal::header("/races") + "key 79\n");

  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ftruncate(other, 0), 0);
  ::close(other);
  for (const char* k : {"n", "y", "n"}) run.recordKey(KeyOrWayOut(Key(k)));
  run.recordClock({1995, 6, 15, 14, 3, 27});

  const std::string why = path + ": Input/output error";
  EXPECT_EQ(loss->why, why);
  EXPECT_EQ(shown, (std::vector<std::string>{"triven: " + notKeptNote(why)}));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the journal lost goes";
  std::filesystem::remove_all(folder);
}
