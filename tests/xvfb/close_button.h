// The window manager's part in a closed window, for a server without one.
#pragma once

#include <string>

// Sends the window what a window manager sends when its close button is
// pressed (WM_PROTOCOLS with WM_DELETE_WINDOW); false when it cannot.
bool pressCloseButton(const std::string& display, const std::string& window);
