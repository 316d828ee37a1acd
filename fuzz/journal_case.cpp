/*
 * Parses the bytes as a journal and checks what must hold for either answer. A refusal has to fit
 * on one line; an accepted journal has to write back as the same bytes and is then replayed in a
 * new temporary directory, which must still be empty afterwards. The first check that fails ends
 * the case with its text.
 */
#include "fuzz/journal_case.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "flow/lost_run_check.h"
#include "machine/journal_format.h"

namespace {

// A scratch directory made the current one for the replay.
struct Scratch {
  Scratch() : before(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "triven-j-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern becomes the real name; on failure path stays
    // empty and the current directory is unchanged.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    if (!path.empty()) std::filesystem::current_path(path);
  }
  ~Scratch() {
    std::filesystem::current_path(before);
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path before;
  std::filesystem::path path;
};

}  // namespace

std::string runJournalCase(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  journal::Contents contents;
  const std::string why = journal::parse(bytes, contents);
  if (!why.empty()) {
    if (why.find('\n') != std::string::npos) return "a refusal of more than one line";
    return {};
  }
  // Checked before the substr below, which throws when its start is past the end.
  if (contents.wholeBytes > size) return "whole records past the end";
  if (bytes.substr(contents.wholeBytes).find('\n') != std::string_view::npos)
    return "a whole record left unread";
  std::string written = journal::header(contents.directory);
  for (const journal::Record& r : contents.records) written += journal::format(r);
  if (written != bytes.substr(0, contents.wholeBytes))
    return "the records read do not write back as they were";

  Scratch scratch;
  if (scratch.path.empty()) return {};
  const std::string refused = checkLostRun(contents, size);
  if (refused.find('\n') != std::string::npos) return "a refusal of more than one line";
  if (refused == kCheckWentPast) return "the replay went past the journal to the front-end";
  // A default-made iterator is the end, so inequality means at least one entry.
  if (std::filesystem::directory_iterator(scratch.path) != std::filesystem::directory_iterator())
    return "the replay wrote a file";
  return {};
}
