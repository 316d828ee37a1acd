// What the tests and the benchmark read of a window front-end beyond what
// the program uses: the picture's pixels as the window shows them, its
// title, what it has sent to the display, and its beeper.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "window/window_frontend.h"

struct WindowFrontendPeer {
  // The picture's area of the window as shown now, at the window's scale:
  // 0xFFRRGGBB words row by row.
  struct Shown {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
  };
  static Shown readBack(const WindowFrontend& f) {
    Shown shown;
    if (f.surface_ == nullptr) return shown;
    const PixelRect area = windowArea(f.layout_, kWholePicture);
    shown.width = area.width;
    shown.height = area.height;
    shown.pixels.resize(static_cast<std::size_t>(area.width) *
                        static_cast<std::size_t>(area.height));
    for (int y = 0; y < area.height; ++y) {
      // The pixels are in the window's surface, or in the canvas for a
      // display of another format.
      const std::uint32_t* from =
          f.canvas_.empty() ? reinterpret_cast<const std::uint32_t*>(
                                  static_cast<const std::uint8_t*>(f.surface_->pixels) +
                                  (area.y + y) * f.surface_->pitch)
                            : f.canvas_.data() + static_cast<std::size_t>(area.y + y) *
                                                     static_cast<std::size_t>(f.surface_->w);
      for (int x = 0; x < area.width; ++x)
        shown.pixels[static_cast<std::size_t>(y * area.width + x)] = from[area.x + x] | 0xFF000000u;
    }
    return shown;
  }

  static std::string title(const WindowFrontend& f) {
    return f.window_ != nullptr ? SDL_GetWindowTitle(f.window_) : std::string{};
  }
  // How many times pixels were sent to the display, and how many.
  static std::uint64_t updates(const WindowFrontend& f) { return f.updates_; }
  static std::uint64_t pixelsSent(const WindowFrontend& f) { return f.pixelsSent_; }
  static const Beeper& beeper(const WindowFrontend& f) { return *f.beeper_; }
};
