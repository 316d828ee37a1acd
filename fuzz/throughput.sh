#!/usr/bin/env bash
# Runs each fuzz target for a while over a copy of its seeds and prints its
# cases per second (libFuzzer's exec/s), its cases per second of processor
# time (the fairer figure when the machine is busier than it has processors)
# and the load average before and after; for program_fuzz also the keys per
# second. program_fuzz runs twice: with short inputs (-max_len=1024), and as
# a campaign runs it (-len_control=0 -max_len=4096), with several races a case.
#
#   bash fuzz/throughput.sh [build-dir] [seconds] [target...]
#
# The build is a fuzz build (-DTRIVEN_FUZZ=ON, see fuzz/README.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-fuzz}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(program program-campaign png render terminal_input charset key_decoder sjis)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load() { cut -d' ' -f1 /proc/loadavg; }
for name in "${targets[@]}"; do
  target=${name%-campaign}
  binary=$build/fuzz/${target}_fuzz
  [ -x "$binary" ] || continue
  rm -rf "$work/$name" "$work/totals"
  mkdir -p "$work/$name"
  cp "$here/corpus/$target/"* "$work/$name/"
  extra=()
  [ "$name" = program ] && extra=(-max_len=1024 -dict="$here/program.dict")
  [ "$name" = program-campaign ] &&
    extra=(-len_control=0 -max_len=4096 -dict="$here/program.dict")
  before=$(load)
  TRIVEN_FUZZ_TOTALS=$work/totals /usr/bin/time -f "%U %S" -o "$work/time" \
    "$binary" -max_total_time="$seconds" -print_final_stats=1 "${extra[@]}" "$work/$name" \
    >"$work/$name.log" 2>&1 || true
  cases=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")
  cpu=$(awk '{print $1 + $2}' "$work/time")
  perCpu=$(awk -v n="$cases" -v t="$cpu" 'BEGIN {printf "%d", n / t}')
  line="$name: $rate cases/s, $perCpu cases per processor-second ($cases in ${cpu}s)"
  if [ "$target" = program ]; then
    keys=$(od -An -tu8 -N8 "$work/totals" | tr -d ' ')
    line="$line, $((keys / cases)) keys a case, $((keys / seconds)) keys/s"
  fi
  echo "$line; load $before to $(load)"
done
