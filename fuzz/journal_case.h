// One fuzz case of the journal reader: arbitrary bytes read as a run's
// journal and, when they are one, replayed through the whole program as
// --resume checks a journal, in a directory without its log on a disk in
// memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Returns the first broken invariant, or an empty text: a journal that is
// read writes back as the bytes it was read from (up to its last whole
// record); one that is refused says why in one line; a replay ends with the
// check's end, a refusal or the program's end, never a crash, and writes no
// file.
std::string runJournalCase(const std::uint8_t* data, std::size_t size);
