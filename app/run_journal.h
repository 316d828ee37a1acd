// The journal a run of the program keeps, as the terminal and the window set
// it up: a fresh one for a new run, or the newest unfinished one for
// --resume, checked by a silent replay before anything is shown or written.
#pragma once

#include <memory>
#include <string>

#include "flow/main_flow.h"
#include "flow/run_program.h"
#include "machine/journal.h"

struct RunJournal {
  std::unique_ptr<Journal> journal;  // none where no journal can be kept
  std::string folder;
  // Unfinished races left besides this run's own when it started.
  std::size_t othersUnfinished = 0;
};

// A journal for a new run in the current directory. Without a folder for it
// (no HOME), or one that cannot be written, the run goes on without.
RunJournal journalForNewRun();

// For --resume: the newest unfinished journal whose run is no longer
// running, replayed silently to check it and the logs, in its run's
// directory (made the current one). An empty text and `out` ready to replay,
// or the one line that says why not.
std::string journalForResume(RunJournal& out);

// The journal of a new run, or (`resume`) of the lost run to go on with.
// False, with the line that says why on standard error, when a resume
// cannot be made. `note` becomes the title's note for a new run when a lost
// race waits (empty otherwise).
bool journalForRun(bool resume, RunJournal& out, std::string& note);

// After the run: the journal is removed when the run ended the program's
// way; the line that names `triven --resume` when unfinished races are left
// (empty when none).
std::string endJournal(RunJournal& run, bool endedTheProgramsWay);

// The end of a native run (see runProgram): the error named on standard
// error, the journal ended (kept for --resume unless the run ended the
// program's way), the lost races still waiting named; then the exit status.
// An end asked for by `endSignal` ends the process as that signal would.
int finishRun(const RunEnd& end, RunJournal& journal, int endSignal);

// The note for the title at the start of a new run, empty when no unfinished
// race is waiting.
std::string unfinishedNote(std::size_t count);
