// A run's journal as bytes: the records and how they are written and read.
// One record a line; the format is written down in the journal folder's
// README (docs/journal.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/clock.h"
#include "machine/key.h"

// The first line of every journal this version writes; the journals of the
// version before (without `moved` records) are read too.
inline constexpr std::string_view kJournalVersionLine = "triven journal 2";
inline constexpr std::string_view kJournalVersion1Line = "triven journal 1";

namespace journal {

// A key the program took (typed characters of a line one by one).
struct KeyRecord {
  Key key;
};
// A clock reading the program took.
struct ClockRecord {
  DateTime time;
};
// A log opened: its name as the program gave it, and its length once opened
// (after the end-of-file mark was cut), so that a resume knows where the
// run's own text starts.
struct LogRecord {
  std::string name;
  std::int64_t length = 0;
};
// A write to the open log, and the log's length after it.
struct WroteRecord {
  std::int64_t length = 0;
};
// A way out the front-end reported.
struct WayOutRecord {
  WayOut way = WayOut::Break;
};
// The open log's write `number` (1 for the first after its opening) and
// those after it went on at `at`, since the log held other text where the
// run's text was to go: written before the log changes, and read by a
// replay for every record of those writes written before it.
struct MovedRecord {
  std::int64_t number = 0;
  std::int64_t at = 0;
};
using Record =
    std::variant<KeyRecord, ClockRecord, LogRecord, WroteRecord, WayOutRecord, MovedRecord>;

struct Contents {
  int version = 2;
  std::string directory;  // where the run ran (its logs lie there)
  std::vector<Record> records;
  // The bytes up to the end of the last whole record; a cut last record
  // (killed in the middle of its write) lies beyond.
  std::size_t wholeBytes = 0;
};

// The journal's header: the version line (of this version, or of 1) and
// the run's directory.
std::string header(std::string_view directory, int version = 2);
std::string format(const Record& record);

// Reads a journal. Returns an empty text and fills `out` when it is whole, or
// whole but for its last record; otherwise one line saying what is wrong.
std::string parse(std::string_view bytes, Contents& out);

// True for the keys a front-end can hand the program.
bool isTypableKey(std::string_view key);
// True for a real date and time.
bool isDate(const DateTime& t);

}  // namespace journal
