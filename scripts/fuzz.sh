#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the preset fuzz of
# CMakePresets.json, in build-fuzz/) and, with --brief SECONDS, runs every
# target at once for that long, each over a copy of its seeds in a scratch
# directory (never the corpus itself: libFuzzer writes new inputs into it).
# Any input that breaks a target's checks fails the run; its log and the
# input are kept in the directory it names. Campaigns: fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=""
case "${1:-}" in
  "") ;;
  --brief) seconds="${2:?usage: scripts/fuzz.sh [--brief SECONDS]}" ;;
  *) echo "usage: scripts/fuzz.sh [--brief SECONDS]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh fuzz
jobs="${TRIVEN_JOBS:-$(nproc)}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
[ -n "$seconds" ] || exit 0

work=$(mktemp -d /tmp/triven-fuzz.XXXXXX)
pids=()
names=()
for binary in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$binary" _fuzz)
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name/"
  extra=()
  [ "$name" = program ] && extra=(-max_len=1024 -dict=fuzz/program.dict)
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-" \
    "${extra[@]}" "$work/$name" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    echo "fuzz: $name: $runs cases in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz: $name FAILED (log and input in $work):"
    grep -E "invariant broken|ERROR|SUMMARY|Test unit written" "$work/$name.log" | head -20
  fi
done
[ "$failed" = 0 ] && rm -rf "$work"
exit "$failed"
