#!/usr/bin/env bash
# X on a program line of the built-in guide's text, with the reader swapped
# to its expanded memory, to its swap file (TOME_EMS=0), and not at all
# (-S): the time from the key to the child's first output and from the
# child's end to the redrawn page, and the reader's memory (private, private
# dirty, Pss and resident, from /proc/PID/smaps_rollup) before, during and
# after the child, with the size of the store it swapped to and how far
# private dirty memory and Pss fell while the child ran (medians of RUNS
# readers, 9 unless set). Each
# reader is shown X twice: the first brings in the code that runs programs
# and every page of the manual, the second shows the pages swapped out.
# Usage: bash bench/launcher.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
for prog in tome-build bench-launcher; do
  [ -x "$build/$prog" ] || { echo "no $prog in $build" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" BENCH_LAUNCHER_NOTE="$work/note"

# The guide's text without its sections (no menu at start-up) or its own
# program lines, after one program line of ours.
manual() { # NAME OPTIONS
  {
    echo "@title Launcher bench"
    echo "[X -P $2 Bench:$build/bench-launcher --child $work/note]Run the child"
    sed -n '/^@section/,$p' "$here/../data/tome.txt" | grep -v '^@section\|^\[X'
  } >"$work/$1.txt"
  "$build/tome-build" "$work/$1.txt" -o "$work/$1" >/dev/null
}
manual swapped ""
manual unswapped -S
"$build/tome-build" --check "$work/swapped.txt" | grep -E '^(lines|coded_bytes):' | tr '\n' ' '
echo
for mode in "expanded memory:4096:swapped" "swap file:0:swapped" "not swapped (-S):4096:unswapped"; do
  IFS=: read -r what ems reader <<<"$mode"
  echo "-- $what"
  TOME_EMS=$ems "$build/bench-launcher" --runs "${RUNS:-9}" -- "$work/$reader"
done
