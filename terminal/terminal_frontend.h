// The front-end for a real terminal: raw keyboard, both planes drawn with
// ECMA-48/xterm sequences, and the terminal kept safe through signals,
// suspend, resize and hang-up.
#pragma once

#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "machine/frontend.h"
#include "machine/input_core.h"
#include "terminal/charset.h"
#include "terminal/colour_map.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/term_image.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminal_traits.h"

struct TerminalOptions {
  // ColourMode::None (NO_COLOR): no colours, the darkened cell reversed.
  ColourMode colours = ColourMode::Standard;
  Charset charset = Charset::Utf8;  // what the terminal is sent and types
  TerminalTraits traits;            // what this terminal takes
  // Where set, start asks the terminal what it is (terminal/terminal_probe.h)
  // and `traits` come from its answers and these variables instead.
  Environment environment;
  // F12: saves the screen as it is shown and returns the line that says so,
  // shown in the terminal's title for a while. Without it F12 does nothing.
  std::function<std::string(const TextScreen&, const GraphicPlane&)> screenshot;
  // A line for the terminal's title at the first key wait, as F12's is
  // shown (an unfinished race waiting for --resume); none when empty.
  std::string startNote = "";
};

// The smallest terminal the program's rows fit in.
inline constexpr int kNeededColumns = 80;
inline constexpr int kNeededRows = 24;

class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(int inputFd, int outputFd, TerminalOptions options);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Takes the terminal: raw mode, signal handlers, a cleared screen. False
  // (with errno set) when the terminal's modes cannot be read or set.
  bool start();
  // Draws the screen and plane as they are (the final frame before exit).
  void show(const TextScreen& screen, const GraphicPlane& plane) override;
  // Hands the terminal back as it was found, the last screen left on it
  // without colours and the cursor on a fresh line below it; does nothing
  // the second time.
  void restore();
  // A line for the terminal's title at the next key wait, shown as the
  // start's note is but for its whole time, whatever keys come (a journal
  // that can no longer be kept: seen, not wiped by the next key).
  void note(std::string text) {
    options_.startNote = std::move(text);
    heldNote_ = true;
  }

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override;
  void awaitKey(const TextScreen& screen, const GraphicPlane& plane) override;
  void beep() override { core_.beep(); }
  DateTime now() override { return localNow(); }

 private:
  // Acts on the signals that came in: the ways out, a suspend, a resize.
  void handleSignals();
  // Brings the display up to date, the cursor where the screen has it and
  // shown as the screen says (nothing while the terminal is too small).
  void render(const TextScreen& screen, const GraphicPlane& plane);
  // The bytes that hand the terminal back (see restore).
  std::string handBackBytes() const;
  // The notice shown while the terminal is too small.
  std::string tooSmallNotice() const;
  // Brings the keys the decoder has whole into the core (none while the
  // terminal is too small), and the hang-up ahead of them.
  void pullKeys();
  // Takes the keys that are the front-end's own (F12, Ctrl+L) from the
  // front of the queue and acts on them.
  void takeOwnKeys(const TextScreen& screen, const GraphicPlane& plane);
  // A line in the terminal's title, the title before it kept by the
  // terminal; put back at the next key or after kTitleNoteMillis.
  // A held note stays its whole time, whatever keys come.
  void showTitle(std::string_view text, bool heldItsTime = false);
  void restoreTitle();
  // A key (or the break or hang-up) ready to be handed over.
  bool keyReady();
  KeyOrWayOut takeKey();
  // Sleeps until input or a signal arrives, or the decoder's time-out; then
  // reads what there is. A zero time-out only looks.
  void waitForInput(bool block);
  void readInput();
  // Asks the terminal what it is and waits for its answers, the keys typed
  // meanwhile kept; the traits from them.
  void askTerminal();
  // The traits from what the terminal has answered (and its names).
  void useAnswers();
  // Bytes read: the terminal's answers taken out, the rest to the decoder.
  void feedKeys(std::string_view bytes, KeyDecoder::Millis now);
  // Bytes the probe held that are keys after all, once their time is up.
  void releaseHeldKeys(KeyDecoder::Millis now);
  void checkSize();
  void suspend();
  bool enterRawMode();
  void write(std::string_view bytes);
  static KeyDecoder::Millis nowMillis();

  int in_;
  int out_;
  TerminalOptions options_;
  Renderer renderer_;
  KeyDecoder decoder_;
  // Keeps the answers to the questions at start, late ones too, out of the
  // keys.
  TerminalProbe probe_;
  // Asked, and the primary attributes' answer not come yet.
  bool answersDue_ = false;
  termios saved_{};
  bool started_ = false;
  bool restored_ = false;
  bool hungUp_ = false;
  // SIGHUP came: the run ends as hung up, but the terminal may still be
  // there to be handed back, so writes go on, each given a short time.
  bool hangUpSignalled_ = false;
  // The keys, the ways out ahead of them, the beeps and the title's note
  // (machine/input_core.h).
  InputCore core_;
  int wakeFd_ = -1;

  int columns_ = kNeededColumns;
  int rows_ = kNeededRows;
  bool tooSmall_ = false;
  ImageComposer image_;
  // What the last frame sent showed, so that an unchanged one costs nothing.
  ShownFrame drawn_;
  bool heldNote_ = false;  // the pending note is held its whole time
};
