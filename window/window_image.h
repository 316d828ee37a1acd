// The window's image: the picture scaled by a whole number, each picture
// pixel a square of window pixels (no smoothing), centred with black bars
// when the window is larger; and the cursor's bar drawn over it. Pure: the
// pixels are 32-bit 0xAARRGGBB words in a buffer the caller owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

// Where the picture lies in a window.
struct WindowLayout {
  int windowWidth = kPictureWidth;
  int windowHeight = kPictureHeight;
  int scale = 1;
  int x = 0;  // the picture's top left corner in the window
  int y = 0;
  bool operator==(const WindowLayout&) const = default;
};

// The largest whole scale at which the picture fits the window (at least 1;
// a window smaller than the picture shows its top left part), centred.
WindowLayout layoutIn(int windowWidth, int windowHeight);

// An area of the picture in window pixels, cut to the window.
PixelRect windowArea(const WindowLayout& layout, const PixelRect& pictureArea);

// Where the pixels go: `pixels` holds the window's rows, `pitch` words apart.
struct WindowPixels {
  std::uint32_t* pixels = nullptr;
  std::size_t pitch = 0;
};

// The whole window: black bars around the scaled picture.
void paintWindow(const Picture& picture, const WindowLayout& layout, WindowPixels out);
// An area of the picture, scaled into its place.
void paintArea(const Picture& picture, const PixelRect& area, const WindowLayout& layout,
               WindowPixels out);
// An area of the picture filled with one colour number (the cursor's bar).
void paintFill(const PixelRect& area, int colour, const WindowLayout& layout, WindowPixels out);

// The palette's colour as a 0xFFRRGGBB word.
std::uint32_t argbOf(int colour);
