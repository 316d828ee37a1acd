/*
 * Turns fuzz bytes into SDL events, has the window's mapping translate each one, and checks what
 * comes back. A bounds-checked cursor cuts the bytes into zero-filled events; the runner then
 * applies the rules common to all events before those for the event's type. Events are judged one
 * at a time with no state carried over, and the first broken rule ends the run with its text.
 */
#include "fuzz/window_keys_case.h"

#include <cstring>
#include <string_view>

#include "fuzz/known_keys.h"
#include "machine/sjis.h"
#include "machine/utf8.h"
#include "window/window_keys.h"

namespace {

// Past the end, byte() gives 0 and leaves the position alone, so a record can be completed without
// checks at each field; done() is asked only between records.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  // Lowest byte first: 0x09 then 0x04 gives 0x0409. More than 4 bytes would shift beyond the
  // 32-bit result.
  std::uint32_t word(int bytes) {
    std::uint32_t w = 0;
    for (int i = 0; i < bytes; ++i) w |= std::uint32_t{byte()} << (8 * i);
    return w;
  }
};

bool isKnownKey(const KeyOrWayOut& k) {
  return ::isKnownKey(k, {keys::kReturn, keys::kEscape, keys::kBackspace, keys::kOther,
                          keys::kEraseLine, keys::kEraseWord, keys::kUnconvertible, WayOut::Break});
}

std::string checkKeyDown(const SDL_KeyboardEvent& key, const WindowInput& in) {
  const SDL_Keycode sym = key.keysym.sym;
  if (in.keys.size() > 1) return "a key press gave more than one key";
  // Auto-repeats are exempt, so holding the key down need not give a screenshot each time.
  if ((sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) && !key.repeat &&
      in.action != WindowAction::Screenshot)
    return "F12 or Print Screen did not save a screenshot";
  // Printable ASCII, 0x20 to 0x7E. SDL sends the character in a separate text event, so a key here
  // as well would type it twice; Shift or Alt does not lift the rule.
  const bool character = sym >= 0x20 && sym < 0x7F;
  if (character && (key.keysym.mod & KMOD_CTRL) == 0 &&
      (!in.keys.empty() || in.action != WindowAction::None))
    return "a character key gave a key of its own besides its text";
  return {};
}

// True when `key` is what typing the UTF-8 character `c` should give: its
// Shift-JIS, or for full-width ASCII the ASCII character.
bool typesAs(std::string_view c, const Key& key) {
  if (auto sj = sjis::fromUtf8(c); sj && *sj == key) return true;
  if (key.size() != 1 || key[0] <= 0x20 || key[0] > 0x7E || c.size() != 3) return false;
  const auto b = [&c](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(c[i]));
  };
  // The code point of a three-byte UTF-8 sequence. Full-width A is EF BC A1, which gives 0xFF21,
  // and the key 0x41 gives 0xFF00 + 0x41 - 0x20, the same.
  const unsigned codePoint = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
  return codePoint == 0xFF00u + static_cast<unsigned>(key[0]) - 0x20u;
}

std::string checkText(const SDL_TextInputEvent& text, const WindowInput& in) {
  // The length is bounded by the array because a full one has no NUL to stop at.
  const std::string_view s(text.text, strnlen(text.text, sizeof text.text));
  if (in.action != WindowAction::None) return "text gave an action";
  if (in.keys.size() > s.size()) return "more keys than bytes of text";
  const auto converted = sjis::fromUtf8(s);
  // Text that does not convert is held only to the checks above.
  if (!converted) return {};
  // Valid text: one key per character, each the character typed. A character
  // the set drops (a format character) is still one key: it has no form.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < s.size(); ++characters) i += utf8::decode(s.substr(i)).length;
  if (in.keys.size() != characters) return "not one key per character";
  std::size_t at = 0;
  for (const KeyOrWayOut& k : in.keys) {
    // The count check above keeps this index inside the text: there is one character left for each
    // key. Keys that are not printable skip the comparison but still step over their character.
    const std::size_t len = utf8::sequenceLength(static_cast<unsigned char>(s[at]));
    if (keys::isPrintable(k.key()) && !typesAs(s.substr(at, len), k.key()))
      return "a key is not the character typed";
    at += len;
  }
  return {};
}

}  // namespace

std::vector<SDL_Event> eventsFromBytes(const std::uint8_t* data, std::size_t size) {
  Reader r{data, size};
  std::vector<SDL_Event> events;
  while (!r.done()) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    const std::uint8_t kind = r.byte();
    if (kind == 'k') {
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = static_cast<SDL_Keycode>(r.word(4));
      e.key.keysym.mod = static_cast<Uint16>(r.word(2));
      e.key.repeat = r.byte() != 0 ? 1 : 0;
    } else if (kind == 't') {
      e.type = SDL_TEXTINPUT;
      const std::size_t n = r.byte() % (sizeof e.text.text + 1);
      for (std::size_t i = 0; i < n; ++i) e.text.text[i] = static_cast<char>(r.byte());
    } else if (kind == 'w') {
      e.type = SDL_WINDOWEVENT;
      e.window.event = r.byte();
    } else if (kind == 'q') {
      e.type = SDL_QUIT;
    } else {
      // Some of these reach the typed checks with empty fields: byte 0 makes an SDL_KEYDOWN with
      // key 0, byte 3 an SDL_TEXTINPUT without text.
      e.type = 0x300u + kind % 16u;
    }
    events.push_back(e);
  }
  return events;
}

std::string runWindowKeysCase(const std::uint8_t* data, std::size_t size) {
  for (const SDL_Event& e : eventsFromBytes(data, size)) {
    const WindowInput in = inputOf(e);
    if (in.action != WindowAction::None && !in.keys.empty()) return "an action came with keys";
    for (const KeyOrWayOut& k : in.keys)
      if (!isKnownKey(k)) return "a key the program does not know";
    std::string problem;
    if (e.type == SDL_KEYDOWN)
      problem = checkKeyDown(e.key, in);
    else if (e.type == SDL_TEXTINPUT)
      problem = checkText(e.text, in);
    else if (e.type == SDL_QUIT) {
      if (in.action != WindowAction::Close) problem = "quit did not close";
    } else if (e.type != SDL_WINDOWEVENT && (in.action != WindowAction::None || !in.keys.empty()))
      problem = "an event that is no key gave something";
    if (!problem.empty()) return problem;
  }
  return {};
}
