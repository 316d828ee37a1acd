/*
 * Feeds the program from a queue of keys filled beforehand by type, line and key, which return the
 * front-end so that calls can be chained. Each wait or show first hands the screen to the
 * observer, if one is set, and an exhausted queue ends the run by an exception.
 */
#include "scripted/scripted_frontend.h"

#include "machine/typed_key.h"
#include "machine/utf8.h"

ScriptedFrontend& ScriptedFrontend::type(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = utf8::sequenceLength(static_cast<unsigned char>(utf8[i]));
    // A byte that starts no character is taken alone, so the loop always moves on.
    if (len == 0) len = 1;
    if (i + len > utf8.size()) len = utf8.size() - i;
    // ASCII goes in as it is, control characters included (RETURN, ESC).
    script_.push_back(len == 1 && static_cast<unsigned char>(utf8[i]) < 0x80
                          ? Key(1, utf8[i])
                          : keys::fromTypedCharacter(utf8.substr(i, len)));
    i += len;
  }
  return *this;
}

ScriptedFrontend& ScriptedFrontend::line(std::string_view utf8) {
  type(utf8);
  return key(keys::kReturn);
}

ScriptedFrontend& ScriptedFrontend::key(const KeyOrWayOut& k) {
  script_.push_back(k);
  return *this;
}

KeyOrWayOut ScriptedFrontend::nextKey(const TextScreen& screen, const GraphicPlane& plane,
                                      KeyWait wait) {
  if (frame_) frame_(screen, plane, FrameCause::KeyWait);
  if (script_.empty()) {
    // A poll may find no key and go on; only a blocking wait ends the script.
    if (wait == KeyWait::Poll) return {};
    throw ScriptEnded{};
  }
  KeyOrWayOut k = script_.front();
  script_.pop_front();
  return k;
}

void ScriptedFrontend::awaitKey(const TextScreen& screen, const GraphicPlane& plane) {
  if (frame_) frame_(screen, plane, FrameCause::Await);
  // Takes no key, but must throw too, or a polling loop would run for ever.
  if (script_.empty()) throw ScriptEnded{};
}

void ScriptedFrontend::show(const TextScreen& screen, const GraphicPlane& plane) {
  if (frame_) frame_(screen, plane, FrameCause::Show);
}
