// A journal's store that tells, once, when the journal can no longer be
// kept (a full disk, a folder gone), so that no journal is dropped in
// silence: the journal itself then goes on without.
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "machine/journal.h"
#include "machine/shown_text.h"

// Why a run keeps no journal, said once where the user sees it: in the
// front-end's title (`show`, set by the entry point once it has one) when it
// happens, and on the line after the final screen.
struct JournalLoss {
  std::string why;  // empty while the journal is kept
  std::function<void(const std::string& note)> show;
};

inline std::string notKeptNote(const std::string& why) {
  return "no journal is kept (" + why + "): a lost race cannot be resumed";
}

// Hands every call of JournalStore on to the file's store (a call not
// passed on would be lost: a sync never made); a failure is told once.
class ReportingStore : public JournalStore {
 public:
  ReportingStore(std::unique_ptr<JournalStore> store, std::string path,
                 std::shared_ptr<JournalLoss> loss)
      : store_(std::move(store)), path_(std::move(path)), loss_(std::move(loss)) {}
  bool append(const std::string& bytes) override { return told(store_->append(bytes)); }
  bool cut(std::size_t length) override { return told(store_->cut(length)); }
  bool restart(const std::string& header) override { return told(store_->restart(header)); }
  void remove() override { store_->remove(); }
  bool sync() override { return told(store_->sync()); }
  void syncSoon() override { store_->syncSoon(); }
  bool dueAtKeyWait() override { return store_->dueAtKeyWait(); }
  void atKeyWait() override { store_->atKeyWait(); }

 private:
  bool told(bool kept) {
    if (kept || !loss_->why.empty()) return kept;
    loss_->why = shownText(path_) + ": " + std::strerror(errno);
    if (loss_->show) loss_->show("triven: " + notKeptNote(loss_->why));
    return kept;
  }
  std::unique_ptr<JournalStore> store_;
  std::string path_;
  std::shared_ptr<JournalLoss> loss_;
};
