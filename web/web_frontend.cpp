#include "web/web_frontend.h"

#include <emscripten.h>

#include "machine/key_table.h"
#include "picture/png.h"
#include "picture/screenshot.h"
#include "web/browser.h"

namespace {
// The page's one front-end, for the PNG button.
WebFrontend* shown = nullptr;
}  // namespace

// Called by the page's button between the program's steps: while the
// program waits for a key (ASYNCIFY has unwound its stack and the call
// never waits itself, so it may run then) or after a run's end.
extern "C" EMSCRIPTEN_KEEPALIVE void triven_save_screen() {
  if (shown) shown->saveScreen();
}

WebFrontend::WebFrontend() : rgba_(static_cast<std::size_t>(4 * kPictureWidth * kPictureHeight)) {
  shown = this;
}

WebFrontend::~WebFrontend() {
  if (shown == this) shown = nullptr;
}

void WebFrontend::saveScreen() {
  const std::string png = encodePng(composer_.picture());
  browser::download(png.data(), png.size(), screenshotName(now()));
}

void WebFrontend::startAgain() {
  composer_.invalidate();
  text_.forget();
  core_.newRun();
}

void WebFrontend::present(const TextScreen& screen, const GraphicPlane& plane) {
  PixelRect changed = composer_.update(screen, plane);
  if (!changed.empty()) {
    toRgba8(composer_.picture(), changed, rgba_.data());
    browser::draw(rgba_.data(), changed.x, changed.y, changed.width, changed.height);
  }
  if (const std::optional<CursorState> cursor = core_.cursorChange(screen))
    browser::placeCursor(cursor->row, cursor->column, cursor->shown);
  text_.update(screen, plane);
  if (core_.takeBell(static_cast<InputCore::Millis>(emscripten_get_now()))) browser::beep();
}

bool WebFrontend::pullKeys() {
  for (;;) {
    while (const std::optional<KeyUse> use = core_.takeOwnKey()) {
      if (*use == KeyUse::Redraw)
        // The next frame is drawn whole (the page leaves Ctrl+L to the
        // browser: nothing writes over a canvas).
        composer_.invalidate();
      else
        saveScreen();
    }
    if (core_.keyReady()) return true;
    const std::optional<ReadKey> read = browser::takeKey();
    if (!read) return false;
    core_.push(*read);
  }
}

KeyOrWayOut WebFrontend::nextKey(const TextScreen& screen, const GraphicPlane& plane,
                                 KeyWait wait) {
  present(screen, plane);
  while (!pullKeys()) {
    if (wait == KeyWait::Poll) return {};
    browser::waitForKey();
  }
  return core_.takeKey();
}

void WebFrontend::awaitKey(const TextScreen& screen, const GraphicPlane& plane) {
  present(screen, plane);
  if (!core_.anythingQueued() && !browser::keyPending()) browser::waitForKey();
}

DateTime WebFrontend::now() {
  int f[6] = {};
  browser::localTime(f);
  return DateTime{f[0], f[1], f[2], f[3], f[4], f[5]};
}
