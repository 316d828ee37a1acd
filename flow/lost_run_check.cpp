#include "flow/lost_run_check.h"

#include <stdexcept>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/journal.h"
#include "machine/machine.h"

namespace {

// The front-end of a checking replay, which never reaches it.
class NoFrontend : public Frontend {
 public:
  KeyOrWayOut nextKey(const TextScreen&, const GraphicPlane&, KeyWait) override { unexpected(); }
  void awaitKey(const TextScreen&, const GraphicPlane&) override { unexpected(); }
  void beep() override {}
  DateTime now() override { unexpected(); }

 private:
  [[noreturn]] void unexpected() { throw std::logic_error(kCheckWentPast); }
};

}  // namespace

std::string checkLostRun(const journal::Contents& contents, std::size_t bytes, FileSystem& files) {
  Journal journal(nullptr, contents, bytes, Journal::Mode::Check);
  NoFrontend frontend;
  Machine machine(frontend);
  machine.setJournal(&journal);
  machine.setFiles(files);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ReplayChecked&) {
  } catch (const std::exception& e) {
    return e.what();
  }
  // The program ended inside the journal: its logs were checked as they closed.
  return {};
}
