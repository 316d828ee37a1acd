// For the window's tests: SDL's headless drivers, keys as the window's
// events, and the window's pixels compared with a picture.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"
#include "machine/sjis.h"
#include "machine/utf8.h"
#include "picture/picture.h"
#include "test_support/window_frontend_peer.h"
#include "window/window_frontend.h"

// SDL's dummy drivers: a window and a sound device nobody sees or hears.
struct HeadlessSdl {
  HeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~HeadlessSdl() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
};

// Keys as the events a window gets for them: typed characters as text
// (each on its own, or a type() call's all at once as an input method
// sends them), the other keys as key presses. The same calls as the
// scripted front-end's, so that both play one script.
class EventKeys {
 public:
  explicit EventKeys(bool textAtOnce = false) : textAtOnce_(textAtOnce) {}

  EventKeys& type(std::string_view utf8) {
    if (textAtOnce_ && utf8.size() < SDL_TEXTINPUTEVENT_TEXT_SIZE) return text(utf8);
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t len =
          std::max<std::size_t>(1, utf8::sequenceLength(static_cast<unsigned char>(utf8[i])));
      text(utf8.substr(i, len));
      i += len;
    }
    return *this;
  }
  EventKeys& line(std::string_view utf8) { return type(utf8).key(keys::kReturn); }
  EventKeys& key(const KeyOrWayOut& k) {
    if (k == keys::kReturn) return press(SDLK_RETURN);
    if (k == keys::kEscape) return press(SDLK_ESCAPE);
    if (k == keys::kBackspace) return press(SDLK_BACKSPACE);
    if (k == WayOut::Break) return press(SDLK_c, KMOD_LCTRL);
    if (k == keys::kOther) return press(SDLK_F1);
    return text(sjis::toUtf8(k.key()));
  }
  EventKeys& press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    events_.push_back(e);
    return *this;
  }
  EventKeys& close() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    events_.push_back(e);
    return *this;
  }

  // Into SDL's queue (the window must be open).
  void push() {
    for (SDL_Event& e : events_) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    events_.clear();
  }

 private:
  EventKeys& text(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data(), utf8.size());
    events_.push_back(e);
    return *this;
  }

  bool textAtOnce_;
  std::vector<SDL_Event> events_;
};

// The window pixels that differ from the picture scaled by the window's
// scale, outside `ignore` (an area of the picture); the first few named.
inline std::string differences(const WindowFrontendPeer::Shown& shown, const Picture& picture,
                               int scale, std::optional<PixelRect> ignore = std::nullopt) {
  if (shown.width != kPictureWidth * scale || shown.height != kPictureHeight * scale)
    return "shown " + std::to_string(shown.width) + "x" + std::to_string(shown.height);
  int count = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const int px = x / scale;
      const int py = y / scale;
      if (ignore && px >= ignore->x && px < ignore->x + ignore->width && py >= ignore->y &&
          py < ignore->y + ignore->height)
        continue;
      const std::uint32_t got = shown.pixels[static_cast<std::size_t>(y * shown.width + x)];
      if (got == argbOf(picture.at(px, py))) continue;
      if (++count <= 3) first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
  return count == 0 ? std::string{} : std::to_string(count) + " pixels differ:" + first;
}
