// The contract between the machine and whatever shows it: a terminal, a
// window, a web page, or a script in the tests.
//
// Showing. Every call below but beep and now begins by showing the screen
// and plane as they are: a frame. What the frame holds is the program's
// alone:
//   - the cells of the text screen over the pixels of the graphic plane
//     (machine/device.h: a cell covers 8 × 16 pixels);
//   - the cursor at screen.cursorRow() and screen.cursorColumn(), shown only
//     while screen.cursorShown() (the correction editor hides it while it
//     waits: its dark cell is its cursor). How a key is asked for says
//     nothing about the cursor.
// What changed since the front-end's last frame is told by the screen and
// plane themselves: a ShownFrame (machine/frame_changes.h) kept for each
// thing the front-end draws hands it the changed rows, cells, blocks and
// the cursor, so that it draws only those. A front-end keeps no copy of the
// screen to compare with; only what its display is known to show (the
// terminal's cells, which another program may have written over). One that
// draws pixels takes the changed area of the real screen from
// PictureComposer (picture/composer.h), as the window and the page do; the
// terminal's cells come from ImageComposer (terminal/term_image.h).
//
// The program runs on one thread and calls the front-end only through the
// Machine, at these moments:
//
//   nextKey(Block)  every key the program waits for (a single key, and each
//                   key of a typed line). The front-end shows the frame,
//                   then waits for a key.
//   nextKey(Poll)   each turn of the correction editor's loop. The
//                   front-end shows the frame, then returns the pending key,
//                   or nothing at once when none is pending.
//   awaitKey        after a Poll that found no key, before the next Poll: the
//                   front-end shows the screen and plane and sleeps until a
//                   key is pending, without taking it, so that the polling
//                   loop costs no processor time.
//   show            before every write to the log, and once more after the
//                   run has ended (the final frame): the front-end shows the
//                   screen and plane without waiting. So the log never holds
//                   what the display has not shown.
//   beep            each beep of the program (a refused key); the screen does
//                   not change. A front-end may merge a flood of them.
//   now             the date and time, for the log's name and opening block.
//
// Instead of a typed key, nextKey may hand over one of the ways out
// (WayOut, machine/ways_out.h); the Machine throws it as WayOutTaken, which
// passes out of the program's current step to the main flow:
//
//   WayOut::Break         the break key (Ctrl+C): "*Break*" is shown, the log
//                         closed, RunOutcome::Broken
//   WayOut::HangUp        the display has gone: the log closed, nothing more
//                         shown, RunOutcome::HungUp
//   WayOut::EndRequested  the front-end asks for an end (SIGTERM, a closed
//                         window): the log closed, nothing asked,
//                         RunOutcome::EndRequested
//
// Any other exception out of a front-end call (std::exception) ends the run
// as an error: the caller shows the final frame, hands the display back and
// names the error. The scripted front-end throws ScriptEnded when its keys
// run out.
//
// Keys: a front-end turns its raw input into the kinds of key of
// machine/key_table.h and hands them to an InputCore (machine/input_core.h),
// which keeps the queue, puts what the front-end learns besides keys (a
// signal, a hang-up, a closed window) ahead of them in the order of
// WaysOut, gives back the keys the table keeps for the front-end (redraw,
// screenshot) in their order among the others, and holds the pending beep
// under the bell's limit, the title's note and its time, and the cursor's
// place. An entry point runs the program on a front-end with runProgram
// (flow/run_program.h).
//
// A new front-end (a Qt widget, a Windows console) is its drawing and its
// events alone. It keeps one ShownFrame (or PictureComposer) for what it
// draws and one InputCore, and in each call above:
//   1. takes its events as they come, each key as its KeyKind
//      (InputCore::push), each signal or closing as a way out (hangUp,
//      askEnd, breakOff);
//   2. acts on InputCore::takeOwnKey until it gives nothing: Redraw draws
//      everything again, Screenshot saves the screen as it is now (a port
//      that reads its events one at a time and reads none while
//      keyReady() holds may push its own keys as it meets them, as the
//      window does);
//   3. draws what changed (the frame), the cursor where cursorChange says,
//      and rings the bell when takeBell says so; puts its title back when
//      note().due();
//   4. hands over InputCore::takeKey when keyReady(), else for a Poll
//      returns nothing, else sleeps until an event comes or the earliest of
//      InputCore::deadline() and its own deadlines (a key not yet whole, a
//      blink).
// What ESC means: only the correction editor takes it (it leaves the
// editor); the program says so at each of its waits, with what else it asks
// for (screen.asking(), machine/asking.h: escapeLeaves), so that a device
// without an Escape key offers one just there (the page's ESC). Elsewhere
// it is a key no question takes.
#pragma once

#include "machine/clock.h"
#include "machine/frame_changes.h"
#include "machine/graphic_plane.h"
#include "machine/key.h"
#include "machine/text_screen.h"

enum class KeyWait { Block, Poll };

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Shows the screen and plane as they are now, then returns the next key.
  // With KeyWait::Block it waits for one (or a way out); with KeyWait::Poll
  // it returns nothing at once when no key is pending.
  virtual KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane,
                              KeyWait wait) = 0;

  // Shows the screen and plane, then sleeps until a key is pending (without
  // taking it).
  virtual void awaitKey(const TextScreen& screen, const GraphicPlane& plane) = 0;

  // Shows the screen and plane as they are now, without waiting.
  virtual void show(const TextScreen& /*screen*/, const GraphicPlane& /*plane*/) {}

  // Sounds the beeper once.
  virtual void beep() = 0;

  virtual DateTime now() = 0;
};
