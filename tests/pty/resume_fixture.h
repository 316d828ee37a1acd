// What the tests of lost runs and --resume share: a run's own state folder,
// and keys typed one by one, each once the program has taken it (its
// journal says so).
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pty_checks.h"
#include "pty_session.h"

namespace resume_fixture {

namespace fs = std::filesystem;

// The journal of the run under way, as its name and the keys it holds: it
// changes once the program has taken a key (and goes at the run's end).
inline std::pair<std::string, std::size_t> journalState(const fs::path& folder) {
  std::pair<std::string, std::size_t> state;
  fs::file_time_type newest{};
  std::error_code ignored;
  // The newest journal is the run's: others are of lost runs.
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.path().extension() != ".journal") continue;
    const auto changed = fs::last_write_time(entry.path(), ignored);
    if (!state.first.empty() && changed < newest) continue;
    newest = changed;
    std::ifstream in(entry.path());
    std::size_t keys = 0;
    for (std::string line; std::getline(in, line);) keys += line.rfind("key ", 0) == 0;
    state = {entry.path().filename().string(), keys};
  }
  return state;
}

inline std::size_t journals(const fs::path& folder) {
  std::size_t n = 0;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    n += entry.path().extension() == ".journal";
  return n;
}

// Types keys one by one, each once the program has taken the one before:
// its journal holds one key more, or a fresh journal has taken its place
// (the new race: the key at `restartKey` starts one, under the same name or
// another), or the run has ended and removed it.
inline bool typeTaken(PtySession& s, const fs::path& folder, const std::vector<std::string>& keys,
                      std::size_t from, std::size_t to, std::size_t restartKey) {
  for (std::size_t i = from; i < to; ++i) {
    const auto before = journalState(folder);
    s.type(keys[i]);
    const bool restarts = i == restartKey;
    if (!s.waitFor(
            [&] {
              const auto now = journalState(folder);
              if (now.first.empty()) return true;
              if (restarts) return now.first != before.first || now.second < before.second;
              return now.first == before.first && now.second > before.second;
            },
            10000))
      return false;
  }
  return true;
}

struct StateDirs {
  ScratchDirectory run;    // where the program is started; its log goes here
  ScratchDirectory state;  // XDG_STATE_HOME
  ScratchDirectory home;   // HOME
  fs::path folder() const { return state.path / "triven"; }
  PtyOptions options(std::vector<std::string> arguments, const fs::path& directory) const {
    PtyOptions o{24, 80, {}, std::move(arguments), directory.string()};
    o.environment = {"XDG_STATE_HOME=" + state.path.string(), "HOME=" + home.path.string()};
    return o;
  }
};

// Into the set-up of a race with the log: opening block and race line
// written, the weights being asked.
inline std::vector<std::string> setUpKeys() {
  std::vector<std::string> keys;
  for (char c : std::string("nyxnn5\r1\r11\r4\r3\r1\r1\r55")) keys.emplace_back(1, c);
  return keys;
}

// A run started in `directory` (the run's own by default) lost with SIGKILL
// after the keys: its journal is left.
inline void loseRun(const StateDirs& dirs, const std::vector<std::string>& keys,
                    const fs::path& directory = {}) {
  PtySession s(dirs.options({}, directory.empty() ? dirs.run.path : directory));
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  ASSERT_TRUE(typeTaken(s, dirs.folder(), keys, 0, keys.size(), keys.size()));
  s.signal(SIGKILL);
  s.waitExit();
}

// Bytes as a journal writes them: lower-case hexadecimal.
inline std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

// A row with its blanks at the end cut and every run of blanks made one: a
// terminal draws the ambiguous-width arrows (→ ↑) in one cell and a blank,
// where the screen has one two-cell character.
inline std::string trimmed(const std::string& row) {
  std::string out;
  for (char c : row)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline std::vector<std::string> rowsOf(const PtySession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 24; ++r) rows.push_back(trimmed(s.row(r)));
  return rows;
}

// Waits until the program has drawn its first screen and gone quiet. Keys
// typed before it has taken the terminal (a resume first checks the whole
// journal) would be lost when it sets its modes, so the first bytes of its
// frame are awaited however long a loaded machine takes.
inline bool settleFrame(PtySession& s) {
  if (!s.waitFor([&] { return !s.output().empty(); }, 30000)) return false;
  for (std::size_t seen = s.output().size();; seen = s.output().size()) {
    s.settle(120);
    if (s.output().size() == seen) return true;
  }
}

}  // namespace resume_fixture
