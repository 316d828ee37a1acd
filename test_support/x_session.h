// An X server of its own for a test (Xvfb, on a display number it picks
// itself), with xdotool for keys and ImageMagick's import for screenshots.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/child_process.h"

// The full path of a program on PATH; empty when there is none.
inline std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string full = dir + "/" + name;
    if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
  }
  return {};
}

// A screenshot: 8-bit RGB, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class XSession {
 public:
  static bool toolsPresent() {
    return !onPath("Xvfb").empty() && !onPath("xdotool").empty() && !onPath("import").empty();
  }

  XSession()
      : server_({{onPath("Xvfb"), "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten",
                  "tcp"},
                 {},
                 {},
                 {}}) {
    // Xvfb writes its display's number when it is ready for clients.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server_.running() && std::chrono::steady_clock::now() < end) {
      const std::string& out = server_.output();
      if (out.find('\n') != std::string::npos) {
        display_ = ":" + out.substr(0, out.find('\n'));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~XSession() {
    server_.signal(SIGTERM);
    server_.wait(5000);
  }

  bool ok() const { return !display_.empty(); }
  // Ends the X server under its clients, as a crash or a logout would.
  void killServer() {
    server_.signal(SIGKILL);
    server_.wait(5000);
  }
  const std::string& display() const { return display_; }
  std::string displayVariable() const { return "DISPLAY=" + display_; }

  // xdotool with these arguments: its status, its output in `out`.
  int xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const {
    std::vector<std::string> argv = {onPath("xdotool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::run(argv, out, {displayVariable()}, 20000);
  }

  // xdotool's search with these criteria, waiting until a window matches:
  // its status and the windows' ids in `ids`. A search walks every window
  // of the server, and one destroyed meanwhile (a program's window going
  // while another comes) ends xdotool with BadWindow: it is asked again.
  int searchWindows(const std::vector<std::string>& criteria, std::string* ids) const {
    std::vector<std::string> args = {"search", "--sync"};
    args.insert(args.end(), criteria.begin(), criteria.end());
    int status = 1;
    for (int attempt = 0; attempt < 20 && status != 0; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      status = xdotool(args, ids);
    }
    return status;
  }

  // The first visible window whose name matches `name`, once it is there,
  // given the keyboard focus (without a window manager nothing gives it);
  // empty when none appeared or it could not be focused.
  std::string focusWindowNamed(const std::string& name) const {
    std::string ids;
    if (searchWindows({"--onlyvisible", "--name", name}, &ids) != 0) return {};
    const std::string window = ids.substr(0, ids.find('\n'));
    xdotool({"mousemove", "300", "200"});
    if (window.empty() || xdotool({"windowfocus", "--sync", window}) != 0) return {};
    return window;
  }

  // The window's pixels as the X server has them.
  std::optional<RgbImage> screenshot(const std::string& window) const {
    std::string ppm;
    if (ChildProcess::run({onPath("import"), "-window", window, "-depth", "8", "ppm:-"}, &ppm,
                          {displayVariable()}, 20000) != 0)
      return std::nullopt;
    // P6, the width, the height, 255, one blank, then the pixels.
    std::istringstream header(ppm);
    std::string magic;
    RgbImage image;
    int maximum = 0;
    header >> magic >> image.width >> image.height >> maximum;
    if (magic != "P6" || maximum != 255 || !header) return std::nullopt;
    const auto start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 3;
    if (ppm.size() < start + bytes) return std::nullopt;
    image.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                     ppm.begin() + static_cast<std::ptrdiff_t>(start + bytes));
    return image;
  }

 private:
  ChildProcess server_;
  std::string display_;
};
