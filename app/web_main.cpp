// triven: the program's entry point in a web page. Each run plays until the
// end or a break; the page then offers a new start, which begins a fresh run
// on a fresh machine.
#include <exception>
#include <string>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "web/browser.h"
#include "web/web_frontend.h"

int main() {
  WebFrontend frontend;
  for (;;) {
    int outcome = 0;
    std::string message;
    {
      Machine machine(frontend);
      Console console(machine);
      frontend.startAgain();
      try {
        outcome = runMainFlow(console) == RunOutcome::Broken ? 1 : 0;
      } catch (const std::exception& e) {
        // A log that cannot be written: the screen as it is, then the error.
        outcome = 2;
        message = e.what();
      }
      frontend.show(machine.screen(), machine.plane());
    }
    browser::waitForRestart(outcome, message);
  }
}
