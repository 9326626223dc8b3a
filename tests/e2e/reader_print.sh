#!/usr/bin/env bash
# P in the real reader, through a private CUPS server whose queue writes to
# a file: an Epson job and an HP job with the line-drawing replacement and
# one line a page, each compared byte for byte with what the printer tables
# give; and "Printer not ready" without a server, with a server that never
# answers (also while signals come: a stop ends the wait), with a stopped
# queue, one that refuses jobs and no default.
source "$(dirname "$0")/reader_lib.sh"
source "$(dirname "$0")/cups_lib.sh"
reader_init "$1"
unset LPDEST PRINTER

{
  echo "@title Printed"
  echo "@margin 2"
  echo "Plain line"
  echo "{b}Bold{/b} word"
  echo "{xC9}{xCD}{xBB}"
  echo "-C-Only on the screen"
} | reader_build printed -

# line_ends N: N printer line ends.
line_ends() { for ((k = 0; k < $1; k++)); do printf '\r\n'; done; }
heading() { printf '%73s.\r\n' "$1" && line_ends 5; }

# printed_is FILE: the queue's file holds what FILE holds.
printed_is() { cmp -s "$CUPS_OUT" "$1"; }

# expect_printed FILE WHAT: waits for the queue's file to match.
expect_printed() {
  e2e_wait printed_is "$1" --seconds 10 || true
  e2e_expect "$(od -An -tx1 "$CUPS_OUT" 2>&1 | tr -s ' \n' ' ')" \
    "$(od -An -tx1 "$1" | tr -s ' \n' ' ')" "$2"
}

cups_start
READER_ENV=$CUPS_ENV reader_start 25 printed
e2e_wait_text "Plain line"
bar=$(row_text 25)

# Epson (Enter takes it), the whole manuscript, 66 lines, no pause, boxes kept.
e2e_chars P
reader_expect_cols 25 1 73 \
  " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E " "the type question"
e2e_keys Enter
e2e_chars W
e2e_keys Enter Enter Enter
{
  printf '\033C\102'
  heading 1
  printf '  Plain line\r\n  \033EBold\033F word\r\n  \311\315\273\r\n'
  line_ends 57
} > "$WORK/epson.prn"
expect_printed "$WORK/epson.prn" "an Epson job of the whole manuscript"
reader_expect_row 25 "$bar" "the bar after the job"

# HP, 13 lines a page: one document line under each heading; the break
# before the screen-only line comes before it is left out.
e2e_chars P
e2e_chars H
e2e_chars W
e2e_chars 13
e2e_keys Enter Enter
e2e_chars Y
{
  heading 1
  printf '  Plain line\r\n\f'
  heading 2
  printf '  \033(s5BBold\033(s0B word\r\n\f'
  heading 3
  printf '  +-+\r\n\f'
  heading 4
  line_ends 7
} > "$WORK/hp.prn"
expect_printed "$WORK/hp.prn" "an HP job with the line-drawing replacement"

# ---- Printer not ready ----
# not_ready WHAT ENV...: P in a reader started with ENV says so, and Space
# gives the bar back.
not_ready() {
  local what=$1
  shift
  READER_ENV="$*" reader_start 25 printed
  e2e_wait_text "Plain line"
  e2e_chars P
  # A server that never answers is given up after a few seconds, not a minute.
  local message="  Printer not ready.  Press any key.  "
  READER_WAIT=20 reader_expect_cols 25 1 ${#message} "$message" "$what"
  e2e_keys Space
  reader_expect_row 25 "$bar" "$what: the bar after a key"
}

cups_stop
not_ready "no server" "CUPS_SERVER=$WORK/cups/cups.sock HOME=$WORK CUPS_SERVERROOT=$WORK"
"$BUILD/mutesrv" "$WORK/mute.sock" &
mute=$!
e2e_wait test -S "$WORK/mute.sock"
not_ready "a server that never answers" "CUPS_SERVER=$WORK/mute.sock HOME=$WORK CUPS_SERVERROOT=$WORK"

# signal_during_p SIGNAL: P, then SIGNAL to the reader every 0.2 s (the
# signals' pace: the checks poll) for as long as it runs or until
# signal_stop; each signal interrupts the wait on the silent server.
signal_during_p() {
  local pid
  pid=$(reader_pid)
  e2e_chars P
  (while kill "-$1" "$pid" 2>/dev/null; do sleep 0.2; done) &
  signaller=$!
}
signal_stop() { kill "$signaller" 2>/dev/null || true; wait "$signaller" 2>/dev/null || true; }

READER_ENV="CUPS_SERVER=$WORK/mute.sock HOME=$WORK CUPS_SERVERROOT=$WORK" reader_start 25 printed
e2e_wait_text "Plain line"
signal_during_p WINCH
message="  Printer not ready.  Press any key.  "
READER_WAIT=20 reader_expect_cols 25 1 ${#message} "$message" "window changes do not lengthen the wait"
signal_stop
e2e_keys Space
reader_expect_row 25 "$bar" "the bar after window changes"
signal_during_p TERM
READER_WAIT=20 reader_expect_exit 255 "a stop ends the wait"
signal_stop
kill "$mute"

cups_start
cups_admin cupsdisable rawtest
not_ready "a stopped queue" "$CUPS_ENV"
cups_admin cupsenable rawtest
cups_admin cupsreject rawtest
not_ready "a queue that refuses jobs" "$CUPS_ENV"
cups_admin cupsaccept rawtest
not_ready "a default that does not exist" "$CUPS_ENV LPDEST=nosuch"

e2e_finish
