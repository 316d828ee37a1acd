// The front-end of the web page: the picture on a canvas, keys from the
// page, the beeper through Web Audio, the browser's clock. A key wait hands
// control back to the browser until the page has a key (ASYNCIFY), so a
// waiting page costs nothing. The page's button for a PNG of the screen
// calls `triven_save_screen`, which may come while the program waits.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/frontend.h"
#include "machine/input_core.h"
#include "picture/composer.h"
#include "web/text_copy.h"

class WebFrontend : public Frontend {
 public:
  WebFrontend();
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override;
  void awaitKey(const TextScreen& screen, const GraphicPlane& plane) override;
  void show(const TextScreen& screen, const GraphicPlane& plane) override {
    present(screen, plane);
  }
  void beep() override { core_.beep(); }
  DateTime now() override;

  // A new run on a new machine: its first frame is drawn whole.
  void startAgain();
  // The screen as shown, as the PNG file F12 saves natively, handed to the
  // page to download under the name F12 gives it.
  void saveScreen();

 private:
  // Draws what changed since the last frame, moves the cursor mark (shown
  // or not, as the screen says), rings the bell.
  void present(const TextScreen& screen, const GraphicPlane& plane);
  // Takes the page's keys into the core, one at a time, acting on the
  // front-end's own ones, until the program has a key; false when the page
  // has none.
  bool pullKeys();

  PictureComposer composer_;
  TextCopy text_;
  std::vector<std::uint8_t> rgba_;
  // The keys, the beeps and the cursor mark as the page shows it
  // (machine/input_core.h).
  InputCore core_;
};
