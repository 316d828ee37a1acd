// Checks shared by the pty tests of hostile input, killed runs and failing
// files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "pty_session.h"

// The first thing in the program's output that a terminal would not take as
// drawing: a control byte other than CR, LF, BS and BEL, an escape other than a
// CSI sequence, a byte that is not UTF-8, or a C1 control. Empty when clean.
std::string unsafeOutput(const std::string& output);

// A fresh directory for one run, removed with everything in it.
struct ScratchDirectory {
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::filesystem::path path;
};

// Today's log name, yymmddRZ.TXT, as the program builds it.
std::string todaysLogName();

std::string readFile(const std::filesystem::path& p);

// Bytes typed in pieces while the output is read, so that neither side of
// the terminal blocks for long: for pastes far larger than its buffers.
void typeInPieces(PtySession& s, const std::string& bytes, std::size_t piece = 1024);

// The modes a new pseudo-terminal starts with: those the program finds and
// must hand back. (Read from the session itself they may already be the
// program's own, if it was quicker.)
termios freshPtyModes();

// What is wrong with the terminal as the run left it: modes other than
// those found before it, or output that does not end by handing it back.
// Empty when handed back. `echoedAfter` is what the test typed once the
// program may have ended: the terminal, its modes handed back, echoes it
// after the hand-back itself.
std::string handBackProblem(const PtySession& s, const termios& before,
                            std::string_view echoedAfter = {});
