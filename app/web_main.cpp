// triven: the program's entry point in a web page. Each run plays until the
// end or a break; the page then offers a new start, which begins a fresh run
// on a fresh machine. Every run keeps its journal in the browser's storage;
// a lost one (the tab closed in the middle of a race) is offered at the next
// load, and 「続きから / Resume」 replays it and goes on.
#include <memory>
#include <string>

#include "flow/lost_run_check.h"
#include "flow/run_program.h"
#include "machine/journal.h"
#include "web/browser.h"
#include "web/page_files.h"
#include "web/web_frontend.h"
#include "web/web_journal.h"

namespace {

// The lost run of `key` checked and taken, or nothing (the page is told why).
std::unique_ptr<Journal> lostRun(const std::string& key) {
  const std::string bytes = web_journal::text(key);
  journal::Contents contents;
  std::string why = bytes.empty() ? "it is gone" : journal::parse(bytes, contents);
  if (why.empty() && contents.directory != web_journal::kDirectory) why = "it is not this page's";
  if (why.empty()) why = checkLostRun(contents, bytes.size(), pageFiles());
  if (!why.empty()) {
    browser::notice(why);
    return nullptr;
  }
  auto store = web_journal::taken(key);
  if (!store) {
    browser::notice("another tab has it");
    return nullptr;
  }
  return std::make_unique<Journal>(std::move(store), std::move(contents), bytes.size(),
                                   Journal::Mode::Resume);
}

}  // namespace

int main() {
  WebFrontend frontend;
  for (;;) {
    std::unique_ptr<Journal> journal;
    if (const std::string key = browser::takeResumeChoice(); !key.empty()) journal = lostRun(key);
    if (!journal) {
      if (auto store = web_journal::fresh(journal::header(web_journal::kDirectory)))
        journal = std::make_unique<Journal>(std::move(store), web_journal::kDirectory);
    }
    frontend.startAgain();
    const RunEnd end = runProgram(frontend, journal.get(), {}, pageFiles());
    // A refused resume keeps its journal for another try.
    if (journal && !end.refused) journal->finish();
    journal.reset();
    // A run that gave way to a lost one (before its first key) is followed
    // by that one at once; any other end waits for a new start.
    if (end.failed)
      browser::waitForRestart(browser::RunEnded::Failed, end.error);
    else if (end.outcome == RunOutcome::Broken)
      browser::waitForRestart(browser::RunEnded::Broken, {});
    else if (end.outcome != RunOutcome::EndRequested)
      browser::waitForRestart(browser::RunEnded::Finished, {});
  }
}
