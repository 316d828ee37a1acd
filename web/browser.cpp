/*
 * Passes the web front-end's calls to the page's JavaScript: the functions of the namespace turn
 * their C++ arguments into numbers and pointers for the imports above them, whose bodies run in
 * JavaScript. Strings and pixels cross as addresses in the program's memory, which the JavaScript
 * reads or fills through the heap views and the UTF-8 helpers. The two waits suspend the program
 * until a promise of the page settles; the other imports are plain synchronous calls.
 */
#include "web/browser.h"

#include <emscripten.h>

// The page object `trivenPage` is defined by web/page/triven.js before the
// program's script loads.

EM_JS(int, triven_take_key, (char* buffer, int size), {
  var key = trivenPage.takeKey();
  if (!key) return -1;
  if (key.kind == 0) stringToUTF8(key.text, buffer, size);
  return key.kind;
});

EM_JS(int, triven_key_pending, (), { return trivenPage.keyPending() ? 1 : 0; });

// The suspension gives the browser's event loop its turn; were the program to spin here instead,
// no key event could reach the page.
EM_ASYNC_JS(void, triven_wait_for_key, (), { await trivenPage.keyQueued(); });

EM_JS(void, triven_draw, (const std::uint8_t* rgba, int x, int y, int width, int height),
      { trivenPage.draw(HEAPU8, rgba, x, y, width, height); });

EM_JS(void, triven_place_cursor, (int row, int column, int shown),
      { trivenPage.placeCursor(row, column, shown != 0); });

EM_JS(void, triven_show_row, (int row, const char* text),
      { trivenPage.showRow(row, UTF8ToString(text)); });

EM_JS(void, triven_show_asking,
      (int questionRow, int cellRow, const char* cellName, const char* cellText, int escapeLeaves),
      {
        trivenPage.showAsking(questionRow, cellRow, UTF8ToString(cellName), UTF8ToString(cellText),
                              escapeLeaves != 0);
      });

EM_JS(void, triven_beep, (), { trivenPage.beep(); });

// HEAP32 counts in 4-byte steps, hence the shift: fields at byte 4096 start at index 1024. The
// caller's array must hold six ints.
EM_JS(void, triven_local_time, (int* fields), {
  var t = trivenPage.localTime();
  for (var i = 0; i < 6; ++i) HEAP32[(fields >> 2) + i] = t[i];
});

// The chosen journal's key (a short ASCII name), copied into the buffer.
EM_JS(int, triven_take_resume_choice, (char* buffer, int size), {
  var key = trivenPage.takeResumeChoice();
  if (!key) return 0;
  stringToUTF8(key, buffer, size);
  return 1;
});

EM_JS(void, triven_notice, (const char* line), { trivenPage.notice(UTF8ToString(line)); });

// The slice copies the bytes out of the heap, so the page's data stays whole once the caller frees
// its buffer.
EM_JS(void, triven_download, (const char* bytes, int size, const char* name),
      { trivenPage.downloadBytes(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name)); });

EM_ASYNC_JS(void, triven_wait_for_restart, (int outcome, const char* message),
            { await trivenPage.runEnded(outcome, UTF8ToString(message)); });

namespace browser {

std::optional<ReadKey> takeKey() {
  // A character of at most 4 UTF-8 bytes; the page sends one at a time.
  char buffer[8] = {};
  const int kind = triven_take_key(buffer, sizeof buffer);
  if (kind < 0) return std::nullopt;
  ReadKey key{static_cast<KeyKind>(kind), {}};
  // The import writes the buffer only for kind 0, so Character must keep that number; for other
  // kinds the text stays empty.
  if (key.kind == KeyKind::Character) key.utf8 = buffer;
  return key;
}

bool keyPending() { return triven_key_pending() != 0; }

void waitForKey() { triven_wait_for_key(); }

void draw(const std::uint8_t* rgba, int x, int y, int width, int height) {
  triven_draw(rgba, x, y, width, height);
}

void placeCursor(int row, int column, bool shown) { triven_place_cursor(row, column, shown); }

void showRow(int row, const std::string& text) { triven_show_row(row, text.c_str()); }

void showAsking(int questionRow, int cellRow, const std::string& cellName,
                const std::string& cellText, bool escapeLeaves) {
  triven_show_asking(questionRow, cellRow, cellName.c_str(), cellText.c_str(), escapeLeaves);
}

void beep() { triven_beep(); }

void localTime(int fields[6]) { triven_local_time(fields); }

std::string takeResumeChoice() {
  // The size passed includes the closing null, so a key has room for 255 bytes.
  char buffer[256] = {};
  if (triven_take_resume_choice(buffer, sizeof buffer) == 0) return {};
  return buffer;
}

void notice(const std::string& line) { triven_notice(line.c_str()); }

void download(const char* bytes, std::size_t size, const std::string& name) {
  triven_download(bytes, static_cast<int>(size), name.c_str());
}

void waitForRestart(RunEnded outcome, const std::string& message) {
  triven_wait_for_restart(static_cast<int>(outcome), message.c_str());
}

}  // namespace browser
