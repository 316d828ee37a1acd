#include "scripted/scripted_frontend.h"

#include "machine/sjis.h"

ScriptedFrontend& ScriptedFrontend::type(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + len > utf8.size()) len = utf8.size() - i;
    auto sj = sjis::fromUtf8(utf8.substr(i, len));
    script_.push_back(sj ? *sj : keys::kUnconvertible);
    i += len;
  }
  return *this;
}

ScriptedFrontend& ScriptedFrontend::line(std::string_view utf8) {
  type(utf8);
  return key(keys::kReturn);
}

ScriptedFrontend& ScriptedFrontend::key(const Key& k) {
  script_.push_back(k);
  return *this;
}

Key ScriptedFrontend::nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) {
  if (frame_) frame_(screen, plane);
  if (script_.empty()) {
    if (wait == KeyWait::Poll) return {};
    throw ScriptEnded{};
  }
  Key k = script_.front();
  script_.pop_front();
  return k;
}

void ScriptedFrontend::awaitKey(const TextScreen&, const GraphicPlane&) {
  if (script_.empty()) throw ScriptEnded{};
}
