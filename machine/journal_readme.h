// The README the program leaves in its journal folder, so that whoever
// finds the folder knows what it holds and how a journal is written.
#pragma once

#include <string_view>

// Holds, as one raw string, the text that explains the journal folder and the record format to a
// reader without the program. It describes what format writes and parse accepts in
// journal_format.cpp, and nothing ties the two together when compiling, so a change to a record,
// to the version line or to the treatment of cut lines and trailing NULs must be made here by hand
// as well. By its rules "key 6e" is a typed n, and "key 006f74686572" the key without a character
// called other. Line breaks and spacing inside the string are part of the text.
inline constexpr std::string_view kJournalReadme =
    R"(triven keeps a journal of every run here, so that a race lost before its
end (a dropped connection, a shut-down, a killed process, a closed window)
can go on with `triven --resume`: its keys are replayed and its log ends as
if nothing had happened. A journal is removed when its run ends the
program's way: the closing question's end, Ctrl+C, or an error it showed. A
journal whose run is still running is locked (flock) by it.

Each journal is a file run-<seconds>-<process>-<count>.journal (mode
0600): when its run started, its process, and which of that process's
journals it is (`triven --resume --list` lists them, `--forget N` removes
one). It is text of one record a line, each ended by a line feed:

  triven journal 2     the version line, always first (journals of
                       version 1, without moved records, are read too)
  dir <hex>            the directory the run ran in (where its logs lie)
  key <hex>            a key the program took: its Shift-JIS bytes, or a
                       key without a character: 00 then other,
                       eraseline, eraseword or unconvertible
  clock yyyy-mm-dd hh:mm:ss
                       a reading of the clock the program took
  log <hex> <length>   a log opened: its name, and its length in bytes
                       once opened (its end-of-file mark cut)
  wrote <length>       a write to that log, and its length after it
  out break|hangup|end a way out the run was told of (Ctrl+C, a hang-up,
                       SIGTERM or a closed window)
  moved <n> <length>   the open log's write n (counted from 1 after its
                       opening) and later ones went on at <length>, since
                       the log held other text where they were to go; the
                       wrote records before this one say where they were
                       to go, and are read as moved

<hex> is the bytes in lower-case hexadecimal, <length> a decimal number.
Records are written as they happen, one write each. What a log will
receive is in the journal, synced, before the log changes; the keys are
synced within about a second. A last line without its
line feed was cut by a loss in the middle of its write and is dropped; any
other line that is none of these makes the journal one --resume refuses.
The file may end in NUL bytes, room made ready for records to come: they
are no records.
)";
