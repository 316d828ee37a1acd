// The console: the text screen, the graphic plane and the keyboard as the
// program uses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/printer.h"
#include "machine/machine.h"

class Console : public Printer {
 public:
  explicit Console(Machine& machine) : machine_(machine) {}

  // Every cell blank, every pixel colour 0, the cursor to (1, 1).
  void clearScreen();
  // The whole 80×25 screen is the text area; the colour is 7.
  void prepareScreen();
  void placeCursor(int row, int column) { machine_.screen().placeCursor(row, column); }
  void setColour(int colour) { machine_.screen().setColour(colour); }
  // Shows or hides the cursor (where a mark of the program's own is the cursor).
  void showCursor(bool shown) { machine_.screen().showCursor(shown); }
  // What the next key waits ask for (machine/asking.h); {} for the question
  // at the cursor.
  void setAsking(Asking asking) { machine_.screen().setAsking(std::move(asking)); }

  // Waits for a key; nothing is shown and the cursor stays.
  Key readKey() { return machine_.readKey(); }
  // The pending key, or an empty text.
  Key pollKey() { return machine_.pollKey(); }
  void beep() { machine_.beep(); }
  // Writes a key as it was typed: printable keys show, others show nothing.
  void echoKey(const Key& key);

  // The prompt, "? ", the typed line, then the line ends. A line with a comma
  // (outside double quotation marks) is refused with "再入力してください".
  std::string readLine(std::string_view prompt);
  // As readLine, but the line must hold one number; an empty line gives 0.
  float readNumber(std::string_view prompt);

  void drawLine(int x1, int y1, int x2, int y2, int colour) {
    machine_.plane().drawLine(x1, y1, x2, y2, colour);
  }
  void drawBox(int x1, int y1, int x2, int y2, int colour) {
    machine_.plane().drawBox(x1, y1, x2, y2, colour);
  }
  void fillRegion(int x, int y, int paint, std::optional<int> border = std::nullopt) {
    machine_.plane().fillRegion(x, y, paint, border);
  }

  DateTime now() { return machine_.now(); }
  Machine& machine() { return machine_; }

 protected:
  void put(std::string_view text) override { machine_.screen().write(text); }
  void endLine() override { machine_.screen().newLine(); }

 private:
  // Reads lines until `accept` takes one, refusing the others.
  template <typename Accept>
  std::string readCheckedLine(std::string_view prompt, Accept accept);

  Machine& machine_;
};
