#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when missing:
#   run   building and running the program (the default)
#   test  that, and what the tests and the benchmark need
#   web   that, and what building the web page needs
set -euo pipefail
purpose="${1:-run}"
# Building and running: the compiler and CMake, the 16-dot font, the tool
# that reads it and zlib for the real screen's picture, SDL2 for its window.
run_packages=(g++ cmake make xfonts-shinonome pcf2bdf zlib1g-dev libsdl2-dev)
# The tests and the benchmark; the package check (dpkg-shlibdeps, file, and
# the manual page rendered by groff and man); the window in a real X server;
# the web page in headless Chromium.
test_packages=(pkg-config libgtest-dev libvterm-dev libncurses-dev dpkg-dev file groff-base man-db
  xvfb xdotool imagemagick xterm xfonts-unifont chromium nodejs)
# The web page: emscripten, and node for its build and its server.
web_packages=(emscripten nodejs)
case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  web) packages=("${run_packages[@]}" "${web_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [run|test|web]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
