#include "fuzz/program_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "flow/main_flow.h"
#include "fuzz/plain_compare.h"
#include "machine/log_file.h"
#include "machine/sjis.h"
#include "picture/screenshot.h"
#include "race/column_set.h"
#include "race/run.h"
#include "scripted/scripted_frontend.h"
#include "test_support/png_decode_fixture.h"
#include "test_support/text_screen_peer.h"

namespace fs = std::filesystem;

const std::array<KeyOrWayOut, 13> kSpecialKeys = {
    keys::kOther,           keys::kUnconvertible, keys::kEscape,          keys::kReturn,
    WayOut::Break,          keys::kEraseLine,     keys::kEraseWord,       WayOut::HangUp,
    WayOut::EndRequested,   case_keys::kRedraw,   case_keys::kScreenshot, case_keys::kFailLogWrites,
    case_keys::kFailLogOpen};

namespace {

// True when a double-byte pair is a character: it converts to UTF-8 and back.
// Looked up once per pair, as the screen is checked at every key.
bool isCharacter(unsigned char lead, unsigned char trail) {
  static std::array<std::int8_t, 65536> known{};
  std::int8_t& k = known[static_cast<std::size_t>(lead << 8 | trail)];
  if (k == 0) {
    std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
    auto back = sjis::fromUtf8(sjis::toUtf8(pair));
    k = back && *back == pair ? 1 : -1;
  }
  return k == 1;
}

const std::array<bool, 256> kPrintableBytes = [] {
  std::array<bool, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    t[static_cast<std::size_t>(i)] = keys::isPrintable(std::string_view(&c, 1));
  }
  return t;
}();

bool isPrintableByte(unsigned char b) { return kPrintableBytes[b]; }

// What is wrong with cells from..to (0-based) of a row (and in which
// column), or nullptr: each cell a whole printable character.
const char* rowProblem(const Cell* row, int from, int to, int& column) {
  for (int c = from; c <= to; ++c) {
    const Cell& cell = row[c];
    column = c + 1;
    switch (cell.part) {
      case CellPart::Single:
        if (!isPrintableByte(cell.byte)) return "unprintable cell";
        break;
      case CellPart::Lead:
        if (c + 1 == kScreenColumns || row[c + 1].part != CellPart::Trail ||
            !isCharacter(cell.byte, row[c + 1].byte))
          return "broken double-byte character";
        break;
      case CellPart::Trail:
        if (c == 0 || row[c - 1].part != CellPart::Lead) return "stray trail byte";
        break;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<KeyOrWayOut> keysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<KeyOrWayOut> out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (b == 0xFF && i + 1 < size) {
      out.push_back(kSpecialKeys[data[++i] % kSpecialKeys.size()]);
    } else if (b == 0x03) {
      out.push_back(WayOut::Break);
    } else if (b == 0x0C) {
      out.push_back(case_keys::kRedraw);
    } else if (b == 0x15) {
      out.push_back(keys::kEraseLine);
    } else if (b == 0x17) {
      out.push_back(keys::kEraseWord);
    } else if (sjis::isLeadByte(b) && i + 1 < size && sjis::isTrailByte(data[i + 1])) {
      std::string pair{static_cast<char>(b), static_cast<char>(data[i + 1])};
      out.push_back(isCharacter(b, data[i + 1]) ? pair : keys::kUnconvertible);
      ++i;
    } else {
      out.push_back(std::string(1, static_cast<char>(b)));
    }
  }
  return out;
}

namespace {

// Days since 1970-01-01 of a date, and back (the proleptic Gregorian calendar).
long long daysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime dateTimeOf(long long seconds) {
  long long z = seconds / 86400 + 719468;
  const long long secondOfDay = seconds % 86400;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2);
  return DateTime{static_cast<int>(y),
                  static_cast<int>(m),
                  static_cast<int>(d),
                  static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60)};
}

