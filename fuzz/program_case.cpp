#include "fuzz/program_case.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/program.h"
#include "scripted/scripted_frontend.h"

namespace fs = std::filesystem;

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

bool isPrintableByte(unsigned char b) {
  return keys::isPrintable(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

}  // namespace

std::vector<Key> keysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> out;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (b == 0xFF && i + 1 < size) {
      switch (data[++i] % 5) {
        case 0:
          out.push_back(keys::kOther);
          break;
        case 1:
          out.push_back(keys::kUnconvertible);
          break;
        case 2:
          out.push_back(keys::kEscape);
          break;
        case 3:
          out.push_back(keys::kReturn);
          break;
        default:
          out.push_back(keys::kBreak);
          break;
      }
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

std::string screenProblem(const TextScreen& s) {
  if (s.scrolls() != 0) return "the screen scrolled";
  if (s.cursorRow() < 1 || s.cursorRow() > kScreenRows || s.cursorColumn() < 1 ||
      s.cursorColumn() > kScreenColumns)
    return "cursor off the screen";
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = s.cell(r, c);
      auto where = [&] { return " at row " + std::to_string(r) + " column " + std::to_string(c); };
      switch (cell.part) {
        case CellPart::Single:
          if (!isPrintableByte(cell.byte)) return "unprintable cell" + where();
          break;
        case CellPart::Lead:
          if (c == kScreenColumns || s.cell(r, c + 1).part != CellPart::Trail ||
              !isCharacter(cell.byte, s.cell(r, c + 1).byte))
            return "broken double-byte character" + where();
          break;
        case CellPart::Trail:
          if (c == 1 || s.cell(r, c - 1).part != CellPart::Lead)
            return "stray trail byte" + where();
          break;
      }
    }
  }
  return {};
}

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

std::string raceProblem(const Program& p) {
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
    const TextScreen& screen = p.console.machine().screen();
    if (!want.empty() && (screen.cell(i + 3, 75).byte != static_cast<unsigned char>(want[0]) ||
                          screen.cell(i + 3, 76).byte != static_cast<unsigned char>(want[1])))
      return "mark not shown in the Comp column";
  }
  return {};
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProgramCaseResult runProgramCase(const std::vector<Key>& keyList) {
  ProgramCaseResult result;
  std::string& problem = result.problem;
  char tmpl[] = "/tmp/triven-case-XXXXXX";
  if (!mkdtemp(tmpl)) return {"no temporary directory", {}};
  fs::path dir = tmpl;
  fs::path before = fs::current_path();
  fs::current_path(dir);

  ScriptedFrontend frontend;
  for (const Key& k : keyList) frontend.key(k);
  std::uint64_t checkedVersion = ~std::uint64_t{0};
  frontend.onFrame([&](const TextScreen& screen, const GraphicPlane&, FrameCause) {
    if (!problem.empty() || screen.version() == checkedVersion) return;
    checkedVersion = screen.version();
    problem = screenProblem(screen);
  });
  Machine machine(frontend);
  Console console(machine);
  try {
    runMainFlow(console, [&](const Program& p) {
      if (problem.empty()) problem = raceProblem(p);
      ++result.races[static_cast<std::size_t>(columnSetOf(p.race.raceClass))];
    });
  } catch (const ScriptEnded&) {
  }
  if (problem.empty()) problem = screenProblem(machine.screen());
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (problem.empty()) problem = logProblem(readAll(entry.path()));
  }
  fs::current_path(before);
  fs::remove_all(dir);
  return result;
}
