#!/usr/bin/env bash
# Builds triven and every test, and runs them twice: as built for users (in
# build/) and under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/). Among the tests: the install tree and the Debian
# packages of each build, and with the first the web page (built by
# scripts/web.sh, played in headless Chromium). What they need is installed
# first. --quick runs only the first build and builds no web page;
# --sanitize runs only the second.
# TRIVEN_JOBS sets how many jobs build and test at once (all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-all}"
case "$mode" in
  --quick | --sanitize) bash scripts/install-deps.sh test ;;
  all) bash scripts/install-deps.sh test web-test ;;
  *) echo "usage: scripts/test.sh [--quick|--sanitize]" >&2; exit 2 ;;
esac
jobs="${TRIVEN_JOBS:-$(nproc)}"
export TRIVEN_JOBS="$jobs"
run() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DTRIVEN_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}
case "$mode" in
  --quick) run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_WEB_SITE= ;;
  --sanitize) run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  all)
    bash scripts/web.sh
    run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_WEB_SITE="$PWD/build-web"
    run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
esac
