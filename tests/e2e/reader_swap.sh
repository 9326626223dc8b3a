#!/usr/bin/env bash
# The reader swapped out around a child: to its expanded memory by default,
# to btswap1.$$$ in its private folder with TOME_EMS=0, not at all with -S;
# it comes back with the same screen and reads on, even when the child
# removed the swap file, and under a file-size limit too small for the
# swap file (unswapped then). A child that damages its parent's swap store ends
# the reader with 253 (expanded memory) or 254 (the disk), the terminal
# given back sane, even from a child that left it raw.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

BIN="$WORK/bin"
XDG="$WORK/xdg"
mkdir -p "$BIN" "$XDG"
chmod 700 "$XDG"
export PATH="$BIN:$PATH" XDG_RUNTIME_DIR="$XDG"

# What the reader holds open while the child runs: its expanded memory, a swap file.
program stores "ls -l /proc/\$PPID/fd | grep -o 'memfd:tome-ems\\|btswap1\\.\\\$\\\$\\\$' > '$WORK/stores'; \
ls -l '$XDG' | grep -o '^-rw------- .* btswap1.*' | sed 's/ .* / /' >> '$WORK/stores'; echo stored"
# The store damaged: the memory written over through the parent's descriptor, the file cut short or removed.
program spoil "for fd in /proc/\$PPID/fd/*; do case \$(readlink \$fd) in *memfd:tome-ems*) \
printf XXXX | dd of=\$fd bs=1 seek=30000 conv=notrunc 2>/dev/null;; esac; done; echo spoilt"
program cut "stty raw -echo; truncate -s 1000 '$XDG'/btswap*; echo cut" # and the terminal left raw
program drop "rm -f '$XDG'/btswap*; echo dropped"
program hello "echo hello"
# The reader with no file of its may grow past 0 bytes (ulimit -f 0).
printf '#!/bin/sh\nulimit -f 0\nexec "%s" "$@"\n' "$WORK/swaps" >"$WORK/limited"
chmod +x "$WORK/limited"

{
  echo "@title Swap Manual"
  echo "[X Stores:stores]What is held"
  echo "[X -S Unswapped:stores]What is held with -S"
  echo "[X Spoil:spoil]Spoil the memory"
  echo "[X Cut:cut]Cut the file"
  echo "[X Drop:drop]Drop the file"
  echo "[X Hello:hello]Say hello"
  numbered 300 6
} | reader_build swaps -

COUNT=306

# stores_seen EMS K: STORES, what line K's child saw held with TOME_EMS=EMS;
# the pages before and after the child are the same.
stores_seen() {
  READER_ENV="TOME_EMS=$1" reader_start 25 swaps
  e2e_wait_text "Swap Manual"
  e2e_keys NPage NPage
  reader_expect_row 2 "$(padded "Line 44")" "TOME_EMS=$1, line $(($2 + 1)): two pages down"
  local before
  before=$(screen_state)
  e2e_keys Home
  rm -f "$WORK/stores"
  run_line "$2"
  e2e_wait_text stored
  e2e_keys Enter
  e2e_wait_text "Swap Manual"
  e2e_keys NPage NPage
  reader_expect_screen "$before" "TOME_EMS=$1, line $(($2 + 1)): the same pages after the child"
  e2e_chars q
  reader_expect_exit 0 "TOME_EMS=$1, line $(($2 + 1)): q"
  STORES=$(tr '\n' ' ' <"$WORK/stores")
}
stores_seen 4096 0
e2e_expect "$STORES" "memfd:tome-ems " "expanded memory by default"
stores_seen 0 0
e2e_expect "$STORES" 'btswap1.$$$ -rw------- btswap1.$$$ ' "the disk with TOME_EMS=0, mode 0600"
stores_seen 4096 1
e2e_expect "$STORES" "" "-S: neither"
e2e_expect "$(ls -A "$XDG")" "" "no swap file left behind"

# child_round_trip READER K SAID WHAT: READER, with TOME_EMS=0, runs line
# K+1's child, which says SAID; the screen after it is the one before.
child_round_trip() {
  READER_ENV="TOME_EMS=0" reader_start 25 "$1"
  e2e_wait_text "Swap Manual"
  local before
  before=$(screen_state)
  run_line "$2"
  e2e_wait_text "$3"
  e2e_keys Enter
  reader_expect_screen "$before" "$4"
}

# The file removed while the child runs still reads back through the open descriptor.
child_round_trip swaps 4 dropped "the file removed: the reader back as it was"
e2e_chars q
reader_expect_exit 0 "the file removed: q"
e2e_expect "$(ls -A "$XDG")" "" "the file removed: nothing left behind"

# Past the file-size limit a write fails rather than ending the reader: the
# swap file cannot be made, so the child runs unswapped and nothing is left
# behind; T says "File write error".
child_round_trip limited 5 hello "ulimit -f 0: the child ran, the reader back as it was"
e2e_expect "$(ls -A "$XDG")" "" "ulimit -f 0: no swap file left behind"
e2e_chars T
e2e_chars W
e2e_chars out.txt
e2e_keys Enter
reader_expect_cols 25 1 37 "  File write error.  Press any key.  " "ulimit -f 0: T"
e2e_keys Space
e2e_chars q
reader_expect_exit 0 "ulimit -f 0: q"

FAULTS=(4096 2 253 "the memory written over" 0 3 254 "the file cut short")
for ((i = 0; i < ${#FAULTS[@]}; i += 4)); do
  ems=${FAULTS[i]} line=${FAULTS[i + 1]} status=${FAULTS[i + 2]} what=${FAULTS[i + 3]}
  READER_ENV="TOME_EMS=$ems" reader_start 25 swaps
  e2e_wait_text "Swap Manual"
  run_line "$line"
  reader_expect_exit "$status" "$what"
  e2e_expect_true "$what: the terminal sane" e2e_terminal_sane
  e2e_expect "$(ls -A "$XDG")" "" "$what: no swap file left behind"
done

e2e_finish
