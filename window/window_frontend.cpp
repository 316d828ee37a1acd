#include "window/window_frontend.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "picture/screenshot.h"
#include "window/quiet_stderr.h"
#include "window/window_keys.h"
#include "window/window_scale.h"
#include "window/window_signals.h"
#include "window/x_connection.h"

namespace {

bool isHeadless(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Why SDL found no display, in the one line the user gets.
std::string noDisplayLine() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = display != nullptr && *display != '\0';
  if (!hasDisplay && (wayland == nullptr || *wayland == '\0'))
    return "triven: no display for a window (DISPLAY is not set)";
  return std::string("triven: no display for a window (cannot open display ") +
         (hasDisplay ? display : wayland) + ")";
}

bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

WindowFrontend::Millis WindowFrontend::nowMillis() { return SDL_GetTicks64(); }

WindowFrontend::~WindowFrontend() {
  window_signals::stop();
  x_connection::stop();
  // The beeper lets its tone end and closes its device before SDL goes.
  if (x_connection::lost()) {
    // SDL's closing would talk to a display that is gone (and put Xlib's
    // exiting handlers back first): the process ends without it.
    beeper_.reset();
    return;
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  beeper_.reset();
  if (videoInitialised_) SDL_Quit();
}

std::string WindowFrontend::open(const WindowOptions& options) {
  options_ = options;
  // SIGINT and SIGTERM are this front-end's to handle (window_signals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    // Drivers tried on the way to one that works print their own failures.
    QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return std::string("triven: cannot open a window: ") + SDL_GetError();
  }
  videoInitialised_ = true;
  // Without a display SDL falls back to a window nobody sees; one asked for
  // by name (SDL_VIDEODRIVER=dummy, for the tests) is meant.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr ||
      (isHeadless(driver) && (asked == nullptr || std::strstr(asked, driver) == nullptr)))
    return noDisplayLine();
  // X11 takes the window's pixels in shared memory, area by area; SDL would
  // otherwise send them through OpenGL, the whole window for every change
  // (and with software OpenGL, at a high cost in processor time).
  if (std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  int scale = options.scale;
  if (scale <= 0) {
    SDL_Rect usable{};
    scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fittingScale(usable.w, usable.h) : 1;
  }
  // A note at the start is the window's first title: it never shows another.
  const std::string title =
      options.startNote.empty() ? std::string(kWindowTitle) : "triven: " + options.startNote;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return std::string("triven: cannot open a window: ") + SDL_GetError();
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  if (!takeSurface()) return std::string("triven: cannot draw in the window: ") + SDL_GetError();

  // Wake-ups only for what matters: keys, the window, the signals.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION, SDL_KEYUP, SDL_TEXTEDITING})
    SDL_EventState(type, SDL_IGNORE);
  SDL_StartTextInput();
  window_signals::start();
  x_connection::watch(window_);
  core_ = InputCore({static_cast<InputCore::Millis>(options_.titleNoteMillis), false});
  if (!options.startNote.empty()) core_.note().shown(coreNow());
  return {};
}

bool WindowFrontend::takeSurface() {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return false;
  layout_ = layoutIn(surface_->w, surface_->h);
  const Uint32 format = surface_->format->format;
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  if (direct)
    canvas_.clear();
  else
    canvas_.assign(static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(surface_->h),
                   0);
  whole_ = true;
  return true;
}

WindowPixels WindowFrontend::pixels() {
  if (!canvas_.empty()) return {canvas_.data(), static_cast<std::size_t>(surface_->w)};
  return {static_cast<std::uint32_t*>(surface_->pixels),
          static_cast<std::size_t>(surface_->pitch) / sizeof(std::uint32_t)};
}

void WindowFrontend::send() {
  if (dirty_.empty()) return;
  if (!canvas_.empty()) {
    // Another pixel format: converted area by area.
    for (const SDL_Rect& r : dirty_) {
      const std::uint32_t* from =
          canvas_.data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(surface_->w) +
          static_cast<std::size_t>(r.x);
      auto* to = static_cast<std::uint8_t*>(surface_->pixels) + r.y * surface_->pitch +
                 r.x * surface_->format->BytesPerPixel;
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from,
                        surface_->w * static_cast<int>(sizeof(std::uint32_t)),
                        surface_->format->format, to, surface_->pitch);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), static_cast<int>(dirty_.size()));
  ++updates_;
  for (const SDL_Rect& r : dirty_) pixelsSent_ += static_cast<std::uint64_t>(r.w) * r.h;
  dirty_.clear();
}

void WindowFrontend::refresh(const PixelRect& changed) {
  if (surface_ == nullptr || x_connection::lost()) return;
  const bool lock = SDL_MUSTLOCK(surface_);
  if (lock && SDL_LockSurface(surface_) != 0) return;
  const Picture& picture = composer_.picture();
  const WindowPixels out = pixels();
  auto touch = [this](const PixelRect& pictureArea) {
    const PixelRect r = windowArea(layout_, pictureArea);
    if (!r.empty()) dirty_.push_back({r.x, r.y, r.width, r.height});
  };
  if (whole_) {
    paintWindow(picture, layout_, out);
    dirty_.assign(1, SDL_Rect{0, 0, layout_.windowWidth, layout_.windowHeight});
    drawnBar_.reset();
    whole_ = false;
  } else if (!changed.empty()) {
    paintArea(picture, changed, layout_, out);
    touch(changed);
    if (drawnBar_ && overlap(changed, cursorBarRect(drawnBar_->row, drawnBar_->column))) {
      paintArea(picture, cursorBarRect(drawnBar_->row, drawnBar_->column), layout_, out);
      touch(cursorBarRect(drawnBar_->row, drawnBar_->column));
      drawnBar_.reset();
    }
  }
  // The bar as it should be now: a blink changes only its own pixels.
  std::optional<Bar> wanted;
  const CursorState& cursor = core_.cursor();
  if (cursor.shown && blink_.shownAt(nowMillis()))
    wanted = Bar{cursor.row, cursor.column, cursorColour_};
  if (wanted != drawnBar_) {
    if (drawnBar_) {
      paintArea(picture, cursorBarRect(drawnBar_->row, drawnBar_->column), layout_, out);
      touch(cursorBarRect(drawnBar_->row, drawnBar_->column));
    }
    if (wanted) {
      paintFill(cursorBarRect(wanted->row, wanted->column), wanted->colour, layout_, out);
      touch(cursorBarRect(wanted->row, wanted->column));
    }
    drawnBar_ = wanted;
  }
  if (lock) SDL_UnlockSurface(surface_);
  send();
}

