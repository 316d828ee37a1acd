#include "machine/machine.h"

#include "machine/sjis.h"

Key Machine::checked(KeyOrWayOut key) {
  if (key.isWayOut()) throw WayOutTaken{key.wayOut()};
  return key.key();
}

KeyOrWayOut Machine::takeKey(KeyWait wait) {
  if (journal_) {
    if (auto key = journal_->replayedKey()) return *key;
    // The logs' bytes, the journal's sync begun and its room made ready,
    // once the frame is out: none of it takes time from a key to its frame.
    if (journal_->dueAtKeyWait()) {
      present();
      journal_->atKeyWait();
    }
  }
  KeyOrWayOut key = frontend_.nextKey(screen_, plane_, wait);
  // An empty poll is no key: the journal holds only what the program took.
  if (journal_ && !key.empty()) journal_->recordKey(key);
  return key;
}

DateTime Machine::now() {
  if (journal_) {
    if (auto time = journal_->replayedClock()) return *time;
  }
  DateTime time = frontend_.now();
  if (journal_) journal_->recordClock(time);
  return time;
}

Key Machine::readKey() {
  lastPollEmpty_ = false;
  return checked(takeKey(KeyWait::Block));
}

Key Machine::pollKey() {
  if (lastPollEmpty_) frontend_.awaitKey(screen_, plane_);
  Key key = checked(takeKey(KeyWait::Poll));
  lastPollEmpty_ = key.empty();
  return key;
}

std::string Machine::editLine(int lastColumn) {
  std::string line;
  // Byte widths of the typed characters, so that BS takes back a whole one.
  std::string widths;
  // Takes back the last `count` characters, blanking their cells.
  auto takeBack = [&](std::size_t count) {
    std::size_t bytes = 0;
    for (; count > 0; --count) {
      bytes += static_cast<std::size_t>(widths.back());
      widths.pop_back();
    }
    if (bytes == 0) return;
    line.resize(line.size() - bytes);
    const int column = screen_.cursorColumn() - static_cast<int>(bytes);
    screen_.placeCursor(screen_.cursorRow(), column);
    screen_.write(std::string(bytes, ' '));
    screen_.placeCursor(screen_.cursorRow(), column);
  };
  for (;;) {
    Key key = readKey();
    if (key == keys::kReturn) return line;
    if (key == keys::kBackspace || key == keys::kDelete) {
      takeBack(widths.empty() ? 0 : 1);
      continue;
    }
    if (key == keys::kEraseLine) {
      takeBack(widths.size());
      continue;
    }
    if (key == keys::kEraseWord) {
      // The blanks before the cursor, then the characters up to a blank.
      std::size_t count = 0;
      std::size_t end = line.size();
      auto lastIsBlank = [&] { return line[end - 1] == ' '; };
      while (count < widths.size() && lastIsBlank()) {
        end -= static_cast<std::size_t>(widths[widths.size() - 1 - count]);
        ++count;
      }
      while (count < widths.size() && !lastIsBlank()) {
        end -= static_cast<std::size_t>(widths[widths.size() - 1 - count]);
        ++count;
      }
      takeBack(count);
      continue;
    }
    if (!keys::isPrintable(key)) {
      if (key == keys::kUnconvertible) beep();
      continue;
    }
    // The line stays on its row and inside what the caller blanks before it
    // asks again.
    const int endColumn = screen_.cursorColumn() + static_cast<int>(key.size()) - 1;
    if (line.size() + key.size() > kLongestLine || endColumn > lastColumn) {
      beep();
      continue;
    }
    line += key;
    widths += static_cast<char>(key.size());
    screen_.write(key);
  }
}
