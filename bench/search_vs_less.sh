#!/usr/bin/env bash
# A far search: the reader against less on the largest manual the format
# takes (16 800 lines, each its number), in the same 80 x 25 pty with
# TERM=screen-256color. Measured from the key that starts the search (Enter
# at the reader's global/local question, Enter after less's /16000) to the
# last byte of the new screen: bytes written and milliseconds. Each program
# runs RUNS times (5 unless set); every figure is the median.
# Usage: bash bench/search_vs_less.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seq 16800 > "$work/numbers.txt"
"$build/tome-build" "$work/numbers.txt" -o "$work/reader" >/dev/null

tome_steps=$'start\nfind F\ntext 16000\nscope \\r\nsearch \\r\nleave q'
less_steps=$'start\nslash /\ntext 16000\nsearch \\r\nleave q'
runs=${RUNS:-5}
run() { "$build/bench-ptyrun" --rows 25 --cols 80 --term screen-256color -- "$@"; }
for ((i = 0; i < runs; i++)); do
  printf '%s\n' "$tome_steps" | run "$work/reader" >> "$work/tome.out"
  printf '%s\n' "$less_steps" | LESS= LESSOPEN= run less "$work/numbers.txt" >> "$work/less.out"
done

# figure FILE STEP NAME: the median of NAME=... on the lines of STEP.
figure() {
  grep "^$2" "$1" | sed -n "s/.*$3=\([0-9.]*\).*/\1/p" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf 'search for line 16000 of 16800, median of %d runs\n' "$runs"
printf '%-22s %10s %10s %8s\n' measure tome less ratio
row() {
  local t l
  t=$(figure "$work/tome.out" "$2" "$3"); l=$(figure "$work/less.out" "$2" "$3")
  printf '%-22s %10s %10s %8s\n' "$1" "$t" "$l" "$(awk -v t="$t" -v l="$l" 'BEGIN{ if (l>0) printf "%.2f", t/l; else print "-" }')"
}
row "search (bytes)" search bytes
row "search (ms)" search ms
for out in tome less; do
  [ "$(figure "$work/$out.out" exit exit)" = 0 ] || { echo "$out did not quit cleanly"; exit 1; }
done