void WindowFrontend::present(const TextScreen& screen, const GraphicPlane& plane) {
  if (surface_ == nullptr) return;
  const PixelRect changed = composer_.update(screen, plane);
  const bool cursorMoved = core_.cursorChange(screen).has_value();
  const int colour = cursorColour(screen);
  // After a key or a move the cursor shows at once, then blinks.
  if (!changed.empty() || cursorMoved || colour != cursorColour_) {
    cursorColour_ = colour;
    blink_.restart(nowMillis());
  }
  refresh(changed);
}

void WindowFrontend::setTitle(const std::string& text) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, text.c_str());
}

void WindowFrontend::note(const std::string& text) {
  setTitle(text);
  core_.note().shown(coreNow());
}

void WindowFrontend::saveScreenshot() {
  // The picture as last shown: the program's screen at this moment.
  const ScreenshotResult result =
      ::saveScreenshot(composer_.picture(), localNow(), options_.screenshotDirectory);
  setTitle(screenshotMessage(result));
  core_.note().shown(coreNow());
}

void WindowFrontend::handle(const SDL_Event& event) {
  if (event.type != 0 && event.type == window_signals::eventType()) {
    if (event.user.code == SIGINT) {
      core_.breakOff();
    } else {
      core_.askEnd();
      if (endSignal_ == 0) endSignal_ = event.user.code;
    }
    return;
  }
  WindowInput input = inputOf(event);
  switch (input.action) {
    case WindowAction::Screenshot:
      // In its order among the keys (pump takes it at once: it reads no
      // event while a key is ready).
      core_.push(KeyMeaning{KeyUse::Screenshot, {}});
      return;
    case WindowAction::Close:
      core_.askEnd();
      return;
    case WindowAction::Redraw:
      // A new size brings a new surface; an exposed window is sent again.
      if (takeSurface()) refresh({});
      return;
    case WindowAction::None:
      break;
  }
  // Ctrl+C among them is the break key, in order, as on the terminal.
  for (KeyOrWayOut& k : input.keys) core_.push(std::move(k));
}

std::optional<WindowFrontend::Millis> WindowFrontend::nextDeadline() const {
  std::optional<Millis> next;
  auto consider = [&next](std::optional<Millis> t) {
    if (t && (!next || *t < *next)) next = t;
  };
  if (core_.cursor().shown) consider(blink_.nextChange(nowMillis()));
  if (const auto noteEnds = core_.deadline()) consider(static_cast<Millis>(*noteEnds));
  consider(beeper_->deadline());
  return next;
}

void WindowFrontend::tick() {
  const Millis now = nowMillis();
  beeper_->service(now);
  if (core_.note().due(static_cast<InputCore::Millis>(now))) {
    core_.note().down();
    setTitle(kWindowTitle);
  }
  refresh({});
}

void WindowFrontend::takeSignals() {
  const Uint32 type = window_signals::eventType();
  SDL_Event event;
  while (type != 0 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) == 1) handle(event);
}

void WindowFrontend::takeLoss() {
  if (!x_connection::lost() || displayLost_) return;
  displayLost_ = true;
  core_.askEnd();
  if (endSignal_ == 0) endSignal_ = SIGHUP;
}

void WindowFrontend::pump(bool block) {
  // A signal goes before the keys typed ahead; the window's events are
  // taken one at a time, in order, until there is a key.
  takeSignals();
  takeLoss();
  SDL_Event event;
  for (;;) {
    takeOwnKeys();
    if (keyReady()) return;
    const bool polled = SDL_PollEvent(&event) == 1;
    takeLoss();
    if (polled) {
      handle(event);
      continue;
    }
    tick();
    if (!block) return;
    const std::optional<Millis> deadline = nextDeadline();
    const Millis now = nowMillis();
    const int got =
        !deadline
            ? SDL_WaitEvent(&event)
            : SDL_WaitEventTimeout(&event, *deadline > now ? static_cast<int>(*deadline - now) : 0);
    takeLoss();
    if (got == 1) handle(event);
  }
}

void WindowFrontend::takeOwnKeys() {
  while (const std::optional<KeyUse> use = core_.takeOwnKey())
    if (*use == KeyUse::Screenshot) saveScreenshot();
}

KeyOrWayOut WindowFrontend::takeKey() { return core_.takeKey(); }

KeyOrWayOut WindowFrontend::nextKey(const TextScreen& screen, const GraphicPlane& plane,
                                    KeyWait wait) {
  const bool block = wait == KeyWait::Block;
  present(screen, plane);
  pump(block);
  return keyReady() ? takeKey() : KeyOrWayOut{};
}

void WindowFrontend::awaitKey(const TextScreen& screen, const GraphicPlane& plane) {
  present(screen, plane);
  pump(true);
}

void WindowFrontend::show(const TextScreen& screen, const GraphicPlane& plane) {
  present(screen, plane);
}

void WindowFrontend::beep() { beeper_->beep(nowMillis()); }