long long secondsOf(const DateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

ProgramInput programInputFromBytes(const std::uint8_t* data, std::size_t size) {
  // Days that end a month or a year, and the days around 29 February.
  static const int kDates[][3] = {{1995, 6, 15},  {1995, 12, 31}, {1996, 2, 28},  {1996, 2, 29},
                                  {1999, 12, 31}, {2000, 2, 28},  {2000, 2, 29},  {2001, 2, 28},
                                  {2024, 2, 29},  {2025, 1, 31},  {2025, 4, 30},  {2025, 6, 30},
                                  {2025, 9, 30},  {2025, 11, 30}, {2026, 12, 31}, {2099, 12, 31}};
  auto byte = [&](std::size_t i) -> int { return i < size ? data[i] : 0; };
  ProgramInput in;
  const auto& date = kDates[byte(0) % std::size(kDates)];
  // Half the times fall in the last hour of the day, the rest anywhere in it.
  const int t = byte(1);
  const int secondOfDay = t < 128 ? 86399 - t * 28 : (t - 128) * 675;
  in.start = DateTime{date[0],         date[1], date[2], secondOfDay / 3600, secondOfDay / 60 % 60,
                      secondOfDay % 60};
  in.secondsPerKey = byte(2);
  if (size > 3) in.keys = keysFromBytes(data + 3, size - 3);
  return in;
}

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isLogName(const std::string& name) {
  return name.size() == 12 && name.compare(6, 6, "RZ.TXT") == 0;
}

// The case's directory: made once per process and emptied between cases.
// In memory (/dev/shm) where there is such a file system: a case opens,
// writes, syncs and removes files, and on a disk that is most of its time.
const fs::path& caseDirectory() {
  static const fs::path dir = [] {
    std::string tmpl = "/tmp/triven-case-XXXXXX";
    if (::access("/dev/shm", W_OK | X_OK) == 0) tmpl = "/dev/shm/triven-case-XXXXXX";
    if (!mkdtemp(tmpl.data())) return fs::path();
    static fs::path made = tmpl;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
    return made;
  }();
  return dir;
}

void emptyDirectory(const fs::path& dir) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry, ignored);
}

// The screen's invariants at each frame (no scroll, the cursor on the
// screen, whole printable characters), looked at only where the screen
// changed since the frame checked last. A class of its own, without virtual
// functions: the sanitizers check a polymorphic object's type (the
// front-end's) at every use of a member.
class ScreenCheck {
 public:
  // A fresh screen follows.
  void restart() {
    version_ = ~std::uint64_t{0};
    checkedOnce_ = false;
  }

  // The first broken invariant of the screen, or an empty text.
  std::string problem(const TextScreen& s) {
    if (s.version() == version_) return {};
    version_ = s.version();
    if (TextScreenPeer::scrolls(s) != 0) return "the screen scrolled";
    if (s.cursorRow() < 1 || s.cursorRow() > kScreenRows || s.cursorColumn() < 1 ||
        s.cursorColumn() > kScreenColumns)
      return "cursor off the screen";
    // Only the rows that changed since the last check are looked at.
    const auto& cells = TextScreenPeer::cells(s);
    for (int r = 1; r <= kScreenRows; ++r) {
      const std::size_t first = static_cast<std::size_t>((r - 1) * kScreenColumns);
      // The cells that changed, and each one's neighbours, whose halves of a
      // character they may have broken.
      int from = 0;
      int to = kScreenColumns - 1;
      if (checkedOnce_) {
        constexpr std::size_t kRowBytes = kScreenColumns * sizeof(Cell);
        if (sameBytes(&cells[first], &checked_[first], kRowBytes)) continue;
        std::size_t firstByte = 0;
        std::size_t lastByte = 0;
        differingBytes(&cells[first], &checked_[first], kRowBytes, firstByte, lastByte);
        from = std::max(0, static_cast<int>(firstByte / sizeof(Cell)) - 1);
        to = std::min(kScreenColumns - 1, static_cast<int>(lastByte / sizeof(Cell)) + 1);
      }
      std::copy_n(&cells[first], kScreenColumns, &checked_[first]);
      int column = 0;
      if (const char* p = rowProblem(&cells[first], from, to, column))
        return std::string(p) + " at row " + std::to_string(r) + " column " +
               std::to_string(column);
    }
    checkedOnce_ = true;
    return {};
  }

