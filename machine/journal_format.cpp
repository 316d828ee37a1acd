/*
 * Turns a journal's records into lines of text and back. header and format write; parse checks the
 * two header lines and hands each later line to parseRecord, which takes a value in one spelling
 * only and refuses the rest. Both directions share kWayNames, so a way out is written and read
 * under the same word. No file is touched and no state is kept between calls.
 */
#include "machine/journal_format.h"

#include <charconv>
#include <utility>

namespace journal {

namespace {

// Must cover kUnconvertible, 14 bytes with its NUL: format would write a longer key, but
// parseRecord would refuse it on reading.
constexpr std::size_t kLongestKey = 16;
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kLongestDirectory = 4096;

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  // Goes through unsigned char, since plain char may be signed and a byte such as 0x82 would then
  // index before the table.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Lower-case hexadecimal only, so that every value has one form.
bool unhex(std::string_view text, std::string& out) {
  // Also keeps text[i + 1] inside the text below. An empty text passes and gives no bytes, so
  // refusing that is left to the callers.
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = hexDigit(text[i]);
    int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    // "6e" gives 6 * 16 + 14 = 110, the letter n.
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// The ways out as a journal names them.
constexpr std::pair<WayOut, std::string_view> kWayNames[] = {
    {WayOut::Break, "break"},
    {WayOut::HangUp, "hangup"},
    {WayOut::EndRequested, "end"},
};

// A whole number of exactly `width` digits.
bool digits(std::string_view text, std::size_t at, std::size_t width, int& out) {
  if (at + width > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

bool parseTime(std::string_view text, DateTime& t) {
  // yyyy-mm-dd hh:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return false;
  // isDate comes last, as it needs all six fields. A refused text may leave t partly filled;
  // parseRecord then drops it.
  return digits(text, 0, 4, t.year) && digits(text, 5, 2, t.month) && digits(text, 8, 2, t.day) &&
         digits(text, 11, 2, t.hour) && digits(text, 14, 2, t.minute) &&
         digits(text, 17, 2, t.second) && isDate(t);
}

// Holds a log's name to one entry of the run's directory: a slash or ".." could lead out of it,
// and a NUL would end the name early as a C string.
bool isLogName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\0') return false;
  return true;
}

// A length in one form only: decimal digits, no sign, no leading zero.
bool parseLength(std::string_view number, std::int64_t& length) {
  // from_chars takes a minus sign, so "-0" would pass as 0 without the test of the first
  // character. "007" falls to the leading zero test, and a number too large for 64 bits to the
  // error code.
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), length);
  return error == std::errc{} && end == number.data() + number.size() && length >= 0 &&
         !number.empty() && number[0] >= '0' && number[0] <= '9' &&
         (number.size() == 1 || number[0] != '0');
}

// One record line (without its line feed); false when it is none.
bool parseRecord(std::string_view line, Record& out) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view kind = line.substr(0, blank);
  // Kept exactly as it stands: in "key 6e " the trailing blank makes this three characters, which
  // unhex refuses.
  const std::string_view rest = line.substr(blank + 1);
  std::string bytes;
  if (kind == "key") {
    // Well-formed hexadecimal is not enough: a NUL followed by "break" decodes, but is refused
    // because a way out has its own record.
    if (!unhex(rest, bytes) || bytes.size() > kLongestKey || !isTypableKey(bytes)) return false;
    out = KeyRecord{bytes};
    return true;
  }
  if (kind == "clock") {
    DateTime t;
    if (!parseTime(rest, t)) return false;
    out = ClockRecord{t};
    return true;
  }
  if (kind == "log") {
    const std::size_t second = rest.find(' ');
    std::int64_t length = 0;
    // The first blank ends the name, since hexadecimal holds none; a second one falls into the
    // length and is refused there.
    if (second == std::string_view::npos || !unhex(rest.substr(0, second), bytes) ||
        !isLogName(bytes) || !parseLength(rest.substr(second + 1), length))
      return false;
    out = LogRecord{bytes, length};
    return true;
  }
  if (kind == "wrote") {
    std::int64_t length = 0;
    if (!parseLength(rest, length)) return false;
    out = WroteRecord{length};
    return true;
  }
  if (kind == "moved") {
    const std::size_t second = rest.find(' ');
    MovedRecord moved;
    // Writes are counted from 1, so number 0 is refused, while position 0 is a valid place in the
    // log.
    if (second == std::string_view::npos || !parseLength(rest.substr(0, second), moved.number) ||
        moved.number == 0 || !parseLength(rest.substr(second + 1), moved.at))
      return false;
    out = moved;
    return true;
  }
  if (kind == "out") {
    for (const auto& [way, name] : kWayNames)
      if (rest == name) {
        out = WayOutRecord{way};
        return true;
      }
  }
  return false;
}

}  // namespace

