// What the fuzz cases accept as a key: one of the special keys a front-end
// may give, or a whole printable character.
#pragma once

#include <initializer_list>

#include "machine/key.h"
#include "machine/sjis.h"

inline bool isKnownKey(const Key& k, std::initializer_list<const Key*> specials) {
  for (const Key* special : specials)
    if (k == *special) return true;
  if (!keys::isPrintable(k)) return false;
  // A double-byte key is a real character: it converts to UTF-8 and back.
  if (k.size() == 2) {
    auto back = sjis::fromUtf8(sjis::toUtf8(k));
    return back && *back == k;
  }
  return k.size() == 1;
}