 private:
  std::uint64_t version_ = ~std::uint64_t{0};
  bool checkedOnce_ = false;
  std::array<Cell, kScreenRows * kScreenColumns> checked_{};
};

// What one case checks as it goes; kept over the runs of the case, and
// made once per process.
class CaseFrontend : public Frontend {
 public:
  void startCase(const ProgramInput& input, const fs::path& dir, ProgramCaseResult& result) {
    input_ = &input;
    dir_ = dir;
    result_ = &result;
    start_ = secondsOf(input.start);
    next_ = 0;
    openPending_ = false;
    blockedName_.clear();
    filesMade_ = false;
  }
  // A fresh program start: what is left of the keys goes on.
  void startRun() {
    wayOut_.reset();
    shownAfterWayOut_ = false;
    writesFailed_ = false;
    openBlocked_ = false;
    screenCheck_.restart();
  }
  // Whether the case may have made a file (a log or a screenshot).
  bool filesMade() const { return filesMade_; }
  bool keysLeft() const { return next_ < input_->keys.size(); }
  std::optional<WayOut> wayOut() const { return wayOut_; }
  bool shownAfterWayOut() const { return shownAfterWayOut_; }
  bool logFaulted() const { return writesFailed_ || openBlocked_; }
  bool openBlocked() const { return openBlocked_; }

  // Puts back the log that a failed open stood in for.
  void unblockLog() {
    if (blockedName_.empty()) return;
    const fs::path path = dir_ / blockedName_;
    std::error_code ignored;
    fs::remove(path, ignored);
    if (fs::exists(dir_ / (blockedName_ + ".held")))
      fs::rename(dir_ / (blockedName_ + ".held"), path);
    blockedName_.clear();
  }

  void checkScreen(const TextScreen& s) {
    if (result_->problem.empty()) result_->problem = screenCheck_.problem(s);
  }

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override {
    frame(screen);
    while (next_ < input_->keys.size()) {
      const KeyOrWayOut& k = input_->keys[next_++];
      if (takeOwnKey(k, screen, plane)) continue;
      if (k.isWayOut()) wayOut_ = k.wayOut();
      return k;
    }
    if (wait == KeyWait::Poll) return {};
    throw ScriptEnded{};
  }
  void awaitKey(const TextScreen& screen, const GraphicPlane&) override {
    frame(screen);
    if (next_ >= input_->keys.size()) throw ScriptEnded{};
  }
  void show(const TextScreen& screen, const GraphicPlane&) override { frame(screen); }
  void beep() override {}
  // Only the log's opening asks for the time.
  DateTime now() override {
    const DateTime t = clock();
    filesMade_ = true;
    if (openPending_) {
      openPending_ = false;
      blockOpen(logFileName(t));
    }
    return t;
  }

 private:
  DateTime clock() const {
    return dateTimeOf(start_ + static_cast<long long>(next_) * input_->secondsPerKey);
  }

  void frame(const TextScreen& screen) {
    if (wayOut_ && *wayOut_ != WayOut::Break) shownAfterWayOut_ = true;
    checkScreen(screen);
  }

  bool takeOwnKey(const KeyOrWayOut& k, const TextScreen& screen, const GraphicPlane& plane) {
    if (k == case_keys::kRedraw) {
      frame(screen);
    } else if (k == case_keys::kScreenshot) {
      screenshot(screen, plane);
    } else if (k == case_keys::kFailLogWrites) {
      failLogWrites();
    } else if (k == case_keys::kFailLogOpen) {
      openPending_ = true;
    } else {
      return false;
    }
    return true;
  }

