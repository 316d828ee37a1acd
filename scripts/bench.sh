#!/usr/bin/env bash
# Builds triven and its benchmark (a release build, in build-bench/ unless
# TRIVEN_BENCH_BUILD names another directory) and prints every figure of the
# benchmark. --smoke runs each measurement once, with short waits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
dir="${TRIVEN_BENCH_BUILD:-build-bench}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_BENCH=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target triven triven_bench
exec "$dir/bench/triven_bench" "$@"
