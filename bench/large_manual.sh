#!/usr/bin/env bash
# Large manuals. tome-build's time and peak memory for a generated 5 MB
# source. Then the readers of that source and of a generated 900 KB Markdown
# file against less on the same text (what the reader pipes out), in an
# 80 x 25 pty with TERM=screen-256color: the first screen (start-up's check
# included), End, a search for a word near the end from the top, peak
# resident memory (VmHWM), and one line's move at either end, each the median of RUNS runs (5 unless set).
# Last, a program run from each reader with the swap on disk: the swap
# file's size, the reader's resident memory while the child runs, the time
# from X to the child's prompt (out, child, prompt) and back (in, redraw).
# Usage: bash bench/large_manual.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/versus.sh"
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}

# LINES lines of words in sections, "needle" only in the last line but one;
# a program line first, for the swap.
source_of() {
  awk -v lines="$1" 'BEGIN {
    srand(1)
    split("the of and to in is that for it as with was on be by this are or from " \
          "reader manual section line screen page text colour phrase table coded " \
          "builder source limit window search print file output menu title bar", w, " ")
    print "@title Large manual"
    print "[X:swapsize]Measure the swap"
    for (n = 0; n < lines; n++) {
      if (n % 500 == 0 && n / 500 < 140)
        print (n / 500 < 56 ? "@section Section " n / 500 + 1 : "@section")
      s = n " "
      while (length(s) < 70) s = s w[int(rand() * length(w)) + 1] " "
      print (n == lines - 2 ? s "needle" : s)
    }
  }'
}

markdown_of() {
  awk -v bytes="$1" 'BEGIN {
    srand(2)
    split("the of and to in is that for it as with was on be by this are or from " \
          "reader manual section line screen page text colour phrase table coded", w, " ")
    print "# Large Markdown"
    for (n = 1; total < bytes; n++) {
      if (n % 40 == 1) { h = "## Chapter " int(n / 40) + 1; print h; print ""; total += length(h) + 2 }
      s = ""
      while (length(s) < 300) s = s w[int(rand() * length(w)) + 1] " "
      print s; print ""; total += length(s) + 2
    }
    print "The last paragraph holds the needle."
  }'
}

source_of 70000 > "$work/big.txt"
printf 'tome-build of a %d-byte source (%d lines), median of %d runs\n' \
  "$(wc -c < "$work/big.txt")" "$(wc -l < "$work/big.txt")" "$runs"
for ((i = 0; i < runs; i++)); do
  "$build/bench-maxrss" "$build/tome-build" "$work/big.txt" -o "$work/big" >> "$work/build.out"
done
printf '%-22s %10s\n' "build (ms)" "$(figure "$work/build.out" ms ms)" \
  "peak memory (KB)" "$(figure "$work/build.out" ms maxrss_kb)"
"$build/tome-build" --check "$work/big.txt" 2>/dev/null | grep -E '^(lines|coded_bytes|form):'

markdown_of 900000 > "$work/doc.md"
"$build/tome-build" "$work/doc.md" -o "$work/md" 2>/dev/null

# versus NAME LESS_SEARCH: tome's reader $work/NAME against less on its text.
versus() {
  "$work/$1" > "$work/$1.txt"
  local tome_steps=$'start\npage c\ndown \\eOB\nend \\e[4~\nup \\eOA\nhome \\e[1~\nfind F\ntext needle\nscope \\r\nsearch \\r\nleave q'
  local less_steps=$'start\ndown \\eOB\nend G\nup \\eOA\nhome g\nslash /\ntext needle\nsearch \\r\nleave q'
  rm -f "$work/tome.out" "$work/less.out"
  for ((i = 0; i < runs; i++)); do
    printf '%s\n' "$tome_steps" | "$build/bench-ptyrun" -- "$work/$1" >> "$work/tome.out"
    printf '%s\n' "$less_steps" | LESS= LESSOPEN= "$build/bench-ptyrun" -- less "$work/$1.txt" \
      >> "$work/less.out"
  done
  printf '\n%s: %d lines, %d bytes of text, median of %d runs\n' "$1" \
    "$(wc -l < "$work/$1.txt")" "$(wc -c < "$work/$1.txt")" "$runs"
  printf '%-22s %10s %10s %8s\n' measure tome less ratio
  row "first screen (ms)" start ms
  row "Down at line 1 (ms)" down ms
  row "End (ms)" end ms
  row "Up at the end (ms)" up ms
  row "far search (ms)" search ms
  row "peak memory (KB)" vmhwm_kb vmhwm_kb
  check_clean_exits
}
versus big
versus md

# The swap: a child that reports the swap file and its parent's memory.
mkdir -p "$work/bin" "$work/xdg"
chmod 700 "$work/xdg"
printf '#!/bin/sh\n{ stat -c "swap_bytes=%%s" %s/btswap*; grep VmRSS /proc/$PPID/status; } > %s/swap.out\n' \
  "$work/xdg" "$work" > "$work/bin/swapsize"
chmod +x "$work/bin/swapsize"
source_of 900 > "$work/small.txt"  # under 65 535 bytes: the small form
"$build/tome-build" "$work/small.txt" -o "$work/small" >/dev/null
printf '\n%-8s %12s %16s %10s %10s\n' reader "swap (bytes)" "RSS in child (KB)" "run (ms)" "back (ms)"
for name in small big; do
  # X runs the page's only program line; a key after its prompt comes back.
  steps=$'start\npage c\nrun X\nback \\r\nleave q'
  printf '%s\n' "$steps" | PATH="$work/bin:$PATH" XDG_RUNTIME_DIR="$work/xdg" TOME_EMS=0 \
    "$build/bench-ptyrun" -- "$work/$name" > "$work/run.out"
  printf '%-8s %12s %16s %10s %10s\n' "$name" "$(sed -n 's/swap_bytes=//p' "$work/swap.out")" \
    "$(awk '/VmRSS/ { print $2 }' "$work/swap.out")" "$(figure "$work/run.out" run ms)" \
    "$(figure "$work/run.out" back ms)"
done
