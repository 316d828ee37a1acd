// What the fuzz cases accept as a key: one of the special keys a front-end
// may give, or a whole printable character.
#pragma once

#include <initializer_list>

#include "machine/key.h"
#include "machine/sjis.h"

inline bool isKnownKey(const KeyOrWayOut& key, std::initializer_list<KeyOrWayOut> specials) {
  for (const KeyOrWayOut& special : specials)
    if (key == special) return true;
  if (key.isWayOut()) return false;
  const Key& k = key.key();
  if (!keys::isPrintable(k)) return false;
  // A double-byte key is a real character: it converts to UTF-8 and back.
  if (k.size() == 2) {
    auto back = sjis::fromUtf8(sjis::toUtf8(k));
    return back && *back == k;
  }
  return k.size() == 1;
}
