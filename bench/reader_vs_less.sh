#!/usr/bin/env bash
# The reader against less on the same man page, in the same 80 x 25 pty with
# TERM=screen-256color: bytes written for the first page, for one-line
# scrolls each way, one PgDn and leaving; time to the first full screen; peak resident memory
# (VmHWM), and what the program costs the machine: its proportional set size
# (Pss) and private pages, after the PgDn. Each program runs RUNS times (9
# unless set), the two taking turns, and every figure is the median: where
# libraries land moves resident memory by tens of KB from run to run, and
# what else maps them moves Pss.
# One-line scrolls use j and k, keys both programs take: given an arrow key,
# less echoes its bytes on the prompt line first. SCROLLS downs then as many
# ups (5 unless set), each its own step; a figure is the median over runs of
# each run's mean bytes per scroll. The reader shows one text row fewer (its
# top bar), so it gets one j before the downs and one k before the ups that
# are not counted: both programs then bring in the same lines. The first of
# those sets the reader's scroll region (8 bytes, once). The arrow keys'
# figures follow, labelled: they bring in neighbouring lines, not the same.
# Usage: bash bench/reader_vs_less.sh BUILD_DIR [MAN_PAGE]
set -euo pipefail
source "$(dirname "$0")/lib/versus.sh"
build=$(cd "${1:-build}" && pwd)
page=${2:-less}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

MANWIDTH=78 man -E ascii "$page" 2>/dev/null | col -bx > "$work/page.txt"
[ -s "$work/page.txt" ] || { echo "no man page '$page' on this machine"; exit 1; }
# As a manual source: '@' and '{' at the start of a line or anywhere need escaping.
sed -e 's/{/{{/g' -e 's/^@/@@/' "$work/page.txt" > "$work/page.src"
"$build/tome-build" "$work/page.src" -o "$work/reader" >/dev/null

scrolls=${SCROLLS:-5}
# steps ALIGN: the script; ALIGN is 1 for the reader.
steps() {
  local s=start i
  (($1)) && s+=$'\nalign j'
  for ((i = 1; i <= scrolls; i++)); do s+=$'\n'"jdown$i j"; done
  (($1)) && s+=$'\nalign k'
  for ((i = 1; i <= scrolls; i++)); do s+=$'\n'"kup$i k"; done
  printf '%s\n' "$s" $'arrowdown \\eOB\narrowup \\eOA\npgdn \\e[6~\nleave q'
}
runs=${RUNS:-9}
run() { steps "$1" | "$build/bench-ptyrun" --rows 25 --cols 80 --term screen-256color -- "${@:2}"; }
for ((i = 0; i < runs; i++)); do
  run 1 "$work/reader" >> "$work/tome.out"
  LESS= LESSOPEN= run 0 less "$work/page.txt" >> "$work/less.out"
done

printf '%s: %s lines, median of %d runs\n' "$page" "$(wc -l < "$work/page.txt")" "$runs"
printf '%-22s %10s %10s %8s\n' measure tome less ratio
row "first page (bytes)" start bytes
row "j, mean (bytes)" jdown mean
row "k, mean (bytes)" kup mean
row "arrow Down (bytes)" arrowdown bytes
row "arrow Up (bytes)" arrowup bytes
row "one PgDn (bytes)" pgdn bytes
row "leaving (bytes)" leave bytes
row "first screen (ms)" start ms
row "peak memory (KB)" vmhwm_kb vmhwm_kb
row "proportional (KB)" pss_kb pss_kb
row "private (KB)" pss_kb private_kb
check_clean_exits
