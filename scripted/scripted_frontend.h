// A front-end that plays a script of keys, for tests and benchmarks.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>

#include "machine/frontend.h"

// Thrown when the program asks for a key after the script's last one.
struct ScriptEnded {};

// Why a frame was shown: a key wait (nextKey), the sleep of a polling loop
// (awaitKey), or a show without waiting (before a log write, at the end).
enum class FrameCause { KeyWait, Await, Show };

class ScriptedFrontend : public Frontend {
 public:
  // Each character of the UTF-8 text is one key (converted to Shift-JIS);
  // a character without a Shift-JIS form gives keys::kUnconvertible.
  ScriptedFrontend& type(std::string_view utf8);
  // The text as a typed line: its characters, then RETURN.
  ScriptedFrontend& line(std::string_view utf8);
  // One key as it is (for RETURN, ESC, ...), or a way out.
  ScriptedFrontend& key(const KeyOrWayOut& k);

  std::size_t beeps() const { return beeps_; }
  std::size_t keysLeft() const { return script_.size(); }
  void setClock(const DateTime& t) { clock_ = t; }
  // Called with the screen and plane at every frame a display would show:
  // each key wait, each sleep of a polling loop and each show.
  using FrameObserver = std::function<void(const TextScreen&, const GraphicPlane&, FrameCause)>;
  void onFrame(FrameObserver f) { frame_ = std::move(f); }

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override;
  void awaitKey(const TextScreen& screen, const GraphicPlane& plane) override;
  void show(const TextScreen& screen, const GraphicPlane& plane) override;
  void beep() override { ++beeps_; }
  DateTime now() override { return clock_; }

 private:
  std::deque<KeyOrWayOut> script_;
  std::size_t beeps_ = 0;
  DateTime clock_{1995, 6, 15, 14, 3, 27};
  FrameObserver frame_;
};
