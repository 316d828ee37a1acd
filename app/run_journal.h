// The journal a run of the program keeps, as the terminal and the window set
// it up: a fresh one for a new run, or the newest unfinished one that can be
// resumed for --resume, checked by a silent replay before anything is shown
// or written. Also the listing of the unfinished races and their forgetting
// (--resume --list, --resume --forget N).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "flow/main_flow.h"
#include "flow/run_program.h"
#include "machine/journal.h"
#include "reporting_store.h"

struct RunJournal {
  std::unique_ptr<Journal> journal;  // none where no journal can be kept
  std::string folder;                // empty where there is none to use
  // The journal of the run being resumed, as a refusal names it.
  std::string resumed;
  // Unfinished races left besides this run's own when it started.
  std::size_t othersUnfinished = 0;
  // For --resume: newer unfinished races passed over, as they cannot be
  // resumed.
  std::size_t newerRefused = 0;
  std::shared_ptr<JournalLoss> loss = std::make_shared<JournalLoss>();
};

// --resume --list or --resume --forget N: does it, and returns the exit
// status. Nothing when the options ask for neither.
std::optional<int> listOrForget(const Options& options);

// The journal of a new run, or (`resume`) of the lost run to go on with.
// False, with the line that says why on standard error, when a resume
// cannot be made. `note` becomes the title's note as the run starts: a
// journal that cannot be kept, lost races waiting (empty when neither).
bool journalForRun(bool resume, RunJournal& out, std::string& note);

// After the run: the journal is removed when the run ended the program's
// way; the line that names `triven --resume` when unfinished races are left
// (empty when none).
std::string endJournal(RunJournal& run, bool endedTheProgramsWay);

// The end of a native run (see runProgram): the error named on standard
// error, the journal ended (kept for --resume unless the run ended the
// program's way), a journal that could not be kept and the lost races still
// waiting named; then the exit status. An end asked for by `endSignal` ends
// the process as that signal would.
int finishRun(const RunEnd& end, RunJournal& journal, int endSignal);

// The note for the title at the start of a new run, empty when no unfinished
// race is waiting.
std::string unfinishedNote(std::size_t count);
