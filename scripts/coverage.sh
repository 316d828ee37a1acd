#!/usr/bin/env bash
# Line coverage of the unit and pseudo-terminal tests: the preset coverage of
# CMakePresets.json (a Debug build with gcov's counters, in build-coverage/)
# runs them, and gcovr prints each source file's lines run and the total.
# The tests' own code, the fuzz cases, the benchmark and the build's tools
# are left out of the figures. The tests' verdict is the plain and sanitizer
# builds' (scripts/test.sh): here a test can fail for gcov's own sake alone
# (the counters it writes at the program's exit exceed a file size limit the
# test sets, and their errors show on the terminal), so such a failure is
# named and the figures printed all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test coverage
jobs="${TRIVEN_JOBS:-$(nproc)}"
cmake --preset coverage >/dev/null
cmake --build --preset coverage -j"$jobs"
# Counts from an earlier run would add to these.
find build-coverage -name '*.gcda' -delete
if ! ctest --preset coverage -j"$jobs" >build-coverage/tests.log 2>&1; then
  echo "coverage: failed with gcov's counters (the verdict is scripts/test.sh's):"
  grep -E '\((Failed|Timeout)\)$' build-coverage/tests.log || tail -5 build-coverage/tests.log
fi
grep -E 'tests passed' build-coverage/tests.log || true
gcovr --root . --object-directory build-coverage -j "$jobs" \
  --exclude '.*_test\.cpp$' --exclude 'tests/' --exclude 'test_support/' --exclude 'fuzz/' \
  --exclude 'bench/' --exclude 'tools/' --exclude 'picture/fontgen/' --exclude 'build-coverage/' \
  --txt - --print-summary
