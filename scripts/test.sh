#!/usr/bin/env bash
# Builds triven and every test, and runs them twice: as built for users (in
# build/) and under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/). --quick runs only the first, --sanitize only the second.
# Among the tests: the install tree and the Debian package of each build.
# Where emscripten and Chromium are installed, the first also builds the web
# page (scripts/web.sh) and tests it in headless Chromium.
# TRIVEN_JOBS sets how many jobs build and test at once (all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
mode="${1:-all}"
jobs="${TRIVEN_JOBS:-$(nproc)}"
case "$mode" in
  --quick | --sanitize | all) ;;
  *) echo "usage: scripts/test.sh [--quick|--sanitize]" >&2; exit 2 ;;
esac
run() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DTRIVEN_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}
# The web page's tests need the page built, emscripten's emcc and Chromium.
web_site=""
if [ "$mode" != --sanitize ]; then
  if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
    bash scripts/web.sh
    web_site="$PWD/build-web"
  else
    echo "test.sh: no emcc, chromium or node: the web page is not tested" >&2
  fi
fi
case "$mode" in
  --quick) run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_WEB_SITE="$web_site" ;;
  --sanitize) run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  all)
    run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_WEB_SITE="$web_site"
    run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
esac
