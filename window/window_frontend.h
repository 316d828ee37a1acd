// The front-end of a window: the real screen (the picture) in an SDL2 window,
// scaled by a whole number without smoothing, the keyboard, the beeper as a
// tone and a blinking text cursor.
//
// The window's pixels are written here (window_image.h) and only the areas
// that changed are sent to the display: a key's few cells, the cursor's bar
// for a blink. Between times the front-end sleeps in SDL's event wait; the
// blink is its only wake-up while a key is awaited. F12 and Print Screen
// save a screenshot and say so in the title; closing the window asks the
// program to end.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/input_core.h"
#include "machine/key_table.h"
#include "picture/composer.h"
#include "window/beeper.h"
#include "window/cursor.h"
#include "window/window_image.h"

struct WindowOptions {
  // The whole-number scale of the picture; 0 for the largest of 1 to 3 that
  // fits the display.
  int scale = 0;
  // Where screenshots are saved.
  std::string screenshotDirectory = ".";
  // How long the title tells of a screenshot before it is put back.
  std::uint64_t titleNoteMillis = kTitleNoteMillis;
  // A note for the title when the window opens, as a screenshot's is shown
  // (an unfinished race waiting for --resume); none when empty.
  std::string startNote = "";
};

inline constexpr const char* kWindowTitle = "triven";

class WindowFrontend : public Frontend {
 public:
  using Millis = std::uint64_t;

  WindowFrontend() = default;
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // Opens the window. Returns an empty text, or one line saying why there is
  // no window (no display: SDL would fall back to one nobody sees).
  std::string open(const WindowOptions& options);

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override;
  void awaitKey(const TextScreen& screen, const GraphicPlane& plane) override;
  void show(const TextScreen& screen, const GraphicPlane& plane) override;
  void beep() override;
  DateTime now() override { return localNow(); }

  // A line shown in the title for a while, as a screenshot's is (a journal
  // that can no longer be kept).
  void note(const std::string& text);
  // The signal (SIGTERM, SIGHUP) that asked the program to end, SIGHUP too
  // for a lost display; 0 when it was the window's closing, or no end was
  // asked.
  int endSignal() const { return endSignal_; }

 private:
  // The tests' and the benchmark's view of the window: its pixels, title,
  // sends and beeper (test_support/window_frontend_peer.h).
  friend struct WindowFrontendPeer;

  struct Bar {
    int row = 0;
    int column = 0;
    int colour = 0;
    bool operator==(const Bar&) const = default;
  };

  // Brings the picture up to date and sends what changed, the cursor's bar
  // where the screen has it while the screen shows its cursor.
  void present(const TextScreen& screen, const GraphicPlane& plane);
  // Paints the picture's changed area, the bar as it should be now, and
  // sends the areas touched.
  void refresh(const PixelRect& changed);
  bool takeSurface();
  WindowPixels pixels();
  void send();
  // Acts on events until a key is ready; with `block`, sleeps for them (and
  // wakes for the blink, the title and the beeper), else stops when none
  // is waiting.
  void pump(bool block);
  // Acts on the signals that came in, ahead of everything else.
  void takeSignals();
  // The display's loss (x_connection.h) asks the end as SIGHUP does.
  void takeLoss();
  void handle(const SDL_Event& event);
  void saveScreenshot();
  void setTitle(const std::string& text);
  void tick();
  std::optional<Millis> nextDeadline() const;
  bool keyReady() const { return core_.keyReady(); }
  // Acts on the front-end's own keys at the front of the queue (F12).
  void takeOwnKeys();
  KeyOrWayOut takeKey();
  static Millis nowMillis();
  static InputCore::Millis coreNow() { return static_cast<InputCore::Millis>(nowMillis()); }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool videoInitialised_ = false;
  WindowLayout layout_;
  // The window's pixels when the display's own format is not 32-bit RGB;
  // else they are written straight into the window's surface.
  std::vector<std::uint32_t> canvas_;
  bool whole_ = true;
  std::vector<SDL_Rect> dirty_;
  // How many times pixels were sent to the display, and how many.
  std::uint64_t updates_ = 0;
  std::uint64_t pixelsSent_ = 0;

  PictureComposer composer_;

  // The cursor's bar: its colour (that of the cell's text) and as drawn;
  // where the cursor is, and whether it shows, is the core's.
  int cursorColour_ = 0;
  std::optional<Bar> drawnBar_;
  CursorBlink blink_;

  // The keys; SIGINT, SIGTERM and a closed window ahead of them; the title's
  // note (machine/input_core.h).
  InputCore core_{{static_cast<InputCore::Millis>(kTitleNoteMillis), false}};
  int endSignal_ = 0;
  bool displayLost_ = false;
  std::optional<Beeper> beeper_{std::in_place};
};
