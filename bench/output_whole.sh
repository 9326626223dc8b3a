#!/usr/bin/env bash
# Printing and file output of the whole of the largest manual (16 800
# lines): the time from the key that starts the output to the last byte on
# the screen, and the reader's peak resident memory (VmHWM) against its
# idle peak. Printing goes to a private CUPS server whose queue writes to a
# file (tests/e2e/cups_lib.sh). What libcups and the libraries it pulls in
# take is measured on its own: P with no server loads them and does nothing
# else; P and Esc at the first question adds the ready test's own work
# (libcups's first request: its locale, the destination). The job is
# measured against that.
# Each figure is the median of RUNS runs (5 unless set), with address space
# randomisation off, so that the libraries land in the same places in every
# run and the differences are the reader's.
# Usage: bash bench/output_whole.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/cups_lib.sh"
source "$here/lib/versus.sh"
e2e_init "${1:-build}"
unset LPDEST PRINTER

seq 16800 > "$WORK/numbers.txt"
"$BUILD/tome-build" "$WORK/numbers.txt" -o "$WORK/reader" >/dev/null
cd "$WORK"
cups_start

runs=${RUNS:-5}
# measure NAME STEPS [ENV...]: the reader's figures for STEPS into NAME.out.
measure() {
  local name=$1 steps=$2
  shift 2
  for ((i = 0; i < runs; i++)); do
    [ "$name" != file ] || rm -f "$WORK/out.txt"
    printf '%s\n' "$steps" |
      env "$@" setarch "$(uname -m)" -R "$BUILD/bench-ptyrun" --rows 25 --cols 80 -- "$WORK/reader" \
        >> "$WORK/$name.out"
  done
}
no_server="CUPS_SERVER=$WORK/none.sock HOME=$WORK CUPS_SERVERROOT=$WORK"
measure idle $'start\nleave q'
measure file $'start\nt T\nrange W\nname out.txt\ngo \\r\nleave q'
measure library $'start\np P\nkey  \nleave q' $no_server
measure ready $'start\np P\ntype \\e\nleave q' $CUPS_ENV
measure print $'start\np P\ntype \\r\nrange W\nlength \\r\npause \\r\ngo \\r\nleave q' $CUPS_ENV

# figure_of NAME STEP FIELD: the median of FIELD=... on the lines of STEP in NAME.out.
figure_of() { figure "$WORK/$1.out" "$2" "$3"; }
idle=$(figure_of idle vmhwm_kb vmhwm_kb)
library=$(figure_of library vmhwm_kb vmhwm_kb)
ready=$(figure_of ready vmhwm_kb vmhwm_kb)
printf 'whole manual of 16800 lines, median of %d runs\n' "$runs"
printf 'idle peak memory           %6s KB\n' "$idle"
printf 'file output                %6s ms  peak %s KB (%+d KB over idle)\n' "$(figure_of file go ms)" \
  "$(figure_of file vmhwm_kb vmhwm_kb)" $(($(figure_of file vmhwm_kb vmhwm_kb) - idle))
printf 'libcups loaded, no server  %6s KB (%+d KB over idle)\n' "$library" $((library - idle))
printf 'libcups after a ready test %6s KB (%+d KB over idle)\n' "$ready" $((ready - idle))
printf 'printing                   %6s ms  peak %s KB (%+d KB over the ready test)\n' \
  "$(figure_of print go ms)" "$(figure_of print vmhwm_kb vmhwm_kb)" \
  $(($(figure_of print vmhwm_kb vmhwm_kb) - ready))
printf 'printed %s bytes, wrote %s bytes\n' "$(wc -c < "$CUPS_OUT")" "$(wc -c < "$WORK/out.txt")"
for name in idle file library ready print; do
  [ "$(figure_of "$name" exit exit)" = 0 ] || { echo "$name: the reader did not quit cleanly"; exit 1; }
done
