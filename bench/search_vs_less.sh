#!/usr/bin/env bash
# A far search: the reader against less on the largest manual the format
# takes (16 800 lines, each its number), in the same 80 x 25 pty with
# TERM=screen-256color. Measured from the key that starts the search (Enter
# at the reader's global/local question, Enter after less's /16000) to the
# last byte of the new screen: bytes written and milliseconds. Each program
# runs RUNS times (5 unless set); every figure is the median.
# Usage: bash bench/search_vs_less.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/versus.sh"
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

printf 'search for line 16000 of 16800, median of %d runs\n' "$runs"
printf '%-22s %10s %10s %8s\n' measure tome less ratio
row "search (bytes)" search bytes
row "search (ms)" search ms
check_clean_exits
