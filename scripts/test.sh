#!/usr/bin/env bash
# Builds triven and every test, and runs them twice: as built for users (in
# build/) and under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/). --quick runs only the first, --sanitize only the second.
# Among the tests: the install tree and the Debian package of each build.
# TRIVEN_JOBS sets how many jobs build and test at once (all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
mode="${1:-all}"
jobs="${TRIVEN_JOBS:-$(nproc)}"
run() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DTRIVEN_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}
case "$mode" in
  --quick) run build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
  --sanitize) run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  all)
    run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  *) echo "usage: scripts/test.sh [--quick|--sanitize]" >&2; exit 2 ;;
esac
