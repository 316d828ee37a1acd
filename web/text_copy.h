// The screen as text for the page (its copy for a screen reader): the rows
// that changed since the last frame, and what the program asks for
// (machine/asking.h) when that changed: the question's row, the cell with
// its name and its text, and whether Escape leaves it.
#pragma once

#include <string>

#include "machine/asking.h"
#include "machine/frame_changes.h"

class TextCopy {
 public:
  // Hands the page what changed since the last call.
  void update(const TextScreen& screen, const GraphicPlane& plane);
  // The next update hands the page every row (a new run).
  void forget() {
    shown_.forget();
    askingShown_ = false;
  }

 private:
  ShownFrame shown_;
  Asking asking_;
  std::string cellText_;
  bool askingShown_ = false;
};
