#!/usr/bin/env bash
# The reader's memory on the built-in manual after start-up and a page down:
# its peak resident memory (VmHWM) and its proportional set size (Pss: each
# shared page divided among the processes that map it, what the reader costs
# the machine) and its private pages (its own: what else runs on the machine
# moves Pss, not these); the median of RUNS runs (7 unless set). Compared with
# bench/peak_memory.baseline, it says when a figure has grown by more than
# 5 % and ends with status 1 then. `--record` writes the baseline anew.
# Usage: bash bench/peak_memory.sh BUILD_DIR [--record]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
baseline="$here/peak_memory.baseline"
runs=${RUNS:-7}
steps=$'start\npgdn \\e[6~\nleave q'
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((i = 0; i < runs; i++)); do
  printf '%s\n' "$steps" | "$build/bench-ptyrun" --rows 25 --cols 80 -- "$build/tome" >> "$out"
done
median() {
  sed -n "s/.*$1=\([0-9]*\).*/\1/p" "$out" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
peak=$(median vmhwm_kb)
pss=$(median pss_kb)
private=$(median private_kb)
echo "reader peak memory: $peak KB, proportional: $pss KB, private: $private KB (medians of $runs runs)"
if [ "${2:-}" = --record ]; then
  printf 'peak_kb=%s\npss_kb=%s\nprivate_kb=%s\n' "$peak" "$pss" "$private" > "$baseline"
  echo "recorded as the baseline"
  exit 0
fi
[ -f "$baseline" ] || { echo "no baseline yet: run with --record"; exit 0; }
status=0
declare -A now=([peak_kb]=$peak [pss_kb]=$pss [private_kb]=$private)
for name in peak_kb pss_kb private_kb; do
  base=$(sed -n "s/^$name=//p" "$baseline")
  [ -n "$base" ] || { echo "no $name in the baseline: run with --record"; continue; }
  awk -v n="$name" -v m="${now[$name]}" -v b="$base" 'BEGIN {
    printf "%s: baseline %d KB, now %+.1f %%\n", n, b, (m - b) * 100 / b
    if (m > b * 1.05) { print "the reader'\''s " n " has grown"; exit 1 }
  }' || status=1
done
exit $status
