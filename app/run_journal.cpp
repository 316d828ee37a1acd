/*
 * Starts, resumes, lists, forgets and ends the journals that let a lost race be replayed. A new
 * run gets a freshly created locked journal, while a resume walks the unfinished ones from the
 * newest and takes the first that passes its check. The listing and the resume share one check, so
 * both judge a race alike, and race numbers are positions in the same list counted from 1. The
 * resulting RunJournal goes from journalForRun through the run to finishRun, with its loss record
 * shared between it and the store. A journal that cannot be kept never stops a new run.
 */
#include "run_journal.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "argument_text.h"
#include "flow/lost_run_check.h"
#include "machine/journal_folder.h"

namespace {

constexpr const char* kListing = "triven --resume --list";

std::unique_ptr<JournalStore> reportingStore(journal::LockedFile file,
                                             const std::shared_ptr<JournalLoss>& loss) {
  // Both stores need the path, so it is copied before file.path is moved into the inner one.
  std::string path = file.path;
  return std::make_unique<ReportingStore>(fileStore(file.fd, std::move(file.path)), std::move(path),
                                          loss);
}

// The journal folder for --resume and its listing: empty, or the line that
// refuses (`none` set where there is simply no unfinished race).
std::string folderForResume(std::string& folder, bool& none) {
  // A caller that gets a line back tells the two cases apart by this flag: true means nothing is
  // there to resume, false means the folder itself is at fault.
  none = false;
  const auto path = journal::folderFromEnvironment();
  if (!path) {
    none = true;
    return "no unfinished race to resume (neither XDG_STATE_HOME nor HOME is set)";
  }
  folder = *path;
  bool missing = false;
  const std::string why = journal::checkFolder(folder, false, &missing);
  if (missing) {
    none = true;
    return "no unfinished race to resume";
  }
  if (!why.empty()) return "cannot resume: the journal folder " + why;
  return {};
}

// A lost run ready to go on with: its journal locked, read and checked.
struct Examined {
  journal::LockedFile file;
  journal::Contents contents;
  // Size of the journal as read, which the replay check and the resumed Journal both take along
  // with the contents.
  std::size_t bytes = 0;
  bool running = false;  // taken meanwhile by a run
};

// Takes the journal and checks it with a silent replay in its run's
// directory (made the current one): empty when it can be resumed, else
// why not.
std::string examine(const journal::Waiting& w, Examined& out) {
  if (!w.unreadable.empty()) return w.unreadable;
  std::string error;
  // From here the lock is held, even when a later step refuses the race: the caller must either
  // release() it or move the file into a store.
  out.file = journal::take(w.path, error);
  if (out.file.fd < 0) {
    // No descriptor and no error means that another process holds the lock; with an error text the
    // taking itself failed.
    out.running = error.empty();
    return error.empty() ? "a running triven has it" : error;
  }
  std::string bytes;
  std::string why;
  // Either step leaves its reason in why: readAll fills it on failure, and parse returns it, empty
  // when the contents are good.
  if (!journal::readAll(out.file.fd, bytes, why) ||
      !(why = journal::parse(bytes, out.contents)).empty())
    return why;
  out.bytes = bytes.size();
  // The directory stays current after the return, so a resumed run goes on where the lost one ran.
  // It has to be set before the replay check below.
  if (::chdir(out.contents.directory.c_str()) != 0)
    return "its directory " + shownArgument(out.contents.directory) + ": " + std::strerror(errno);
  return shownArgument(checkLostRun(out.contents, out.bytes));
}

// Does nothing where the lock was never taken, and the reset to -1 makes a second call harmless.
void release(Examined& e) {
  if (e.file.fd >= 0) ::close(e.file.fd);
  e.file.fd = -1;
}

std::string whenChanged(const std::timespec& t) {
  std::tm local{};
  // The question mark stays when the time cannot be converted.
  char text[32] = "?";
  if (::localtime_r(&t.tv_sec, &local) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// One race of the listing: when, how far, where.
std::string described(const journal::Waiting& w) {
  std::string line = whenChanged(w.changed) + "  ";
  // An unreadable journal has no contents to describe, so its path stands in for the key count and
  // directory.
  if (!w.unreadable.empty()) return line + shownArgument(w.path);
  line += std::to_string(w.keys) + (w.keys == 1 ? " key" : " keys");
  for (const journal::Record& r : w.contents.records)
    if (const auto* log = std::get_if<journal::LogRecord>(&r)) {
      // Just the first log is named, however many the race recorded.
      line += ", log " + shownArgument(log->name);
      break;
    }
  return line + ", in " + shownArgument(w.contents.directory);
}

// Checks each race in full, replay included, so the listing can say why one would be refused.
// Having no race is a normal answer with status 0; a faulty folder is a usage error.
int listRaces() {
  std::string folder;
  bool none = false;
  if (const std::string why = folderForResume(folder, none); !why.empty()) {
    if (none) {
      std::puts("No unfinished race.");
      return 0;
    }
    std::fprintf(stderr, "triven: %s\n", why.c_str());
    return kExitUsage;
  }
  const std::vector<journal::Waiting> waiting = journal::unfinished(folder);
  if (waiting.empty()) {
    std::puts("No unfinished race.");
    return 0;
  }
  std::printf("Unfinished races, the newest first (in %s):\n", shownArgument(folder).c_str());
  // Number of the newest race that can be resumed, 0 while none is found. If race 1 is refused and
  // race 2 passes, it becomes 2, the race a plain --resume would pick.
  std::size_t first = 0;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    Examined e;
    const std::string why = examine(waiting[i], e);
    // The lock was needed for the check alone; holding it longer would keep a real resume from
    // taking the race.
    release(e);
    std::printf("%3zu  %s\n", i + 1, described(waiting[i]).c_str());
    if (!why.empty())
      std::printf("     cannot be resumed: %s\n", why.c_str());
    else if (first == 0)
      first = i + 1;
  }
  if (first != 0)
    std::printf("triven --resume goes on with %zu; triven --resume --forget N forgets N.\n", first);
  else
    std::puts("None can be resumed; triven --resume --forget N forgets N.");
  return 0;
}

int forgetRace(int number) {
  std::string folder;
  bool none = false;
  // A missing folder is let through here, so that it ends in the same message as a number that is
  // not in the list.
  if (const std::string why = folderForResume(folder, none); !why.empty() && !none) {
    std::fprintf(stderr, "triven: %s\n", why.c_str());
    return kExitUsage;
  }
  const std::vector<journal::Waiting> waiting =
      none ? std::vector<journal::Waiting>{} : journal::unfinished(folder);
  // The lower bound matters for 0, which would pass the size comparison and then index before the
  // first entry.
  if (number < 1 || static_cast<std::size_t>(number) > waiting.size()) {
    std::fprintf(stderr, "triven: there is no unfinished race %d (%s lists them)\n", number,
                 kListing);
    return kExitUsage;
  }
  const journal::Waiting& w = waiting[static_cast<std::size_t>(number - 1)];
  std::string error;
  const journal::LockedFile file = journal::take(w.path, error);
  // Only a lock held by another process stops the forgetting. A journal that could not be taken
  // for another reason is still removed, as it may be one that can never be resumed.
  if (file.fd < 0 && error.empty()) {
    std::fprintf(stderr, "triven: race %d is being resumed by a running triven\n", number);
    return kExitUsage;
  }
  // Removed while the lock is held, so no other run can take it in between.
  const bool removed = ::unlink(w.path.c_str()) == 0;
  // Saved at once, since close() may overwrite errno.
  const int e = errno;
  if (file.fd >= 0) ::close(file.fd);
  if (!removed) {
    std::fprintf(stderr, "triven: cannot forget race %d: %s\n", number, std::strerror(e));
    return kExitError;
  }
  std::printf("Forgot race %d: %s\n", number, described(w).c_str());
  return 0;
}

// Each early return leaves journal null; loss->why carries the reason, except where no folder is
// configured.
RunJournal journalForNewRun() {
  RunJournal run;
  const auto folder = journal::folderFromEnvironment();
  // Without either variable runs keep none, as documented: no fault to tell.
  if (!folder) return run;
  if (std::string why = journal::checkFolder(*folder, true); !why.empty()) {
    run.loss->why = std::move(why);
    return run;
  }
  // Set only once the folder has passed its check; endJournal looks for unfinished races only
  // where this is not empty.
  run.folder = *folder;
  // Counted before this run's own journal is created, so that it is not among them.
  run.othersUnfinished = journal::unfinished(*folder).size();
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) {
    run.loss->why = std::string("the current directory: ") + std::strerror(errno);
    return run;
  }
  std::string error;
  journal::LockedFile file = journal::createLocked(*folder, journal::header(directory), error);
  if (file.fd < 0) {
    run.loss->why = error;
    return run;
  }
  run.journal =
      std::make_unique<Journal>(reportingStore(std::move(file), run.loss), std::string(directory));
  return run;
}

// Returns an empty string with out filled, or the line that refuses. Races held by a running
// process are skipped without counting as refused.
std::string journalForResume(RunJournal& out) {
  bool none = false;
  if (const std::string why = folderForResume(out.folder, none); !why.empty()) return why;
  const std::vector<journal::Waiting> waiting = journal::unfinished(out.folder);
  std::size_t refused = 0;
  std::size_t lastRefused = 0;
  std::string lastWhy;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    Examined e;
    const std::string why = examine(waiting[i], e);
    if (e.running) continue;
    if (!why.empty()) {
      release(e);
      ++refused;
      lastRefused = i;
      lastWhy = why;
      continue;
    }
    // With three waiting, the first refused and the second taken, this gives 2 others and 1 newer
    // refused.
    out.othersUnfinished = waiting.size() - 1;
    out.newerRefused = refused;
    out.resumed = waiting[i].path;
    // The lock moves into the store here, so this path does not call release().
    out.journal = std::make_unique<Journal>(reportingStore(std::move(e.file), out.loss),
                                            std::move(e.contents), e.bytes, Journal::Mode::Resume);
    return {};
  }
  if (refused == 0) return "no unfinished race to resume";
  // A single refusal can be explained in full. Its number is its place in the list: at index 1,
  // behind a race that is running, it is forgotten with 2.
  if (refused == 1)
    return "cannot resume " + shownArgument(waiting[lastRefused].path) + ": " + lastWhy +
           " (triven --resume --forget " + std::to_string(lastRefused + 1) + " forgets it)";
  return "none of the " + std::to_string(refused) + " unfinished races can be resumed (" +
         kListing + " says why; triven --resume --forget N forgets one)";
}

}  // namespace

