#!/usr/bin/env bash
# Runs each fuzz target for a while over a copy of its seeds and prints its
# cases per second (libFuzzer's exec/s) and its processor time; for
# program_fuzz also the keys per second.
#
#   bash fuzz/throughput.sh [build-dir] [seconds]
#
# The build is a fuzz build (-DTRIVEN_FUZZ=ON, see fuzz/README.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-fuzz}
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in program png render terminal_input charset key_decoder sjis; do
  binary=$build/fuzz/${target}_fuzz
  [ -x "$binary" ] || continue
  mkdir -p "$work/$target"
  cp "$here/corpus/$target/"* "$work/$target/"
  extra=()
  [ "$target" = program ] && extra=(-max_len=1024 -dict="$here/program.dict")
  TRIVEN_FUZZ_TOTALS=$work/totals /usr/bin/time -f "%U %S" -o "$work/time" \
    "$binary" -max_total_time="$seconds" -print_final_stats=1 "${extra[@]}" "$work/$target" \
    >"$work/$target.log" 2>&1 || true
  cases=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log")
  cpu=$(awk '{print $1 + $2}' "$work/time")
  line="$target: $rate cases/s, $cases cases in ${cpu}s of processor time"
  if [ "$target" = program ]; then
    keys=$(od -An -tu8 -N8 "$work/totals" | tr -d ' ')
    line="$line, $keys keys ($((keys / seconds)) keys/s)"
  fi
  echo "$line"
done
