// What the real screen costs: the picture composed whole and after one key
// of the data entry, the terminal's image after one key, and the PNG file.
#pragma once

// Prints the figures; `repeats` runs of each (1 for a smoke run). Plays the
// benchmark race in the current directory (its log goes there).
void printPictureFigures(int repeats);