std::optional<int> listOrForget(const Options& options) {
  if (options.list) return listRaces();
  // Zero means that no forgetting was asked for; any other number has its range checked in
  // forgetRace.
  if (options.forget != 0) return forgetRace(options.forget);
  return std::nullopt;
}

bool journalForRun(bool resume, RunJournal& out, std::string& note) {
  note.clear();
  if (!resume) {
    // This replaces out.loss as well, so a caller may set loss->show only after this call.
    out = journalForNewRun();
    if (!out.loss->why.empty()) note = notKeptNote(out.loss->why);
    if (const std::string waiting = unfinishedNote(out.othersUnfinished); !waiting.empty())
      note += (note.empty() ? "" : "; ") + waiting;
    return true;
  }
  const std::string why = journalForResume(out);
  if (!why.empty()) {
    std::fprintf(stderr, "triven: %s\n", why.c_str());
    return false;
  }
  if (out.newerRefused != 0)
    note = std::to_string(out.newerRefused) + " newer unfinished race" +
           (out.newerRefused == 1 ? "" : "s") + " cannot be resumed (" + kListing + " says why)";
  return true;
}

std::string endJournal(RunJournal& run, bool endedTheProgramsWay) {
  // Without finish() the journal stays on disk for a later --resume.
  if (run.journal && endedTheProgramsWay) run.journal->finish();
  // Let go before the count below, so that the listing meets this run's journal as it was left.
  run.journal.reset();
  // The listing also clears what holds nothing to resume (this run's own
  // journal, when it ended before its first key).
  const std::size_t left = run.folder.empty() ? 0 : journal::unfinished(run.folder).size();
  if (left == 0) return {};
  return "triven: " + unfinishedNote(left);
}