  // Saves the screen as F12 does and reads the file back. A case saves one
  // at most: it is a whole picture's work (png_fuzz looks at pictures).
  void screenshot(const TextScreen& screen, const GraphicPlane& plane) {
    if (result_->screenshots >= 1 || !result_->problem.empty()) return;
    ++result_->screenshots;
    filesMade_ = true;
    const Picture picture = composePicture(screen, plane);
    const ScreenshotResult saved = saveScreenshot(picture, clock(), dir_.string());
    if (!saved.saved) {
      result_->problem = "screenshot not saved: " + saved.error;
      return;
    }
    const DecodedPng png = decodePng(readAll(dir_ / saved.name));
    if (!png.error.empty())
      result_->problem = "screenshot " + saved.name + ": " + png.error;
    else if (!(png.picture == picture))
      result_->problem = "screenshot " + saved.name + " shows another picture";
  }

  // The open log's descriptor now writes to /dev/full: every further write
  // fails with ENOSPC, as on a full disk.
  void failLogWrites() {
    const std::string prefix = dir_.string() + "/";
    for (int fd = 3; fd < 256; ++fd) {
      char target[4096];
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      const std::string path(target, static_cast<std::size_t>(n));
      if (path.compare(0, prefix.size(), prefix) != 0 || !isLogName(path.substr(prefix.size())))
        continue;
      const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (full < 0) return;
      ::dup2(full, fd);
      ::close(full);
      writesFailed_ = true;
      return;
    }
  }

  // A directory in the log's place: its open fails (EISDIR). A log already
  // there is put aside until the run has ended.
  void blockOpen(const std::string& name) {
    const fs::path path = dir_ / name;
    std::error_code ignored;
    if (fs::is_regular_file(path)) fs::rename(path, dir_ / (name + ".held"), ignored);
    if (fs::create_directory(path, ignored)) {
      blockedName_ = name;
      openBlocked_ = true;
    }
  }

  const ProgramInput* input_ = nullptr;
  fs::path dir_;
  ProgramCaseResult* result_ = nullptr;
  long long start_ = 0;
  std::size_t next_ = 0;
  bool filesMade_ = false;
  std::optional<WayOut> wayOut_;
  bool shownAfterWayOut_ = false;
  bool writesFailed_ = false;
  bool openPending_ = false;
  bool openBlocked_ = false;
  std::string blockedName_;
  ScreenCheck screenCheck_;
};

std::string logProblem(const std::string& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    auto b = static_cast<unsigned char>(log[i]);
    if (b == '\r') {
      if (i + 1 >= log.size() || log[i + 1] != '\n') return "CR without LF in the log";
      ++i;
    } else if (b == '\n') {
      return "LF without CR in the log";
    } else if (sjis::isLeadByte(b)) {
      if (i + 1 >= log.size() || !isCharacter(b, static_cast<unsigned char>(log[i + 1])))
        return "broken double-byte character in the log";
      ++i;
    } else if (!isPrintableByte(b)) {
      return "control byte in the log";
    }
  }
  if (!log.empty() && (log.size() < 2 || log.compare(log.size() - 2, 2, "\r\n") != 0))
    return "log ends inside a line";
  return {};
}

int expectedMarkPlaces(float n) {
  if (n > 10) return 7;
  if (n > 8) return 6;
  if (n > 5) return 5;
  return 4;
}

std::string raceProblem(const RaceState& p, const TextScreen& screen) {
  int n = lastHorseNumber(p.race.runnerCount);
  std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    float r = p.table.rank[static_cast<std::size_t>(i)];
    int place = static_cast<int>(r);
    if (static_cast<float>(place) != r || place < 1 || place > n ||
        seen[static_cast<std::size_t>(place)]++)
      return "ranks are not a permutation";
    static const char* const marks[] = {"", "◎", "○", "▲", "△", "△", "△", "△"};
    std::string want =
        place <= expectedMarkPlaces(p.race.runnerCount) ? sjis::literal(marks[place]) : "";
    if (p.table.mark[static_cast<std::size_t>(i)] != want) return "mark does not match the place";
    // A mark also shows in the runner's Comp cell.
    if (!want.empty() && (screen.cell(i + 3, 75).byte != static_cast<unsigned char>(want[0]) ||
                          screen.cell(i + 3, 76).byte != static_cast<unsigned char>(want[1])))
      return "mark not shown in the Comp column";
  }
  return {};
}

