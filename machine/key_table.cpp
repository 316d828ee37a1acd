/*
 * Gives each kind of key its one meaning, and hands over the ways out in their fixed order; only
 * WaysOut keeps state between calls.
 */
#include "machine/key_table.h"

#include "machine/typed_key.h"

KeyMeaning meaningOf(KeyKind kind, std::string_view utf8) {
  switch (kind) {
    case KeyKind::Character:
      return {KeyUse::Program, keys::fromTypedCharacter(utf8)};
    case KeyKind::Return:
      return {KeyUse::Program, keys::kReturn};
    case KeyKind::Escape:
      return {KeyUse::Program, keys::kEscape};
    case KeyKind::Backspace:
      return {KeyUse::Program, keys::kBackspace};
    case KeyKind::Delete:
      return {KeyUse::Program, keys::kDelete};
    case KeyKind::CtrlC:
      return {KeyUse::Program, WayOut::Break};
    case KeyKind::CtrlU:
      return {KeyUse::Program, keys::kEraseLine};
    case KeyKind::CtrlW:
      return {KeyUse::Program, keys::kEraseWord};
    case KeyKind::CtrlL:
      return {KeyUse::Redraw, {}};
    case KeyKind::F12:
      return {KeyUse::Screenshot, {}};
    case KeyKind::Resume:
      return {KeyUse::Program, WayOut::EndRequested};
    case KeyKind::Other:
      // Falls to the return below, as does a number outside the list.
      break;
  }
  return {KeyUse::Program, keys::kOther};
}

KeyKind controlKind(char letter) {
  // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63) and leaves lower case as it is.
  switch (letter | 0x20) {
    case 'c':
      return KeyKind::CtrlC;
    case 'u':
      return KeyKind::CtrlU;
    case 'w':
      return KeyKind::CtrlW;
    case 'l':
      return KeyKind::CtrlL;
    default:
      return KeyKind::Other;
  }
}

std::optional<WayOut> WaysOut::take() {
  // Never cleared, so once the display is gone an end or a break is no longer handed over.
  if (hungUp_) return WayOut::HangUp;
  if (endAsked_) return WayOut::EndRequested;
  if (break_) {
    break_ = false;
    return WayOut::Break;
  }
  return std::nullopt;
}
