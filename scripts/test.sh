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
# A build of CMakePresets.json: configured, built and tested.
run() {
  local preset="$1"; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
}
case "$mode" in
  --quick) run plain -DTRIVEN_WEB_SITE= ;;
  --sanitize) run sanitize ;;
  all)
    bash scripts/web.sh
    run plain -DTRIVEN_WEB_SITE="$PWD/build-web"
    run sanitize ;;
esac
