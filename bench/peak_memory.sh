#!/usr/bin/env bash
# The reader's peak resident memory (VmHWM) on the built-in manual: start-up,
# a page down, leaving; the median of RUNS runs (7 unless set). Compared with
# bench/peak_memory.baseline, it says when the figure has grown by more than
# 5 % and ends with status 1 then. `--record` writes the baseline anew.
# Usage: bash bench/peak_memory.sh BUILD_DIR [--record]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
baseline="$here/peak_memory.baseline"
runs=${RUNS:-7}
steps=$'start\npgdn \\e[6~\nleave q'
figures=()
for ((i = 0; i < runs; i++)); do
  kb=$(printf '%s\n' "$steps" | "$build/bench-ptyrun" --rows 25 --cols 80 -- "$build/tome" |
    sed -n 's/^vmhwm_kb=//p')
  figures+=("$kb")
done
median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "reader peak memory: $median KB (median of $runs runs)"
if [ "${2:-}" = --record ]; then
  echo "$median" > "$baseline"
  echo "recorded as the baseline"
  exit 0
fi
[ -f "$baseline" ] || { echo "no baseline yet: run with --record"; exit 0; }
base=$(cat "$baseline")
awk -v m="$median" -v b="$base" 'BEGIN {
  printf "baseline %d KB, now %+.1f %%\n", b, (m - b) * 100 / b
  if (m > b * 1.05) { print "the peak memory of the reader has grown"; exit 1 }
}'
