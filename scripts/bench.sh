#!/usr/bin/env bash
# Builds triven and its benchmark (a release build, in build-bench/ unless
# TRIVEN_BENCH_BUILD names another directory) and prints every figure of the
# benchmark, then those of the web page (bench/web_page.js) where emscripten
# and Chromium are installed. --smoke runs each measurement once, with short
# waits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
# The preset bench of CMakePresets.json, in its own directory or another.
dir="${TRIVEN_BENCH_BUILD:-build-bench}"
cmake --preset bench -B "$dir" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target triven triven_bench
"$dir/bench/triven_bench" "$@"
# The web page's figures, where emscripten and Chromium are installed.
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
  bash scripts/web.sh >/dev/null
  echo
  node bench/web_page.js build-web "$@"
fi