// The logs in the directory, by name.
std::map<std::string, std::string> logsIn(const fs::path& dir) {
  std::map<std::string, std::string> logs;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (isLogName(name) && entry.is_regular_file()) logs[name] = readAll(entry.path());
  }
  return logs;
}

// Each log whole, and holding at least what it held before the run.
std::string logsProblem(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end()) return name + " is gone";
    if (it->second.compare(0, bytes.size(), bytes) != 0) return name + " lost what it held";
  }
  for (const auto& [name, bytes] : after)
    if (std::string p = logProblem(bytes); !p.empty()) return name + ": " + p;
  return {};
}

// The way out a run must have ended by, after the key that asked for it.
CaseEnd endOf(WayOut wayOut) {
  if (wayOut == WayOut::Break) return CaseEnd::Broken;
  if (wayOut == WayOut::HangUp) return CaseEnd::HungUp;
  return CaseEnd::EndRequested;
}

CaseEnd endOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Finished:
      return CaseEnd::Finished;
    case RunOutcome::Broken:
      return CaseEnd::Broken;
    case RunOutcome::HungUp:
      return CaseEnd::HungUp;
    case RunOutcome::EndRequested:
      break;
  }
  return CaseEnd::EndRequested;
}

}  // namespace

ProgramCaseResult runProgramCase(const ProgramInput& input) {
  ProgramCaseResult result;
  std::string& problem = result.problem;
  const fs::path& dir = caseDirectory();
  if (dir.empty()) return {"no temporary directory", {}, {}, 0, 0};
  // The last case's files, if it made any, go.
  static bool filesLeft = true;
  if (filesLeft) emptyDirectory(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);

  static CaseFrontend frontend;
  frontend.startCase(input, dir, result);
  // A case of many keys goes on with a fresh start after each end, as the
  // user would start the program again; 64 starts at most.
  for (int start = 0; start < 64 && problem.empty(); ++start) {
    frontend.startRun();
    const auto logsBefore =
        frontend.filesMade() ? logsIn(dir) : std::map<std::string, std::string>{};
    Machine machine(frontend);
    Console console(machine);
    CaseEnd end = CaseEnd::KeysRanOut;
    try {
      end = endOf(runMainFlow(console, [&](const RaceState& p) {
        if (problem.empty()) problem = raceProblem(p, machine.screen());
        ++result.races[static_cast<std::size_t>(columnSetOf(p.race.raceClass))];
      }));
    } catch (const ScriptEnded&) {
    } catch (const LogFileError& e) {
      end = CaseEnd::LogFailed;
      if (problem.empty() && !frontend.logFaulted())
        problem = std::string("the log failed by itself: ") + e.what();
    }
    ++result.runs[static_cast<std::size_t>(end)];
    frontend.checkScreen(machine.screen());
    frontend.unblockLog();
    if (!problem.empty()) break;
    if (frontend.openBlocked() && end != CaseEnd::LogFailed && end != CaseEnd::KeysRanOut)
      problem = "a log opened where a directory stands";
    else if (frontend.wayOut() && end != CaseEnd::KeysRanOut && end != CaseEnd::LogFailed &&
             end != endOf(*frontend.wayOut()))
      problem = "a run did not end as its way out asked";
    else if (frontend.shownAfterWayOut())
      problem = "a frame shown after the hang-up or the end request";
    else if (frontend.filesMade())
      problem = logsProblem(logsBefore, logsIn(dir));
    if (end == CaseEnd::KeysRanOut || !frontend.keysLeft()) break;
  }
  filesLeft = frontend.filesMade();
  if (problem.empty() && filesLeft) {
    for (const auto& entry : fs::directory_iterator(dir))
      if (isLogName(entry.path().filename().string())) ++result.logs;
  }
  fs::current_path(before);
  return result;
}
