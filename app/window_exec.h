// `triven --window`: the window is a program of its own, `triven-window`,
// installed beside this one, so that the terminal program links no SDL2 and
// starts as lean as ever.
#pragma once

// Puts triven-window in this process's place with the window's options
// (scale 0: the largest of 1 to 3 that fits the display; `resume`: the
// newest lost race). Returns only when it cannot, with kExitUsage, having
// said why in one line (without triven-window beside this program, the path
// it looked at).
int replaceWithWindowProgram(int scale, bool resume);
