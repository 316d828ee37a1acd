// Xlib is kept in this file alone: its macros (None, Status, ...) clash
// with other headers.
#include "tests/xvfb/close_button.h"

#include <X11/Xlib.h>

bool pressCloseButton(const std::string& display, const std::string& window) {
  Display* server = XOpenDisplay(display.c_str());
  if (server == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(server, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(server, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(server, event.xclient.window, False, NoEventMask, &event) != 0;
  XCloseDisplay(server);
  return sent;
}
