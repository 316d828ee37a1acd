#include "window/window_keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "machine/key_table.h"
#include "machine/utf8.h"

namespace {

// The keys of a text event: one for each character, and one for each piece
// that is no whole UTF-8 character.
std::vector<KeyOrWayOut> keysOfText(const char (&text)[SDL_TEXTINPUTEVENT_TEXT_SIZE]) {
  // The text is meant to end with a NUL, but never trusted to.
  const std::string_view s(text, strnlen(text, sizeof text));
  std::vector<KeyOrWayOut> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8::sequenceLength(static_cast<unsigned char>(s[i]));
    std::size_t have = 1;
    while (have < len && i + have < s.size() &&
           utf8::isContinuation(static_cast<unsigned char>(s[i + have])))
      ++have;
    // A stray or cut-off byte sequence is one character without a form.
    out.push_back(meaningOf(KeyKind::Character, s.substr(i, have)).key);
    i += have;
  }
  return out;
}

// Keys without a character that are KeyKind::Other; so are the function keys but F12.
constexpr SDL_Keycode kOtherKeys[] = {SDLK_UP,     SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,
                                      SDLK_HOME,   SDLK_END,    SDLK_PAGEUP, SDLK_PAGEDOWN,
                                      SDLK_INSERT, SDLK_DELETE, SDLK_TAB,    SDLK_PAUSE};

bool isOtherKey(SDL_Keycode sym) {
  return std::ranges::find(kOtherKeys, sym) != std::end(kOtherKeys) ||
         (sym >= SDLK_F1 && sym <= SDLK_F11) || (sym >= SDLK_F13 && sym <= SDLK_F24);
}

// The kind of a key pressed; none for a key that types a character (its text
// comes as an event of its own) or one that does nothing alone (Shift, ...).
std::optional<KeyKind> kindOf(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // AltGr comes as Ctrl+Alt on some systems: its characters arrive as text.
  const bool alt = (key.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) return KeyKind::F12;
  if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_RETURN2) return KeyKind::Return;
  if (sym == SDLK_ESCAPE) return KeyKind::Escape;
  if (sym == SDLK_BACKSPACE) return KeyKind::Backspace;
  if (isOtherKey(sym)) return KeyKind::Other;
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z)
    return controlKind(static_cast<char>('a' + (sym - SDLK_a)));
  return std::nullopt;
}

WindowInput keyDown(const SDL_KeyboardEvent& key) {
  const std::optional<KeyKind> kind = kindOf(key.keysym);
  if (!kind) return {};
  const KeyMeaning meaning = meaningOf(*kind);
  // One screenshot for a key held down.
  if (meaning.use == KeyUse::Screenshot)
    return {key.repeat ? WindowAction::None : WindowAction::Screenshot, {}};
  if (meaning.use == KeyUse::Redraw) return {WindowAction::Redraw, {}};
  return {WindowAction::None, {meaning.key}};
}

WindowInput windowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return {WindowAction::Close, {}};
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return {WindowAction::Redraw, {}};
    default:
      return {};
  }
}

}  // namespace

WindowInput inputOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return {WindowAction::Close, {}};
    case SDL_WINDOWEVENT:
      return windowEvent(event.window);
    case SDL_KEYDOWN:
      return keyDown(event.key);
    case SDL_TEXTINPUT:
      return {WindowAction::None, keysOfText(event.text.text)};
    default:
      return {};
  }
}
