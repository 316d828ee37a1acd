#include "machine/machine.h"

#include "machine/sjis.h"

Key Machine::checked(Key key) {
  if (key == keys::kBreak) throw BreakRequested{};
  if (key == keys::kHangUp) throw HungUp{};
  if (key == keys::kEndRequested) throw EndRequested{};
  return key;
}

Key Machine::readKey() {
  lastPollEmpty_ = false;
  return checked(frontend_.nextKey(screen_, plane_, KeyWait::Block));
}

Key Machine::pollKey() {
  if (lastPollEmpty_) frontend_.awaitKey(screen_, plane_);
  Key key = checked(frontend_.nextKey(screen_, plane_, KeyWait::Poll));
  lastPollEmpty_ = key.empty();
  return key;
}

std::string Machine::editLine() {
  std::string line;
  // Byte widths of the typed characters, so that BS takes back a whole one.
  std::string widths;
  for (;;) {
    Key key = readKey();
    if (key == keys::kReturn) return line;
    if (key == keys::kBackspace || key == keys::kDelete) {
      if (line.empty()) continue;
      auto w = static_cast<std::size_t>(widths.back());
      widths.pop_back();
      line.resize(line.size() - w);
      int column = screen_.cursorColumn() - static_cast<int>(w);
      screen_.placeCursor(screen_.cursorRow(), column);
      screen_.write(std::string(w, ' '));
      screen_.placeCursor(screen_.cursorRow(), column);
      continue;
    }
    if (!keys::isPrintable(key)) {
      if (key == keys::kUnconvertible) beep();
      continue;
    }
    // The line stays on its row: its last character ends at column 79 at most.
    int lastColumn = screen_.cursorColumn() + static_cast<int>(key.size()) - 1;
    if (line.size() + key.size() > kLongestLine || lastColumn > kScreenColumns - 1) {
      beep();
      continue;
    }
    line += key;
    widths += static_cast<char>(key.size());
    screen_.write(key);
  }
}
