// The page's side of the web front-end: the few calls into the JavaScript of
// web/page/triven.js (the canvas, the keys, the beeper, the clock, the
// buttons). Everything the browser does is behind these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/key_table.h"

namespace browser {

// The next key the page has queued (a kind of machine/key_table.h, and a
// character's UTF-8), taken off the queue; nothing when none is queued.
std::optional<ReadKey> takeKey();
// True when a key is queued.
bool keyPending();
// Returns once a key is queued (at once if one is); the page goes on
// meanwhile and the program costs nothing.
void waitForKey();
// Copies an area of the 640 × 400 RGBA picture (`rgba`, 2560 bytes a row)
// onto the canvas.
void draw(const std::uint8_t* rgba, int x, int y, int width, int height);
// Where the text cursor is (1-based row and column), for the page's cursor
// mark and the input method's window, and whether the mark shows.
void placeCursor(int row, int column, bool shown);
// The text of a row of the screen (1 to 25, UTF-8), for the page's copy of
// it for a screen reader.
void showRow(int row, const std::string& text);
// What the program asks for (machine/asking.h): the question's row (0: the
// cursor's), the cell's row (0: none), name and text (UTF-8), and whether
// Escape leaves it (the page then offers its ESC on a touch screen).
void showAsking(int questionRow, int cellRow, const std::string& cellName,
                const std::string& cellText, bool escapeLeaves);
// One short tone of the beeper.
void beep();
// The browser's local date and time: year, month, day, hour, minute, second.
void localTime(int fields[6]);
// The lost run's journal the user chose to go on with (its key in the
// storage), taken; empty when none was chosen.
std::string takeResumeChoice();
// A line for the page's status (a resume refused).
void notice(const std::string& line);
// Hands the page a file to download: `size` bytes at `bytes`, named `name`.
void download(const char* bytes, std::size_t size, const std::string& name);
// How a run ended, as the page tells it.
enum class RunEnded : int { Finished = 0, Broken = 1, Failed = 2 };
// Tells the page the run has ended (an error naming `message`), and returns
// when the user asks for a new start.
void waitForRestart(RunEnded outcome, const std::string& message);

}  // namespace browser
