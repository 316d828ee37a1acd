// The real program in a pseudo-terminal, playing the benchmark race: the
// processor time it uses while it waits for keys, and its peak memory.
#pragma once

#include <optional>
#include <string>

struct SessionFigures {
  double waitSeconds = 0;      // how long each wait was watched
  double keyWaitCpuMs = 0;     // processor time during a plain key wait
  long keyWaitWakeUps = 0;     // times the program was scheduled meanwhile
  double editorWaitCpuMs = 0;  // processor time while the correction editor waits
  long editorWaitWakeUps = 0;
  double raceCpuMs = 0;        // processor time of the whole race, start to closing question
  long peakResidentKb = 0;     // VmHWM at the closing question
  int exitStatus = -1;         // 0 only when the closing question took the last key
  bool reachedEditor = false;  // the editor's title was shown
};

// Plays the race in a pseudo-terminal of 80×25 with TERM=`term`, in the
// directory `directory`; nothing when the program cannot be started.
std::optional<SessionFigures> probeSession(const std::string& binary, const std::string& directory,
                                           const std::string& term, double waitSeconds);

// From the start of the program in a pseudo-terminal of 80×25 to the
// questions it asks its terminal, and to its first question on the
// terminal, in milliseconds (the medians of `runs`): with the terminal
// answering as xterm does, or answering nothing.
struct StartFigures {
  double askedMs = 0;
  double firstQuestionMs = 0;
};
std::optional<StartFigures> startFigures(const std::string& binary, const std::string& directory,
                                         const std::string& term, bool answering, int runs);
