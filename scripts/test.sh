#!/usr/bin/env bash
# Builds triven and every test, and runs them twice: as built for users (in
# build/) and under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/). --quick runs only the first, --sanitize only the second.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
mode="${1:-all}"
run() {
  local dir="$1"; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
}
case "$mode" in
  --quick) run build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
  --sanitize) run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  all)
    run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRIVEN_SANITIZE=ON ;;
  *) echo "usage: scripts/test.sh [--quick|--sanitize]" >&2; exit 2 ;;
esac
