// The journal of a run on the page, kept in the browser's storage
// (web/journal_store.js).
#pragma once

#include <memory>
#include <string>

#include "machine/journal.h"

namespace web_journal {

// The directory of every run on the page: its logs lie there.
inline constexpr const char* kDirectory = "/logs";

// A fresh journal for a new run, held by this tab, or nothing when the
// storage takes none. It is written from the run's first record on.
std::unique_ptr<JournalStore> fresh(const std::string& header);
// A lost run's journal, offered by this tab, taken to go on with; nothing
// when this tab no longer holds it.
std::unique_ptr<JournalStore> taken(const std::string& key);
// A journal's text; empty when there is none of that key.
std::string text(const std::string& key);

}  // namespace web_journal
