#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/journal_case.h"
#include "machine/journal_format.h"

namespace {

const std::string kHeader = "triven journal 2\ndir 2f72616365730a\n";  // "/races\n"
// The version before: the journals already on users' disks.
const std::string kVersion1Header = "triven journal 1\ndir 2f72616365730a\n";

}  // namespace

TEST(JournalFormat, EveryRecordWritesAndReadsBack) {
  const std::vector<journal::Record> records = {
      journal::KeyRecord{"y"},
      journal::KeyRecord{"\x82\xa0"},  // あ
      journal::KeyRecord{keys::kReturn},
      journal::KeyRecord{keys::kOther},
      journal::ClockRecord{{2000, 2, 29, 23, 59, 60}},
      journal::LogRecord{"001231RZ.TXT", 1234},
      journal::WroteRecord{1300},
      journal::WayOutRecord{WayOut::HangUp},
      journal::WayOutRecord{WayOut::EndRequested},
      journal::MovedRecord{3, 1400},
  };
  std::string bytes = journal::header("/races\n");
  EXPECT_EQ(bytes, kHeader);
  for (const auto& r : records) bytes += journal::format(r);
  journal::Contents read;
  ASSERT_EQ(journal::parse(bytes, read), "");
  EXPECT_EQ(read.directory, "/races\n");
  EXPECT_EQ(read.wholeBytes, bytes.size());
  ASSERT_EQ(read.records.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(journal::format(read.records[i]), journal::format(records[i])) << i;

  // Cut in the middle of its last record: read up to the one before, also
  // with the room made ready after it (NULs) kept.
  for (std::size_t cut = 1; cut < journal::format(records.back()).size(); ++cut) {
    for (const std::size_t room : {0, 1, 70000}) {
      const std::string shorter = bytes.substr(0, bytes.size() - cut) + std::string(room, '\0');
      ASSERT_EQ(journal::parse(shorter, read), "");
      EXPECT_EQ(read.records.size(), records.size() - 1);
      EXPECT_EQ(read.wholeBytes, bytes.size() - journal::format(records.back()).size());
    }
  }
  // Whole, then room: every record, and no more.
  ASSERT_EQ(journal::parse(bytes + std::string(4096, '\0'), read), "");
  EXPECT_EQ(read.records.size(), records.size());
  EXPECT_EQ(read.wholeBytes, bytes.size());
  // A NUL before a record's line feed is no record, room or not.
  EXPECT_EQ(journal::parse(bytes + std::string("key 6e\0\n", 8), read),
            "its record 11 is not one triven writes");
}

// The bytes of journals already on disk (version 1): each way out a named
// record, a key without a character its key text in hexadecimal. They read
// as the ways out and keys they stand for, and write back as they were.
TEST(JournalFormat, JournalsAlreadyOnDiskReadAndWriteTheSame) {
  const std::string lines =
      "key 6e\n"
      "key 006f74686572\n"  // a key without a character
      "out break\n"
      "out hangup\n"
      "out end\n";
  journal::Contents read;
  ASSERT_EQ(journal::parse(kVersion1Header + lines, read), "");
  EXPECT_EQ(read.version, 1);
  ASSERT_EQ(read.records.size(), 5u);
  EXPECT_EQ(std::get<journal::KeyRecord>(read.records[0]).key, "n");
  EXPECT_EQ(std::get<journal::KeyRecord>(read.records[1]).key, keys::kOther);
  EXPECT_EQ(std::get<journal::WayOutRecord>(read.records[2]).way, WayOut::Break);
  EXPECT_EQ(std::get<journal::WayOutRecord>(read.records[3]).way, WayOut::HangUp);
  EXPECT_EQ(std::get<journal::WayOutRecord>(read.records[4]).way, WayOut::EndRequested);
  std::string written;
  for (const auto& r : read.records) written += journal::format(r);
  EXPECT_EQ(written, lines);
  // A move is of this version only.
  EXPECT_EQ(journal::parse(kVersion1Header + "moved 1 0\n", read),
            "its record 1 is not one triven writes");
}

TEST(JournalFormat, RecordsOfOneFormOnly) {
  // Each is one line that a reader must not take: other spellings of a
  // record triven writes, keys no front-end types, times that are no dates.
  const char* refused[] = {
      "key 4E",  // upper-case hexadecimal
      "key 6",
      "key ",
      "key 0a",            // a line feed is no key
      "key 00627265616b",  // the break key is a way out, not a key
      "clock 2026-13-01 00:00:00",
      "clock 2026-12-21 24:00:00",
      "clock 1900-02-29 00:00:00",
      "clock 2026-12-21  0:00:00",
      "log 2f6574632f706173737764 0",  // /etc/passwd
      "log 2e2e 0",
      "log 6c6f67 007",
      "log 6c6f67 +7",
      "log 6c6f67 -0",
      "wrote 99999999999999999999",
      "out sigkill",
      "key 6e ",
      "moved 0 5",  // writes are counted from 1
      "moved 1",
      "moved 1 -5",
  };
  for (const char* line : refused) {
    journal::Contents read;
    EXPECT_EQ(journal::parse(kHeader + line + "\n", read), "its record 1 is not one triven writes")
        << line;
  }
}

// The fuzz target's seeds, replayed with every build.
TEST(JournalFormat, EveryFuzzSeedKeepsTheInvariants) {
  const std::filesystem::path dir =
      std::filesystem::path(TRIVEN_SOURCE_DIR) / "fuzz" / "corpus" / "journal";
  std::size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(runJournalCase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 10u);
}
