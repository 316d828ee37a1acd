// One fuzz case: the whole program on a scripted front-end, fed a key stream
// and a clock made from arbitrary bytes, with the invariants checked after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/key.h"

// Keys that the case's front-end takes itself, as a real front-end does with
// Ctrl+L and F12; the program never sees them.
namespace case_keys {
// Ctrl+L: the display is drawn again.
inline const Key kRedraw{"\0case:redraw", 12};
// F12: the screen saved as a PNG file in the case's directory.
inline const Key kScreenshot{"\0case:screenshot", 16};
// From here on every write to the open log fails as on a full disk.
inline const Key kFailLogWrites{"\0case:failwrites", 16};
// The next log to be opened cannot be (a directory stands in its place).
inline const Key kFailLogOpen{"\0case:failopen", 14};
}  // namespace case_keys

// The keys that a byte stream stands for: most bytes are the key of that
// byte (a Shift-JIS lead byte takes the next byte with it, and a pair that is
// no character is a key without a Shift-JIS form, as the terminal gives it).
// The control bytes a terminal turns into keys of their own give those keys:
// Ctrl+C the break, Ctrl+U and Ctrl+W the line editor's erase keys, Ctrl+L a
// redraw. 0xFF followed by a byte picks one of kSpecialKeys (by that byte
// modulo their number).
std::vector<KeyOrWayOut> keysFromBytes(const std::uint8_t* data, std::size_t size);
extern const std::array<KeyOrWayOut, 13> kSpecialKeys;

struct ProgramInput {
  DateTime start;
  int secondsPerKey = 0;  // the clock moves on by this at every key taken
  std::vector<KeyOrWayOut> keys;
};

// The first three bytes choose the clock: a start date (most of them at a
// month's or a year's end, 28 or 29 February), a time (most of them in the
// hour before midnight) and the seconds each key takes; the rest are the keys.
ProgramInput programInputFromBytes(const std::uint8_t* data, std::size_t size);

// How runs of a case ended, so that a seed can show what it covers.
enum class CaseEnd { Finished, Broken, HungUp, EndRequested, LogFailed, KeysRanOut };
inline constexpr std::size_t kCaseEnds = 6;

struct ProgramCaseResult {
  // The first broken invariant, or an empty text when all held.
  std::string problem;
  // Races that reached their picks, by table layout (maiden, regular,
  // steeplechase).
  std::array<int, 3> races{};
  std::array<int, kCaseEnds> runs{};  // by CaseEnd
  int logs = 0;                       // log files left in the directory
  int screenshots = 0;
};

// Runs the program in a temporary directory until the keys run out; a run
// that ends (the user's end, a way out, a failed log) is followed by a fresh
// one in the same directory, as when the user starts the program again.
// Checks the screen at every frame, each race at its picks, the way each run
// ended, every screenshot, and the logs after each run (whole Shift-JIS, CR LF
// lines, and nothing they held before lost).
ProgramCaseResult runProgramCase(const ProgramInput& input);
