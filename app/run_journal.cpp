#include "run_journal.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "argument_text.h"
#include "console/console.h"
#include "machine/journal_folder.h"

namespace {

// The front-end of a checking replay, which never reaches it.
class NoFrontend : public Frontend {
 public:
  Key nextKey(const TextScreen&, const GraphicPlane&, KeyWait) override { return unexpected(); }
  void awaitKey(const TextScreen&, const GraphicPlane&) override { unexpected(); }
  void beep() override {}
  DateTime now() override {
    unexpected();
    return {};
  }

 private:
  [[noreturn]] Key unexpected() { throw std::logic_error("the check went past the journal"); }
};

// Replays the journal with no front-end: empty when it fits the program and
// the logs are as its run left them, else why not.
std::string check(const journal::Contents& contents, std::size_t bytes) {
  Journal journal(nullptr, contents, bytes, Journal::Mode::Check);
  NoFrontend frontend;
  Machine machine(frontend);
  machine.setJournal(&journal);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ReplayChecked&) {
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // A way out cannot come from a journal: the program ended inside it.
  }
  return {};
}

}  // namespace

RunJournal journalForNewRun() {
  RunJournal run;
  const auto folder = journal::folderFromEnvironment();
  if (!folder) return run;
  run.folder = *folder;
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
    if (::chdir(contents.directory.c_str()) != 0) {
      const int e = errno;
      ::close(file.fd);
      return named + "its directory " + shownArgument(contents.directory) + ": " + std::strerror(e);
    }
    if (const std::string why = check(contents, bytes.size()); !why.empty()) {
      ::close(file.fd);
      return named + shownArgument(why);
    }
    out.othersUnfinished = waiting.size() - 1 - i;
    out.journal =
        std::make_unique<Journal>(fileStore(file.fd, std::move(file.path)), std::move(contents),
                                  bytes.size(), Journal::Mode::Resume);
    return {};
  }
  return "no unfinished race to resume";
}

std::string endJournal(RunJournal& run, bool endedTheProgramsWay) {
  if (!run.journal) return {};
  if (endedTheProgramsWay) run.journal->finish();
  run.journal.reset();
  const std::size_t left = journal::unfinished(run.folder).size();
  if (left == 0) return {};
  return "triven: " + unfinishedNote(left);
}

std::string unfinishedNote(std::size_t count) {
  if (count == 0) return {};
  if (count == 1) return "1 unfinished race; triven --resume goes on with it";
  return std::to_string(count) + " unfinished races; triven --resume goes on with the newest";
}
