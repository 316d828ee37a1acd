// triven_script_pictures [--text-only] SCRIPT OUTDIR: plays a key script (key_script.h)
// natively, through the scripted front-end with its fixed clock
// (1995-06-15 14:03:27), and writes what the web page must show for the same
// keys: for every "picture NAME" step and for the end of the script ("end"),
//   OUTDIR/NAME.rgba    the picture, 640 × 400 × R, G, B, 255
//   OUTDIR/NAME.f12/    the screenshot F12 saves of it natively
//   OUTDIR/NAME/        the log files as they are then
//   OUTDIR/NAME.txt     the screen as text, as the page's copy for a screen
//                       reader holds it: a line "question TEXT" (the row of
//                       the question asked), "cell NAME\tTEXT" (the table
//                       cell asked for, or "cell" alone), then "row TEXT"
//                       for each of the 25 rows
// and OUTDIR/states.txt, a line "NAME BEEPS CURSOR ESCAPE" for each: the
// beeps so far, where the page's cursor mark shows, "ROW,COLUMN", or
// "hidden" (while the correction editor polls, and after a run's end), and
// whether Escape leaves what is asked (1, in the correction editor; else 0).
// --text-only writes the text files and the states alone.
//
// Each picture is the state after the keys before it: the program played up
// to there and waiting for the next key (or ended). Every new start (restart,
// reload, reopen) begins a fresh run on a fresh machine; keys typed while no
// run waits for them (after an end) are lost, as on the page.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "picture/picture.h"
#include "picture/screenshot.h"
#include "scripted/scripted_frontend.h"
#include "tests/web/key_script.h"

namespace fs = std::filesystem;

namespace {

struct Played {
  Picture picture;
  std::size_t beeps = 0;
  std::string cursor;
  DateTime now;
  std::string text;  // NAME.txt
  bool escapeLeaves = false;
};

// The screen as text and what it asks for, as NAME.txt holds them.
std::string screenText(const TextScreen& screen, bool waiting) {
  const Asking& asking = waiting ? screen.asking() : Asking{};
  const int questionRow = asking.questionRow != 0 ? asking.questionRow : screen.cursorRow();
  std::string text = "question " + (waiting ? screen.rowText(questionRow) : std::string()) + "\n";
  text += "cell";
  if (asking.cellRow != 0)
    text += " " + sjis::toUtf8(asking.cellName) + "\t" +
            screen.rowText(asking.cellRow, asking.cellFirstColumn, asking.cellLastColumn);
  text += "\n";
  for (int row = 1; row <= kScreenRows; ++row) text += "row " + screen.rowText(row) + "\n";
  return text;
}

// Plays the first `count` steps in the current directory.
Played play(const std::vector<ScriptStep>& steps, std::size_t count) {
  Played played;
  std::vector<KeyOrWayOut> keysOfRun;
  auto run = [&] {
    ScriptedFrontend frontend;
    for (const KeyOrWayOut& k : keysOfRun) frontend.key(k);
    // A wait that ran out of keys: the cursor as the program left it (the
    // correction editor hides it while it waits).
    Machine machine(frontend);
    Console console(machine);
    played.cursor = "hidden";
    bool waiting = false;
    try {
      runMainFlow(console);
    } catch (const ScriptEnded&) {
      waiting = true;
      if (machine.screen().cursorShown())
        played.cursor = std::to_string(machine.screen().cursorRow()) + "," +
                        std::to_string(machine.screen().cursorColumn());
    } catch (const std::exception& e) {
      std::cerr << "triven_script_pictures: the run ended with an error: " << e.what() << "\n";
    }
    played.beeps += frontend.beeps();
    played.text = screenText(machine.screen(), waiting);
    played.escapeLeaves = waiting && machine.screen().asking().escapeLeaves;
    played.picture = composePicture(machine.screen(), machine.plane());
    played.now = frontend.now();
    keysOfRun.clear();
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (steps[i].kind == ScriptStep::Kind::ExistingLog)
      std::ofstream(steps[i].name, std::ios::binary) << steps[i].bytes;
    if (steps[i].kind == ScriptStep::Kind::Keystroke) keysOfRun.push_back(steps[i].key);
    if (steps[i].kind == ScriptStep::Kind::NewStart) run();
  }
  run();
  return played;
}

}  // namespace

int main(int argc, char** argv) {
  const bool textOnly = argc == 4 && std::string_view(argv[1]) == "--text-only";
  if (argc != 3 && !textOnly) {
    std::cerr << "usage: triven_script_pictures [--text-only] SCRIPT OUTDIR\n";
    return 2;
  }
  const char* script = argv[argc - 2];
  try {
    std::ifstream in(script);
    if (!in) throw std::runtime_error(std::string("cannot read ") + script);
    const std::vector<ScriptStep> steps = parseKeyScript(in);
    const fs::path out = fs::absolute(argv[argc - 1]);
    fs::create_directories(out);
    std::ofstream states(out / "states.txt");
    std::vector<std::pair<std::string, std::size_t>> pictures;
    for (std::size_t i = 0; i < steps.size(); ++i)
      if (steps[i].kind == ScriptStep::Kind::Picture) pictures.emplace_back(steps[i].name, i);
    pictures.emplace_back("end", steps.size());
    for (const auto& [name, count] : pictures) {
      const fs::path logs = out / name;
      fs::remove_all(logs);
      fs::create_directories(logs);
      const fs::path previous = fs::current_path();
      fs::current_path(logs);
      const Played played = play(steps, count);
      fs::current_path(previous);
      std::ofstream(out / (name + ".txt"), std::ios::binary) << played.text;
      states << name << ' ' << played.beeps << ' ' << played.cursor << ' '
             << (played.escapeLeaves ? 1 : 0) << '\n';
      if (textOnly) {
        fs::remove_all(logs);
        continue;
      }
      std::vector<std::uint8_t> rgba(4 * kPictureWidth * kPictureHeight);
      toRgba8(played.picture, kWholePicture, rgba.data());
      std::ofstream(out / (name + ".rgba"), std::ios::binary)
          .write(reinterpret_cast<const char*>(rgba.data()),
                 static_cast<std::streamsize>(rgba.size()));
      const fs::path f12 = out / (name + ".f12");
      fs::remove_all(f12);
      fs::create_directories(f12);
      const ScreenshotResult shot = saveScreenshot(played.picture, played.now, f12.string());
      if (!shot.saved) throw std::runtime_error(screenshotMessage(shot));
    }
    return states ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "triven_script_pictures: " << e.what() << "\n";
    return 1;
  }
}
