// What F12 does in the terminal: saves the real screen as a PNG file in the
// current directory, or, in a build without the picture, says that it cannot.
#pragma once

#include <string>

#include "machine/graphic_plane.h"
#include "machine/text_screen.h"

// The line the terminal's title shows for a while afterwards.
std::string takeScreenshot(const TextScreen& screen, const GraphicPlane& plane);
