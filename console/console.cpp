#include "console/console.h"

#include "console/values.h"
#include "machine/palette.h"
#include "machine/sjis.h"

namespace {

// A text answer may not hold a comma outside a pair of double quotation marks.
bool isAcceptableText(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto b = static_cast<unsigned char>(line[i]);
    if (sjis::isLeadByte(b)) {
      ++i;
      continue;
    }
    if (b == '"') quoted = !quoted;
    if (b == ',' && !quoted) return false;
  }
  return true;
}

}  // namespace

void Console::clearScreen() {
  machine_.screen().clear();
  machine_.plane().clear(0);
}

void Console::prepareScreen() { machine_.screen().setColour(colours::kText); }

void Console::echoKey(const Key& key) {
  if (keys::isPrintable(key)) printText(key);
}

template <typename Accept>
std::string Console::readCheckedLine(std::string_view prompt, Accept accept) {
  TextScreen& screen = machine_.screen();
  for (;;) {
    printText(prompt);
    printText("? ");
    std::string line = machine_.editLine(kLastLineColumn);
    endLine();
    if (accept(line)) return line;
    // The refusal goes on the row below the input and the question on the
    // row below that, but never below row 24.
    if (screen.cursorRow() > kScreenRows - 2) {
      screen.blankRow(kScreenRows - 2);
      screen.blankRow(kScreenRows - 1);
      placeCursor(kScreenRows - 2, 1);
    } else {
      placeCursor(screen.cursorRow(), 1);
    }
    printLine(SJ("再入力してください"));
  }
}

std::string Console::readLine(std::string_view prompt) {
  return readCheckedLine(prompt, isAcceptableText);
}

float Console::readNumber(std::string_view prompt) {
  return numericValue(
      readCheckedLine(prompt, [](const std::string& l) { return isSingleNumber(l); }));
}
