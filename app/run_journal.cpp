/*
 * Finds or creates the journal for a run and settles it when the run is over. journalForRun fills
 * a RunJournal from journalForNewRun, which goes on without a journal if it has to, or from
 * journalForResume, which gives up with a reason instead. finishRun later passes it to endJournal,
 * which finishes the journal or leaves it for a resume. The folder travels along, so that
 * unfinished races can be counted again at the end.
 */
#include "run_journal.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "argument_text.h"
#include "flow/lost_run_check.h"
#include "machine/journal_folder.h"

RunJournal journalForNewRun() {
  RunJournal run;
  const auto folder = journal::folderFromEnvironment();
  if (!folder) return run;
  run.folder = *folder;
  // Counted before createLocked, so this run's own journal is not among them. The early returns
  // below keep the count, so the title can still name the lost races.
  run.othersUnfinished = journal::unfinished(*folder).size();
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) return run;
  std::string error;
  journal::LockedFile file = journal::createLocked(*folder, journal::header(directory), error);
  if (file.fd < 0) return run;
  run.journal =
      std::make_unique<Journal>(fileStore(file.fd, std::move(file.path)), std::string(directory));
  return run;
}

std::string journalForResume(RunJournal& out) {
  const auto folder = journal::folderFromEnvironment();
  if (!folder) return "no unfinished race to resume (neither XDG_STATE_HOME nor HOME is set)";
  out.folder = *folder;
  const std::vector<std::string> waiting = journal::unfinished(*folder);
  // A journal that cannot be taken is passed over; one that is taken but does not read, parse or
  // fit ends the search with its reason, and older ones are not tried.
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    journal::LockedFile file = journal::take(waiting[i]);
    if (file.fd < 0) continue;  // taken meanwhile by another resume
    const std::string named = "cannot resume " + shownArgument(file.path) + ": ";
    std::string bytes;
    std::string error;
    journal::Contents contents;
    if (!journal::readAll(file.fd, bytes, error) ||
        !(error = journal::parse(bytes, contents)).empty()) {
      ::close(file.fd);
      return named + error;
    }
    // checkLostRun compares the logs in the current directory, so the change has to come first.
    if (::chdir(contents.directory.c_str()) != 0) {
      // Saved because close may change errno.
      const int e = errno;
      ::close(file.fd);
      return named + "its directory " + shownArgument(contents.directory) + ": " + std::strerror(e);
    }
    if (const std::string why = checkLostRun(contents, bytes.size()); !why.empty()) {
      ::close(file.fd);
      return named + shownArgument(why);
    }
    // Leaves out this one and those skipped before it: of 3 waiting with the second taken, 3 - 1 -
    // 1 = 1.
    out.othersUnfinished = waiting.size() - 1 - i;
    out.journal =
        std::make_unique<Journal>(fileStore(file.fd, std::move(file.path)), std::move(contents),
                                  bytes.size(), Journal::Mode::Resume);
    return {};
  }
  return "no unfinished race to resume";
}

bool journalForRun(bool resume, RunJournal& out, std::string& note) {
  note.clear();
  if (!resume) {
    out = journalForNewRun();
    note = unfinishedNote(out.othersUnfinished);
    return true;
  }
  const std::string why = journalForResume(out);
  if (why.empty()) return true;
  std::fprintf(stderr, "triven: %s\n", why.c_str());
  return false;
}

std::string endJournal(RunJournal& run, bool endedTheProgramsWay) {
  if (!run.journal) return {};
  if (endedTheProgramsWay) run.journal->finish();
  run.journal.reset();
  const std::size_t left = journal::unfinished(run.folder).size();
  if (left == 0) return {};
  return "triven: " + unfinishedNote(left);
}

int finishRun(const RunEnd& end, RunJournal& journal, int endSignal) {
  if (end.failed) {
    std::fprintf(stderr, "triven: %s\n", end.error.c_str());
    // A run the program could not go on with is not one to resume.
    endJournal(journal, true);
    return kExitError;
  }
  const std::string left = endJournal(journal, end.programsWay());
  if (!left.empty() && end.programsWay()) std::fprintf(stderr, "%s\n", left.c_str());
  if (end.outcome == RunOutcome::EndRequested && endSignal != 0) {
    // With the default action back, the raise ends the process and the parent sees a death by
    // signal, not an exit status. The journal is settled above because the raise normally does not
    // return.
    std::signal(endSignal, SIG_DFL);
    std::raise(endSignal);
  }
  return end.status(endSignal);
}

std::string unfinishedNote(std::size_t count) {
  if (count == 0) return {};
  if (count == 1) return "1 unfinished race; triven --resume goes on with it";
  return std::to_string(count) + " unfinished races; triven --resume goes on with the newest";
}
