// triven: the program's entry point in a web page. Each run plays until the
// end or a break; the page then offers a new start, which begins a fresh run
// on a fresh machine. Every run keeps its journal in the browser's storage;
// a lost one (the tab closed in the middle of a race) is offered at the next
// load, and 「続きから / Resume」 replays it and goes on.
#include <exception>
#include <memory>
#include <string>

#include "console/console.h"
#include "flow/lost_run_check.h"
#include "flow/main_flow.h"
#include "machine/journal.h"
#include "machine/machine.h"
#include "web/browser.h"
#include "web/web_frontend.h"
#include "web/web_journal.h"

namespace {

// The lost run of `key` checked and taken, or nothing (the page is told why).
std::unique_ptr<Journal> lostRun(const std::string& key) {
  const std::string bytes = web_journal::text(key);
  journal::Contents contents;
  std::string why = bytes.empty() ? "it is gone" : journal::parse(bytes, contents);
  if (why.empty() && contents.directory != web_journal::kDirectory) why = "it is not this page's";
  if (why.empty()) why = checkLostRun(contents, bytes.size());
  if (!why.empty()) {
    browser::notice(why);
    return nullptr;
  }
  return std::make_unique<Journal>(web_journal::taken(key), std::move(contents), bytes.size(),
                                   Journal::Mode::Resume);
}

}  // namespace

int main() {
  WebFrontend frontend;
  for (;;) {
    int outcome = 0;
    std::string message;
    bool givenWay = false;
    {
      std::unique_ptr<Journal> journal;
      if (const std::string key = browser::takeResumeChoice(); !key.empty()) journal = lostRun(key);
      if (!journal) {
        if (auto store = web_journal::fresh(journal::header(web_journal::kDirectory)))
          journal = std::make_unique<Journal>(std::move(store), web_journal::kDirectory);
      }
      Machine machine(frontend);
      machine.setJournal(journal.get());
      Console console(machine);
      frontend.startAgain();
      try {
        const RunOutcome end = runMainFlow(console);
        outcome = end == RunOutcome::Broken ? 1 : 0;
        // The run gave way to a lost one before its first key.
        givenWay = end == RunOutcome::EndRequested;
      } catch (const std::exception& e) {
        // A log that cannot be written: the screen as it is, then the error.
        outcome = 2;
        message = e.what();
      }
      if (journal) journal->finish();
      if (!givenWay) frontend.show(machine.screen(), machine.plane());
    }
    if (!givenWay) browser::waitForRestart(outcome, message);
  }
}
