#!/usr/bin/env bash
# Installs the Debian packages of one or more purposes, when missing:
#   run       building and running the program (the default)
#   test      that, and what the tests and the benchmark of the program need
#   web       that of run, and what building the web page needs
#   web-test  that of web, and what testing the page in a browser needs
#   fuzz      that of test, and clang with libFuzzer for the fuzz targets
#   coverage  gcovr, which reports the tests' line coverage
#   package   what `cpack -G DEB` needs to find the packages' dependencies
#   ci        all of these, and clang-format for the layout check
#   scripts/install-deps.sh [PURPOSE...]
set -euo pipefail
# Building and running: the compiler and CMake, the 16-dot font, the tool
# that reads it and zlib for the real screen's picture, SDL2 for its window.
run_packages=(g++ cmake make xfonts-shinonome pcf2bdf zlib1g-dev libsdl2-dev)
# The Debian packages' dependencies: dpkg-shlibdeps, and file, through which
# CPack reads the programs.
package_packages=(dpkg-dev file)
# The tests and the benchmark; the package check (the packages' tools,
# lintian, and the manual pages rendered by groff and man); the window and
# xterm (with the Unifont its test draws in) in a real X server, and the
# other terminals the program runs in (mlterm, rxvt-unicode, kitty, GNU
# screen, xfce4-terminal for VTE, Konsole, Alacritty, st).
test_packages=(pkg-config libgtest-dev libvterm-dev libncurses-dev "${package_packages[@]}" lintian
  groff-base man-db xvfb xdotool imagemagick xterm xfonts-unifont mlterm rxvt-unicode kitty screen
  xfce4-terminal konsole alacritty stterm)
# The web page: emscripten, node for its build and its server, and marked
# for its guide (the README's, as HTML).
web_packages=(emscripten nodejs node-marked)
# The page's test: headless Chromium.
web_test_packages=(chromium)
# The fuzz targets: clang and its run-time libraries (libFuzzer, the sanitizers).
fuzz_packages=(clang libclang-rt-14-dev)
coverage_packages=(gcovr)
packages=()
for purpose in "${@:-run}"; do
  case "$purpose" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_packages[@]}") ;;
    web) packages+=("${run_packages[@]}" "${web_packages[@]}") ;;
    web-test) packages+=("${run_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
    fuzz) packages+=("${run_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}") ;;
    coverage) packages+=("${coverage_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    ci)
      packages+=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
        "${web_test_packages[@]}" "${fuzz_packages[@]}" "${coverage_packages[@]}" clang-format)
      ;;
    *)
      echo "usage: scripts/install-deps.sh [run|test|web|web-test|fuzz|coverage|package|ci]..." >&2
      exit 2
      ;;
  esac
done
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # Not root: through sudo, which keeps none of the environment, so the
  # setting that keeps apt from asking goes through env.
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "install-deps.sh: missing ${missing[*]}, and there is no sudo to install them with;" \
        "as root, run: apt-get update && apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "install-deps.sh: installing ${missing[*]}" >&2
  if ! "${sudo[@]}" apt-get update -qq ||
    ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
      "${missing[@]}"; then
    echo "install-deps.sh: could not install ${missing[*]};" \
      "as root, run: apt-get update && apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
