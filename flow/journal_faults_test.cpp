// The journal and the log under faults, over a file system in memory: a
// race lost at a chosen key or a power cut at any instant, then resumed as
// `triven --resume` resumes it. Each fault is a row: the fault, the instant,
// what the user is told, the log's bytes and the journal afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "flow/lost_run_check.h"
#include "flow/run_program.h"
#include "machine/journal.h"
#include "machine/journal_folder.h"
#include "machine/memory_file_system.h"
#include "scripted/scripted_frontend.h"
#include "test_support/race_script.h"

namespace {

const std::string kFolder = "/state/triven";
const std::string kRaces = "/races";
const std::string kLog = "/races/950615RZ.TXT";  // the scripted clock's day

// The keys of a script, one by one.
struct KeyList {
  std::vector<KeyOrWayOut> keys;
  KeyList& type(std::string_view ascii) {
    for (char c : ascii) keys.emplace_back(Key(1, c));
    return *this;
  }
  KeyList& line(std::string_view ascii) {
    type(ascii);
    keys.emplace_back(keys::kReturn);
    return *this;
  }
  KeyList& key(const KeyOrWayOut& k) {
    keys.push_back(k);
    return *this;
  }
};

// A race of 6 runners, corrected once, the log on.
const std::vector<KeyOrWayOut>& raceKeys() {
  static const std::vector<KeyOrWayOut> keys = [] {
    KeyList k;
    scriptRaceUpToEditor(k, 6);
    scriptRaceCorrection(k);
    scriptRaceEnd(k);
    return k.keys;
  }();
  return keys;
}

void play(ScriptedFrontend& f, const std::vector<KeyOrWayOut>& keys, std::size_t from,
          std::size_t to) {
  for (std::size_t i = from; i < to && i < keys.size(); ++i) f.key(keys[i]);
}

// A fresh machine's disk: the folders of the races and of the journals.
void prepare(MemoryFileSystem& fs) {
  fs.putFolder(kRaces);
  fs.putFolder(kFolder);
  fs.changeDirectory(kRaces);
}

// A new run over `fs` taking keys [0, to): lost at its next key wait (as a
// kill leaves it) when the keys end before the race; its journal's path.
std::string playNewRun(MemoryFileSystem& fs, const std::vector<KeyOrWayOut>& keys, std::size_t to,
                       RunEnd* end = nullptr) {
  fs.changeDirectory(kRaces);
  std::string error;
  journal::LockedFile file = journal::createLocked(kFolder, journal::header(kRaces), error, fs);
  EXPECT_GE(file.fd, 0) << error;
  const std::string path = file.path;
  Journal run(fileStore(file.fd, file.path, fs, false), kRaces);
  ScriptedFrontend f;
  play(f, keys, 0, to);
  try {
    const RunEnd e = runProgram(f, &run, {}, fs);
    if (e.programsWay()) run.finish();
    if (end != nullptr) *end = e;
  } catch (const ScriptEnded&) {
  }
  return path;
}

std::string journalIn(const MemoryFileSystem& fs) {
  for (const std::string& name : fs.files())
    if (name.rfind(kFolder + "/", 0) == 0 && name.size() > 8 &&
        name.compare(name.size() - 8, 8, ".journal") == 0)
      return name;
  return {};
}

// What `triven --resume` ends with: the line it says (empty when the race
// ran to its end), whether the journal is left, and the log.
struct Resumed {
  std::string said;
  bool journalLeft = false;
  std::optional<std::string> log;
};

// Resumes the journal in the folder and types the keys the run had not
// taken; `between` runs after the check, before the replay.
Resumed resume(MemoryFileSystem& fs, const std::vector<KeyOrWayOut>& keys,
               const std::function<void()>& between = {}) {
  Resumed out;
  const std::string path = journalIn(fs);
  if (path.empty()) {
    out.said = "no unfinished race to resume";
  } else {
    std::string error;
    journal::LockedFile file = journal::take(path, error, fs);
    std::string bytes;
    std::string why;
    journal::Contents contents;
    if (!journal::readAll(file.fd, bytes, why, fs) ||
        !(why = journal::parse(bytes, contents)).empty() ||
        fs.changeDirectory(contents.directory) != 0 ||
        !(why = checkLostRun(contents, bytes.size(), fs)).empty()) {
      fs.close(file.fd);
      out.said = "cannot resume: " + why;
    } else {
      if (between) between();
      std::size_t taken = 0;
      for (const journal::Record& r : contents.records)
        taken += std::holds_alternative<journal::KeyRecord>(r);
      Journal run(fileStore(file.fd, file.path, fs, false), std::move(contents), bytes.size(),
                  Journal::Mode::Resume);
      ScriptedFrontend f;
      play(f, keys, taken, keys.size());
      const RunEnd end = runProgram(f, &run, {}, fs);
      if (end.refused)
        out.said = "cannot resume: " + end.error;
      else if (end.failed)
        out.said = end.error;
      else if (end.programsWay())
        run.finish();
    }
  }
  out.journalLeft = !journalIn(fs).empty();
  out.log = fs.read(kLog);
  return out;
}

// The log of the race played without a fault.
const std::string& wholeLog() {
  static const std::string log = [] {
    MemoryFileSystem fs;
    prepare(fs);
    RunEnd end;
    playNewRun(fs, raceKeys(), raceKeys().size(), &end);
    EXPECT_FALSE(end.failed) << end.error;
    EXPECT_EQ(end.outcome, RunOutcome::Finished);
    return fs.read(kLog).value_or("");
  }();
  return log;
}

// After the set-up's keys: the opening block and the race line are written.
constexpr std::size_t kAtTheWeights = 20;
constexpr std::size_t kOpening = 44;  // the opening block's bytes

// What the log holds when the race is lost at the weights.
std::string lostLog() { return wholeLog().substr(0, wholeLog().find("\r\n", kOpening) + 2); }

TEST(JournalFaults, EachFaultEndsWithTheLogExactOrARefusalThatKeepsTheJournal) {
  ASSERT_EQ(wholeLog().substr(0, kOpening),
            "\r\n\x83g\x83\x8a\x83\x94\x83"
            "F\x83\x93 Ver. 3.0\r\n1995-06-15 14:03:27\r\n");
  struct Row {
    const char* fault;
    std::size_t lostAt;                              // the key the run was lost before
    std::function<void(MemoryFileSystem&)> before;   // after the loss
    std::function<void(MemoryFileSystem&)> between;  // after the check
    std::string says;
    bool journalLeft;
    std::function<std::string()> log;
    std::function<void(MemoryFileSystem&)> mend;  // then a second --resume runs to the end
    std::string logBefore = "";                   // what the log held before the run
  } rows[] = {
      {"the log made read-only",
       kAtTheWeights,
       [](MemoryFileSystem& fs) { fs.chmod(kLog, 0444); },
       {},
       "cannot resume: 950615RZ.TXT: Permission denied",
       true,
       [&] { return lostLog(); },
       [](MemoryFileSystem& fs) { fs.chmod(kLog, 0644); }},
      {"the disk full while the replay writes what the run did not",
       kAtTheWeights,
       [](MemoryFileSystem& fs) {
         // The lost run's last writes never reached the log.
         fs.putFile(kLog, wholeLog().substr(0, 50));
         std::int64_t used = 0;
         for (const std::string& name : fs.files()) used += fs.read(name)->size();
         fs.setCapacity(used + 20);
       },
       {},
       "cannot resume: 950615RZ.TXT: No space left on device",
       true,
       [&] { return wholeLog().substr(0, 70); },
       [](MemoryFileSystem& fs) { fs.setCapacity(-1); }},
      {"the log cut between the check and the replay",
       kAtTheWeights,
       {},
       [](MemoryFileSystem& fs) { fs.putFile(kLog, "an earl"); },
       "cannot resume: 950615RZ.TXT is shorter than the run left it",
       true,
       [] { return std::string("an earl"); },
       [&](MemoryFileSystem& fs) { fs.putFile(kLog, "an earlier race\r\n" + lostLog()); },
       "an earlier race\r\n"},
      {"the log the run made, removed (or lost with a power cut)",
       kAtTheWeights,
       [](MemoryFileSystem& fs) { fs.unlink(kLog); },
       {},
       "",
       false,
       [&] { return wholeLog(); },
       {}},
      {"a log that held an earlier race, removed",
       kAtTheWeights,
       [](MemoryFileSystem& fs) { fs.unlink(kLog); },
       {},
       "cannot resume: 950615RZ.TXT was removed since the run",
       true,
       [] { return std::string(); },
       [&](MemoryFileSystem& fs) { fs.putFile(kLog, "an earlier race\r\n" + lostLog()); },
       "an earlier race\r\n"},
      {"a later race logged in the same directory",
       kAtTheWeights,
       [&](MemoryFileSystem& fs) {
         MemoryFileSystem::Fault none;
         const std::string lost = journalIn(fs);
         fs.rename(lost, lost + ".away");
         playNewRun(fs, raceKeys(), raceKeys().size());
         fs.rename(lost + ".away", lost);
       },
       {},
       "",
       false,
       // The lost race's text, the later race whole, then the rest of the
       // lost race after it: nothing in the file changed.
       [&] { return lostLog() + wholeLog() + wholeLog().substr(lostLog().size()); },
       {}},
      {"an edit inside the lost race's text",
       kAtTheWeights,
       [&](MemoryFileSystem& fs) {
         std::string edited = lostLog();
         edited[kOpening + 1] = 'X';
         fs.putFile(kLog, edited);
       },
       {},
       "",
       false,
       [&] {
         std::string edited = lostLog();
         edited[kOpening + 1] = 'X';
         // From the edited write on, the race's text goes on at the end.
         return edited + wholeLog().substr(kOpening);
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    MemoryFileSystem fs;
    prepare(fs);
    if (!row.logBefore.empty()) fs.putFile(kLog, row.logBefore);
    playNewRun(fs, raceKeys(), row.lostAt);
    ASSERT_EQ(fs.read(kLog), row.logBefore + lostLog()) << "lost with the race line written";
    if (row.before) row.before(fs);
    const Resumed r =
        resume(fs, raceKeys(), row.between ? [&] { row.between(fs); } : std::function<void()>());
    EXPECT_EQ(r.said, row.says);
    EXPECT_EQ(r.journalLeft, row.journalLeft);
    EXPECT_EQ(r.log.value_or(""), row.log());
    if (row.mend) {
      row.mend(fs);
      const Resumed again = resume(fs, raceKeys());
      EXPECT_EQ(again.said, "");
      EXPECT_FALSE(again.journalLeft);
      EXPECT_EQ(again.log, row.logBefore + wholeLog()) << "the log exact";
    }
  }
}

}  // namespace

TEST(JournalFaults, AJournalThatCannotBeWrittenGoesAndTheRaceAndItsLogDoNot) {
  MemoryFileSystem fs;
  prepare(fs);
  std::size_t writes = 0;
  // The journal's 41st write fails, and every one after it.
  fs.setFault([&](const std::string& op, const std::string& path) {
    return op == "write" && path.rfind(kFolder, 0) == 0 && ++writes > 40 ? ENOSPC : 0;
  });
  RunEnd end;
  playNewRun(fs, raceKeys(), raceKeys().size(), &end);
  EXPECT_FALSE(end.failed) << end.error;
  EXPECT_EQ(fs.read(kLog), wholeLog());
  EXPECT_EQ(journalIn(fs), "");
}

TEST(JournalFaults, AWriteTheLogRefusesEndsTheRunWithTheSystemsError) {
  MemoryFileSystem fs;
  prepare(fs);
  fs.setFault([&](const std::string& op, const std::string& path) {
    return op == "write" && path == kLog && fs.read(kLog).value_or("").size() >= kOpening ? EIO : 0;
  });
  RunEnd end;
  playNewRun(fs, raceKeys(), raceKeys().size(), &end);
  EXPECT_TRUE(end.failed);
  EXPECT_FALSE(end.refused);
  EXPECT_EQ(end.error, "950615RZ.TXT: Input/output error");
  EXPECT_EQ(fs.read(kLog), wholeLog().substr(0, kOpening)) << "what the log held is kept";
}

// A journal's bytes as its records and the NULs after them (room made ready
// for more), kept apart so that thousands of them stay small.
struct Nulled {
  std::string records;
  std::size_t size = 0;  // with the NULs
  explicit Nulled(const std::string& bytes)
      : records(bytes.substr(0, bytes.find_last_not_of('\0') + 1)), size(bytes.size()) {}
  Nulled(std::string r, std::size_t s) : records(std::move(r)), size(std::max(s, records.size())) {}
  char at(std::size_t i) const { return i < records.size() ? records[i] : '\0'; }
  std::string bytes() const { return records + std::string(size - records.size(), '\0'); }
  bool operator<(const Nulled& o) const {
    return std::tie(records, size) < std::tie(o.records, o.size);
  }
};

// A power cut at every instant of a race (every change its run makes to the
// disk), with whatever part of the journal's unsynced bytes survives (every
// byte of it, the room it grew by kept or lost) and the log whole (its
// unsynced bytes kept) or cut (lost), or absent where its name is not on
// disk yet: the resumed log is exact, or the resume refuses and keeps the
// journal.
TEST(JournalFaults, APowerCutAtAnyInstantResumesTheLogExactlyOrRefusesAndKeepsTheJournal) {
  struct Instant {
    std::optional<Nulled> journal;  // as written
    std::optional<Nulled> journalOnDisk;
    std::optional<std::string> log;
    std::optional<std::string> logOnDisk;
  };
  std::vector<Instant> instants;
  MemoryFileSystem fs;
  prepare(fs);
  std::string path;  // the run's journal, also once removed
  fs.setAfterChange([&] {
    if (!journalIn(fs).empty()) path = journalIn(fs);
    Instant at;
    if (!path.empty()) {
      if (auto synced = fs.onDisk(path)) at.journalOnDisk = Nulled(*synced);
      if (auto written = fs.read(path)) at.journal = Nulled(*written);
      if (!at.journal) at.journal = at.journalOnDisk;
    }
    at.log = fs.read(kLog);
    at.logOnDisk = fs.onDisk(kLog);
    instants.push_back(std::move(at));
  });
  playNewRun(fs, raceKeys(), raceKeys().size());
  fs.setAfterChange({});
  ASSERT_GT(instants.size(), 100u);

  std::set<std::pair<std::optional<Nulled>, std::optional<std::string>>> states;
  for (const Instant& at : instants) {
    std::vector<std::optional<Nulled>> journals;
    if (at.journalOnDisk) {
      // The bytes written reach the disk up to any one of them, the rest
      // as synced; or all of them, with the room the file grew by.
      const Nulled& synced = *at.journalOnDisk;
      const Nulled& written = at.journal ? *at.journal : synced;
      std::size_t first = 0;
      while (first < written.records.size() && written.at(first) == synced.at(first)) ++first;
      for (std::size_t n = first; n <= written.records.size(); ++n)
        journals.push_back(Nulled(written.records.substr(0, n) +
                                      (n < synced.records.size() ? synced.records.substr(n) : ""),
                                  synced.size));
      journals.push_back(written);
    } else {
      journals.push_back(std::nullopt);
    }
    // The log's unsynced bytes kept or lost; absent while its name is not
    // on disk.
    std::vector<std::optional<std::string>> logs = {at.log, at.logOnDisk};
    for (const auto& j : journals)
      for (const auto& l : logs) states.insert({j, l});
  }
  std::size_t exact = 0, refused = 0, nothing = 0;
  std::map<std::string, std::size_t> reasons;
  const std::string journal = kFolder + "/run-1-1-1.journal";
  for (const auto& [j, l] : states) {
    MemoryFileSystem cut;
    prepare(cut);
    if (j) cut.putFile(journal, j->bytes(), 0600);
    if (l) cut.putFile(kLog, *l);
    const Resumed r = resume(cut, raceKeys());
    if (r.said.rfind("cannot resume", 0) == 0) {
      ++refused;
      ++reasons[r.said];
      EXPECT_TRUE(r.journalLeft) << r.said;
      EXPECT_EQ(r.log, l) << "a refusal writes nothing";
    } else if (!j || r.said == "no unfinished race to resume") {
      ++nothing;
      // Without a journal the race is not there to resume; the disk had
      // none only before the run's first record.
      EXPECT_TRUE(!l || l->empty() || *l == wholeLog()) << "a log without its journal";
    } else {
      EXPECT_EQ(r.said, "");
      if (r.log == wholeLog())
        ++exact;
      else
        ADD_FAILURE() << "journal of " << j->records.size() << " bytes, log of "
                      << (l ? std::to_string(l->size()) : "none") << ": resumed log of "
                      << r.log.value_or("").size() << " bytes for " << wholeLog().size();
    }
  }
  std::printf("power cuts: %zu instants, %zu states: %zu exact, %zu refused, %zu no journal\n",
              instants.size(), states.size(), exact, refused, nothing);
  for (const auto& [why, n] : reasons) std::printf("  %zu: %s\n", n, why.c_str());
  EXPECT_EQ(exact + refused + nothing, states.size());
}

// A paste of 2.5 MB at the first question: a journal of 17.5 MB, every key
// one record, read and resumed as any other.
TEST(JournalFaults, AFloodPastedAtTheFirstQuestionIsReadAndResumed) {
  MemoryFileSystem fs;
  prepare(fs);
  std::string bytes = journal::header(kRaces);
  const std::size_t pasted = 2'500'000;
  bytes.reserve(bytes.size() + pasted * 7);
  for (std::size_t i = 0; i < pasted; ++i) bytes += "key 61\n";  // refused: the question again
  ASSERT_GT(bytes.size(), 17'000'000u);
  fs.putFile(kFolder + "/run-1-1-1.journal", bytes, 0600);
  std::vector<KeyOrWayOut> keys(pasted, KeyOrWayOut(Key("a")));
  keys.insert(keys.end(), raceKeys().begin(), raceKeys().end());
  const Resumed r = resume(fs, keys);
  EXPECT_EQ(r.said, "");
  EXPECT_FALSE(r.journalLeft);
  EXPECT_EQ(r.log, wholeLog());
}
