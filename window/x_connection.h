// The window's X connection. When the X server goes away, another client
// kills the connection or destroys the window, Xlib's own handlers print
// their complaint and call exit() in the middle of whatever the program was
// doing. Here such a loss ends the run as the terminal's hang-up does: with
// status 129 (SIGHUP) and the race's journal kept for --resume.
#pragma once

#include <SDL.h>

namespace x_connection {

// Watches the connection of `window` when it is an X11 window (nothing on
// other video drivers, or in a build without Xlib). A lost connection ends
// the process at once, by SIGHUP; a destroyed window makes lost() true, and
// the front-end then asks the end as SIGHUP asks it.
void watch(SDL_Window* window);
// Gives the connection back to Xlib's own handlers.
void stop();
// True once the window was destroyed under the program.
bool lost();

}  // namespace x_connection
