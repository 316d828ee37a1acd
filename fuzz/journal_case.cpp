/*
 * Takes the bytes through parsing, writing back and replaying, and stops at the first check that
 * fails. The later steps work on the contents the parser filled in, so a refused input ends the
 * case early, and well if its reason is one line. The replay sees only a disk in memory, made
 * afresh for each case.
 */
#include "fuzz/journal_case.h"

#include <string_view>

#include "flow/lost_run_check.h"
#include "machine/journal_format.h"
#include "machine/memory_file_system.h"

std::string runJournalCase(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  journal::Contents contents;
  const std::string why = journal::parse(bytes, contents);
  if (!why.empty()) {
    if (why.find('\n') != std::string::npos) return "a refusal of more than one line";
    return {};
  }
  // Must come before the substr below, which throws when its start lies past the end.
  if (contents.wholeBytes > size) return "whole records past the end";
  // An unfinished last record may remain, but without a newline.
  if (bytes.substr(contents.wholeBytes).find('\n') != std::string_view::npos)
    return "a whole record left unread";
  std::string written = journal::header(contents.directory, contents.version);
  for (const journal::Record& r : contents.records) written += journal::format(r);
  if (written != bytes.substr(0, contents.wholeBytes))
    return "the records read do not write back as they were";

  // The replay's directory on a disk in memory, without the run's log.
  MemoryFileSystem files;
  files.putFolder("/races");
  files.changeDirectory("/races");
  const std::string refused = checkLostRun(contents, size, files);
  if (refused.find('\n') != std::string::npos) return "a refusal of more than one line";
  if (refused == kCheckWentPast) return "the replay went past the journal to the front-end";
  if (!files.files().empty()) return "the replay wrote a file";
  return {};
}
