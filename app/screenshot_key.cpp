/*
 * Composes the picture, saves it with the local time and returns the outcome's message.
 */
#include "screenshot_key.h"

#include "picture/picture.h"
#include "picture/screenshot.h"

std::string takeScreenshot(const TextScreen& screen, const GraphicPlane& plane) {
  return screenshotMessage(saveScreenshot(composePicture(screen, plane), localNow()));
}
