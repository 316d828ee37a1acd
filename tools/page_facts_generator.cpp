// Writes the facts of the machine that the web page's script needs, as a
// JavaScript file (the page's facts.js): the kinds of key of
// machine/key_table.h, by which the page tells the program which key it
// read, and the sizes of machine/device.h (the screen, a cell, the cursor's
// bar). So the page never restates them.
//
// Usage: page_facts_generator OUTPUT.js
#include <fstream>
#include <iostream>
#include <string>

#include "machine/device.h"
#include "machine/key_table.h"

// Every kind must have its name here: a kind missing from the switch stops
// the build.
#pragma GCC diagnostic error "-Wswitch"

namespace {

const char* nameOf(KeyKind kind) {
  switch (kind) {
    case KeyKind::Character:
      return "Character";
    case KeyKind::Return:
      return "Return";
    case KeyKind::Escape:
      return "Escape";
    case KeyKind::Backspace:
      return "Backspace";
    case KeyKind::CtrlC:
      return "CtrlC";
    case KeyKind::Other:
      return "Other";
    case KeyKind::CtrlU:
      return "CtrlU";
    case KeyKind::Resume:
      return "Resume";
    case KeyKind::CtrlW:
      return "CtrlW";
    case KeyKind::CtrlL:
      return "CtrlL";
    case KeyKind::F12:
      return "F12";
    case KeyKind::Delete:
      return "Delete";
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: page_facts_generator OUTPUT.js\n";
    return 2;
  }
  std::string kinds;
  // The kinds are numbered from 0 without a gap; the first number without
  // a name ends them.
  for (int n = 0; const char* name = nameOf(static_cast<KeyKind>(n)); ++n)
    kinds += std::string(n == 0 ? "" : ", ") + name + ": " + std::to_string(n);
  std::ofstream out(argv[1]);
  out << "// Written by the build (tools/page_facts_generator.cpp) from machine/key_table.h\n"
         "// and machine/device.h: do not edit.\n"
         "'use strict';\n\n"
         "var trivenFacts = {\n"
      << "  // The kinds of key the page hands the program.\n"
      << "  Kind: { " << kinds << " },\n"
      << "  screenColumns: " << kScreenColumns << ",\n"
      << "  screenRows: " << kScreenRows << ",\n"
      << "  cellWidth: " << kCellWidth << ",\n"
      << "  cellHeight: " << kCellHeight << ",\n"
      << "  cursorBarHeight: " << kCursorBarHeight << ",\n"
      << "  pictureWidth: " << kPlaneWidth << ",\n"
      << "  pictureHeight: " << kPlaneHeight << ",\n"
      << "};\n";
  out.close();
  if (!out) {
    std::cerr << "page_facts_generator: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
