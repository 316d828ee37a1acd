#include "bench/picture_costs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "picture/composer.h"
#include "picture/png.h"
#include "terminal/term_image.h"
#include "test_support/race_script.h"

namespace {

using Clock = std::chrono::steady_clock;

double nanoseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::nano>(end - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// A key wait of the data entry: the entry table drawn, the editor not yet
// begun (its dark cell is the first runner's course cell).
bool inDataEntry(const GraphicPlane& plane) {
  return plane.pixel(64, 32) == 6 && plane.pixel(100, 56) != 0;
}

struct KeyCosts {
  std::vector<double> picture;     // PictureComposer::update after one key
  std::vector<double> termImage;   // ImageComposer::update after one key
  std::vector<double> wholeImage;  // composeImage of the same frame
  Picture editor;                  // the picture as the editor begins
  Picture last;                    // the picture as the race ends
};

// Plays the race, timing at each key wait of the data entry what bringing
// the picture and the terminal's image up to date costs. Both are brought
// up to date at every frame, as a front-end does.
void playTimed(KeyCosts& costs, bool timeWhole) {
  ScriptedFrontend frontend;
  scriptBenchmarkRace(frontend);
  PictureComposer picture;
  ImageComposer image;
  const ImageOptions options{25, false};
  frontend.onFrame([&](const TextScreen& s, const GraphicPlane& p, FrameCause cause) {
    const bool timed = cause == FrameCause::KeyWait && inDataEntry(p);
    const Clock::time_point a = Clock::now();
    picture.update(s, p);
    const Clock::time_point b = Clock::now();
    image.update(s, p, options);
    const Clock::time_point c = Clock::now();
    if (timed) {
      costs.picture.push_back(nanoseconds(a, b));
      costs.termImage.push_back(nanoseconds(b, c));
      if (timeWhole) {
        const Clock::time_point d = Clock::now();
        const TermImage whole = composeImage(s, p, options);
        costs.wholeImage.push_back(nanoseconds(d, Clock::now()));
      }
    }
    if (p.pixel(64, 32) == 6 && p.pixel(100, 56) == 0 && costs.editor == Picture{})
      costs.editor = picture.picture();
  });
  Machine machine(frontend);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ScriptEnded&) {
  }
  costs.last = picture.picture();
}

}  // namespace

void printPictureFigures(int repeats) {
  KeyCosts costs;
  for (int i = 0; i < std::max(1, repeats / 5); ++i) playTimed(costs, i == 0);

  std::printf("\nthe real screen (640x400 picture, PNG):\n");
  TextScreen screen;
  GraphicPlane plane;
  std::vector<double> whole;
  // The whole picture of the race's editor screen, composed afresh.
  {
    ScriptedFrontend frontend;
    scriptRaceUpToEditor(frontend);
    Machine machine(frontend);
    Console console(machine);
    try {
      runMainFlow(console);
    } catch (const ScriptEnded&) {
    }
    screen = machine.screen();
    plane = machine.plane();
  }
  for (int i = 0; i < repeats; ++i) {
    const Clock::time_point a = Clock::now();
    const Picture p = composePicture(screen, plane);
    whole.push_back(nanoseconds(a, Clock::now()));
  }
  std::printf("%-44s %10.1f us\n", "compose the whole picture (median)", median(whole) / 1e3);
  std::printf("%-44s %10.2f us  (%zu keys; slowest %.2f us)\n",
              "compose the picture after one key (median)", median(costs.picture) / 1e3,
              costs.picture.size(),
              costs.picture.empty()
                  ? 0.0
                  : *std::max_element(costs.picture.begin(), costs.picture.end()) / 1e3);
  std::printf("%-44s %10.2f us  (whole: %.1f us)\n", "terminal image after one key (median)",
              median(costs.termImage) / 1e3, median(costs.wholeImage) / 1e3);

  for (const auto& [what, picture] :
       {std::pair<const char*, const Picture&>{"editor screen", costs.editor},
        std::pair<const char*, const Picture&>{"result screen", costs.last}}) {
    for (PngDeflate deflate : {PngDeflate::Compressed, PngDeflate::Stored}) {
      std::vector<double> times;
      std::size_t size = 0;
      for (int i = 0; i < std::max(1, repeats / 10); ++i) {
        const Clock::time_point a = Clock::now();
        size = encodePng(picture, deflate).size();
        times.push_back(nanoseconds(a, Clock::now()));
      }
      const std::string label = std::string("PNG, ") + what +
                                (deflate == PngDeflate::Stored ? ", stored" : ", zlib") +
                                " (median)";
      std::printf("%-44s %10.2f ms  %7zu bytes\n", label.c_str(), median(times) / 1e6, size);
    }
  }
}
