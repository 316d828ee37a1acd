// The window's events as the program's keys: a table of key presses and
// typed texts, and the events that are the window's own.
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/sjis.h"

namespace {

// Builds a key press from a zeroed event. inputOf reads only the key symbol, the modifier bits and
// the repeat flag, so the other fields can stay at zero. `mod` takes KMOD bits combined with |,
// and a nonzero `repeat` stands for a key held down.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Builds a text event holding raw bytes, which need not be valid UTF-8; the broken sequences in
// the table rely on that.
SDL_Event typed(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies no terminator: a text shorter than the field ends at the zeros left by `e{}`, while one
  // that fills the field would have no NUL at all.
  std::memcpy(e.text.text, utf8.data(), std::min(utf8.size(), sizeof e.text.text));
  return e;
}

// Sets only the kind of window event. The size and position data stay zero, which is enough
// because inputOf decides by the kind alone.
SDL_Event windowEvent(Uint8 id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// One row of the table: `what` names the row when a check fails, and `keys` must match in number
// and order.
struct Case {
  const char* what;
  SDL_Event event;
  WindowAction action;
  std::vector<KeyOrWayOut> keys;
};

TEST(WindowKeys, EventsGiveTheirKeysOrActions) {
  // In the cut-off row, E6 announces three bytes and B6 continues it, but z does not, so the two
  // bytes make one unconvertible key and z is read afresh. The AltGr row has Ctrl set too, yet Alt
  // keeps it from being the break key.
  const std::vector<Case> cases = {
      {"a typed letter", typed("a"), WindowAction::None, {"a"}},
      {"a typed blank", typed(" "), WindowAction::None, {" "}},
      {"kana and kanji, one key each", typed("液ｶ"), WindowAction::None, {SJ("液"), SJ("ｶ")}},
      {"a character without Shift-JIS", typed("é"), WindowAction::None, {keys::kUnconvertible}},
      {"a cut-off character, then a letter",
       typed("\xe6\xb6z"),
       WindowAction::None,
       {keys::kUnconvertible, "z"}},
      {"stray bytes, one key each",
       typed("\x80\xff"),
       WindowAction::None,
       {keys::kUnconvertible, keys::kUnconvertible}},
      {"a control byte inside text",
       typed("a\rb"),
       WindowAction::None,
       {"a", keys::kUnconvertible, "b"}},
      {"Return", keyDown(SDLK_RETURN), WindowAction::None, {keys::kReturn}},
      {"the keypad's Enter", keyDown(SDLK_KP_ENTER), WindowAction::None, {keys::kReturn}},
      {"a held Return repeats",
       keyDown(SDLK_RETURN, KMOD_NONE, 1),
       WindowAction::None,
       {keys::kReturn}},
      {"Escape", keyDown(SDLK_ESCAPE), WindowAction::None, {keys::kEscape}},
      {"Backspace", keyDown(SDLK_BACKSPACE), WindowAction::None, {keys::kBackspace}},
      {"Ctrl+C", keyDown(SDLK_c, KMOD_LCTRL), WindowAction::None, {WayOut::Break}},
      {"Ctrl+Shift+C",
       keyDown(SDLK_c, KMOD_RCTRL | KMOD_LSHIFT),
       WindowAction::None,
       {WayOut::Break}},
      {"another Ctrl letter", keyDown(SDLK_a, KMOD_LCTRL), WindowAction::None, {keys::kOther}},
      {"Ctrl+U erases the line",
       keyDown(SDLK_u, KMOD_LCTRL),
       WindowAction::None,
       {keys::kEraseLine}},
      {"Ctrl+W erases a word", keyDown(SDLK_w, KMOD_RCTRL), WindowAction::None, {keys::kEraseWord}},
      {"Ctrl+L draws again", keyDown(SDLK_l, KMOD_LCTRL), WindowAction::Redraw, {}},
      {"full-width digits type digits", typed("５"), WindowAction::None, {"5"}},
      {"AltGr (Ctrl+Alt) types text instead",
       keyDown(SDLK_c, KMOD_LCTRL | KMOD_RALT),
       WindowAction::None,
       {}},
      {"an arrow", keyDown(SDLK_LEFT), WindowAction::None, {keys::kOther}},
      {"Page Down", keyDown(SDLK_PAGEDOWN), WindowAction::None, {keys::kOther}},
      {"Delete (not Backspace)", keyDown(SDLK_DELETE), WindowAction::None, {keys::kOther}},
      {"Tab", keyDown(SDLK_TAB), WindowAction::None, {keys::kOther}},
      {"F1", keyDown(SDLK_F1), WindowAction::None, {keys::kOther}},
      {"F11", keyDown(SDLK_F11), WindowAction::None, {keys::kOther}},
      {"F13", keyDown(SDLK_F13), WindowAction::None, {keys::kOther}},
      {"F12", keyDown(SDLK_F12), WindowAction::Screenshot, {}},
      {"Print Screen", keyDown(SDLK_PRINTSCREEN), WindowAction::Screenshot, {}},
      {"a held F12 saves once", keyDown(SDLK_F12, KMOD_NONE, 1), WindowAction::None, {}},
      {"a letter's press: its text follows", keyDown(SDLK_y), WindowAction::None, {}},
      {"a digit on the keypad: its text follows", keyDown(SDLK_KP_8), WindowAction::None, {}},
      {"Shift alone", keyDown(SDLK_LSHIFT, KMOD_LSHIFT), WindowAction::None, {}},
      {"the window's close button", windowEvent(SDL_WINDOWEVENT_CLOSE), WindowAction::Close, {}},
      {"uncovered", windowEvent(SDL_WINDOWEVENT_EXPOSED), WindowAction::Redraw, {}},
      {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowAction::Redraw, {}},
      {"moved", windowEvent(SDL_WINDOWEVENT_MOVED), WindowAction::None, {}},
  };
  // The checks are EXPECT, so a failing row does not hide the rows after it.
  for (const Case& c : cases) {
    const WindowInput in = inputOf(c.event);
    EXPECT_EQ(in.action, c.action) << c.what;
    // Checked for rows with an action as well, so a key that leaked to the program beside a
    // screenshot or redraw would show.
    EXPECT_EQ(in.keys, c.keys) << c.what;
  }
  // SDL_QUIT is an event type of its own, not a window event, so it takes a separate branch of
  // inputOf to the same Close.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(inputOf(quit).action, WindowAction::Close);
}

// SDL's text is meant to end with a NUL; a full one without it is read to
// its end and no further.
TEST(WindowKeys, FullTextWithoutItsEndIsReadToTheEnd) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Overwrites every zero from `e{}`, the last byte included, so only the size bound can stop the
  // reading.
  std::memset(e.text.text, 'x', sizeof e.text.text);
  const WindowInput in = inputOf(e);
  // The parentheses make this a count and a value: one "x" for each byte of the field. A last byte
  // taken for a terminator would leave one key too few.
  EXPECT_EQ(in.keys, std::vector<KeyOrWayOut>(sizeof e.text.text, "x"));
}

}  // namespace