bool isDate(const DateTime& t) {
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table is read: a month outside 1 to 12 would index beyond it.
  if (t.year < 1000 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 has one.
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.day > days[t.month - 1] || (t.month == 2 && t.day == 29 && !leap)) return false;
  // Second 60 is let through for a leap second.
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 60;
}

bool isTypableKey(std::string_view key) {
  if (keys::isPrintable(key)) return true;
  for (const Key* k : {&keys::kReturn, &keys::kEscape, &keys::kBackspace, &keys::kDelete,
                       &keys::kOther, &keys::kEraseLine, &keys::kEraseWord, &keys::kUnconvertible})
    if (key == *k) return true;
  return false;
}

std::string header(std::string_view directory, int version) {
  return std::string(version == 1 ? kJournalVersion1Line : kJournalVersionLine) + "\ndir " +
         hex(directory) + "\n";
}

std::string format(const Record& record) {
  struct {
    std::string operator()(const KeyRecord& r) const { return "key " + hex(r.key) + "\n"; }
    std::string operator()(const ClockRecord& r) const {
      return "clock " + r.time.dateText() + " " + r.time.timeText() + "\n";
    }
    std::string operator()(const LogRecord& r) const {
      return "log " + hex(r.name) + " " + std::to_string(r.length) + "\n";
    }
    std::string operator()(const WroteRecord& r) const {
      return "wrote " + std::to_string(r.length) + "\n";
    }
    std::string operator()(const WayOutRecord& r) const {
      for (const auto& [way, name] : kWayNames)
        if (way == r.way) return "out " + std::string(name) + "\n";
      // parseRecord refuses this line, so a new WayOut needs its row in kWayNames before a journal
      // holding it can be read.
      return "out ?\n";
    }
    std::string operator()(const MovedRecord& r) const {
      return "moved " + std::to_string(r.number) + " " + std::to_string(r.at) + "\n";
    }
  } visit;
  // A new alternative of Record does not compile without its overload above; parseRecord gives no
  // such reminder and must be extended by hand.
  return std::visit(visit, record);
}

// For bytes that are all NUL, find_last_not_of gives npos, and npos + 1 wraps to 0, leaving
// nothing to read. Callers must go by the returned text: after a bad record, out still holds the
// records before it.
std::string parse(std::string_view bytes, Contents& out) {
  out = Contents{};
  // Room made ready for records that never came: no records.
  bytes = bytes.substr(0, bytes.find_last_not_of('\0') + 1);
  std::size_t at = 0;
  // The next whole line, without its line feed; false at a cut one.
  auto nextLine = [&](std::string_view& line) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string_view line;
  if (!nextLine(line)) return "it is empty or cut before its first record";
  if (line != kJournalVersionLine && line != kJournalVersion1Line) {
    if (line.rfind("triven journal ", 0) == 0) return "it was written by another version of triven";
    return "it is not a journal of triven";
  }
  const int version = line == kJournalVersion1Line ? 1 : 2;
  if (!nextLine(line)) return "it is cut before its first record";
  std::string directory;
  if (line.rfind("dir ", 0) != 0 || !unhex(line.substr(4), directory) || directory.empty() ||
      directory[0] != '/' || directory.size() > kLongestDirectory ||
      directory.find('\0') != std::string::npos)
    return "its second line names no directory";
  out.version = version;
  out.directory = directory;
  // The header counts as whole by itself, so a journal cut in its first record is read without
  // error and has no records.
  out.wholeBytes = at;
  while (nextLine(line)) {
    Record record;
    // A whole line that is no record refuses the journal, unlike a cut last line, which just ends
    // the loop.
    if (!parseRecord(line, record) || (version == 1 && std::holds_alternative<MovedRecord>(record)))
      return "its record " + std::to_string(out.records.size() + 1) + " is not one triven writes";
    out.records.push_back(std::move(record));
    // With a header of 36 bytes, "key 6e" and its line feed bring this to 43.
    out.wholeBytes = at;
  }
  return {};
}

}  // namespace journal
