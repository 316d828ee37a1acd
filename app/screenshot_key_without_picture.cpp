// F12 in a build made without the fonts, which has no picture to save.
#include "screenshot_key.h"

std::string takeScreenshot(const TextScreen&, const GraphicPlane&) {
  return "triven: screenshot not saved: this build has no picture (it needs the Shinonome fonts)";
}
