/*
 * Carries journal calls from C++ into the page's Module['journalStore'], turning its answers into
 * true or false. A PageStore is handed out only once that store has created or taken the journal.
 * It holds no state: its calls pass no key, so the JavaScript side keeps track of which journal
 * they act on.
 */
#include "web/web_journal.h"

#include <emscripten.h>

// Waits for the journal's lock: another tab never sees it unheld.
EM_ASYNC_JS(int, triven_journal_create, (const char* header), {
  var text = UTF8ToString(header);
  return (await Module['journalStore'].create(text)) ? 1 : 0;
});
EM_JS(int, triven_journal_take, (const char* key),
      { return Module['journalStore'].take(UTF8ToString(key)) ? 1 : 0; });
EM_JS(int, triven_journal_append, (const char* text),
      { return Module['journalStore'].append(UTF8ToString(text)) ? 1 : 0; });
EM_JS(int, triven_journal_cut, (int length),
      { return Module['journalStore'].cut(length) ? 1 : 0; });
EM_JS(void, triven_journal_remove, (), { Module['journalStore'].remove(); });
// The journal's length in bytes (-1 when there is none), then its text.
EM_JS(int, triven_journal_length, (const char* key), {
  var text = Module['journalStore'].text(UTF8ToString(key));
  return text == null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, triven_journal_copy, (const char* key, char* buffer, int size), {
  var text = Module['journalStore'].text(UTF8ToString(key));
  stringToUTF8(text == null ? "" : text, buffer, size);
});

namespace {

// Journals are ASCII text: what goes through UTF-8 comes back unchanged.
class PageStore : public JournalStore {
 public:
  bool append(const std::string& bytes) override {
    return triven_journal_append(bytes.c_str()) != 0;
  }
  bool cut(std::size_t length) override {
    return triven_journal_cut(static_cast<int>(length)) != 0;
  }
  // create suspends the program through Asyncify until the store's promise settles, so this
  // returns only with its answer. The old journal is removed before the new one is asked for.
  bool restart(const std::string& header) override {
    triven_journal_remove();
    return triven_journal_create(header.c_str()) != 0;
  }
  void remove() override { triven_journal_remove(); }
};

}  // namespace

namespace web_journal {

std::unique_ptr<JournalStore> fresh(const std::string& header) {
  if (triven_journal_create(header.c_str()) == 0) return nullptr;
  return std::make_unique<PageStore>();
}

std::unique_ptr<JournalStore> taken(const std::string& key) {
  if (triven_journal_take(key.c_str()) == 0) return nullptr;
  return std::make_unique<PageStore>();
}

std::string text(const std::string& key) {
  const int length = triven_journal_length(key.c_str());
  // No journal (-1) and an empty one (0) both give an empty string.
  if (length <= 0) return {};
  // stringToUTF8 ends its text with a NUL, so 5 bytes of text need a buffer of 6, cut back to 5
  // afterwards.
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  triven_journal_copy(key.c_str(), out.data(), length + 1);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace web_journal
