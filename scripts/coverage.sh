#!/usr/bin/env bash
# Line coverage of the unit and pseudo-terminal tests: the preset coverage of
# CMakePresets.json (a Debug build with gcov's counters, in build-coverage/)
# runs them, and gcovr prints each source file's lines run and the total.
# The tests' own code, the fuzz cases, the benchmark and the build's tools
# are left out of the figures. One pseudo-terminal test is not run here: it
# gives the program a file size limit, which the counters that gcov writes
# at the program's exit then exceed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test coverage
jobs="${TRIVEN_JOBS:-$(nproc)}"
cmake --preset coverage >/dev/null
cmake --build --preset coverage -j"$jobs"
# Counts from an earlier run would add to these.
find build-coverage -name '*.gcda' -delete
ctest --preset coverage -j"$jobs"
gcovr --root . --object-directory build-coverage -j "$jobs" \
  --exclude '.*_test\.cpp$' --exclude 'tests/' --exclude 'test_support/' --exclude 'fuzz/' \
  --exclude 'bench/' --exclude 'tools/' --exclude 'picture/fontgen/' --exclude 'build-coverage/' \
  --txt - --print-summary