int finishRun(const RunEnd& end, RunJournal& journal, int endSignal) {
  // The callback may refer to a front end that is already gone, and ending the journal could still
  // report a loss.
  journal.loss->show = nullptr;
  if (end.refused) {
    // Nothing of the lost run is lost: its journal stays for another try.
    std::fprintf(stderr, "triven: cannot resume %s: %s\n", shownArgument(journal.resumed).c_str(),
                 shownArgument(end.error).c_str());
    endJournal(journal, false);
    return end.status(endSignal);
  }
  if (end.failed) {
    std::fprintf(stderr, "triven: %s\n", end.error.c_str());
    // A run the program could not go on with is not one to resume.
    endJournal(journal, true);
    return kExitError;
  }
  // Called whatever the ending, because it also closes the journal; the line it returns is shown
  // only for an end the program's way.
  const std::string left = endJournal(journal, end.programsWay());
  // Read after endJournal, so that a loss recorded while ending is told too.
  if (!journal.loss->why.empty())
    std::fprintf(stderr, "triven: %s\n", notKeptNote(journal.loss->why).c_str());
  if (!left.empty() && end.programsWay()) std::fprintf(stderr, "%s\n", left.c_str());
  if (end.outcome == RunOutcome::EndRequested && endSignal != 0) {
    // With the default action restored, raise() ends the process as the signal would, so the
    // journal and messages must be finished by now. The return below serves a signal that does not
    // end it.
    std::signal(endSignal, SIG_DFL);
    std::raise(endSignal);
  }
  return end.status(endSignal);
}

std::string unfinishedNote(std::size_t count) {
  if (count == 0) return {};
  // The only race is always number 1, so the command can be given complete.
  if (count == 1)
    return "1 unfinished race: triven --resume goes on with it, triven --resume --forget 1 "
           "forgets it";
  return std::to_string(count) +
         " unfinished races: triven --resume goes on with the newest it can, " + kListing +
         " lists them, triven --resume --forget N forgets one";
}
