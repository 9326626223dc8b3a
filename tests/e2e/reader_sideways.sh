#!/usr/bin/env bash
# Sideways scrolling: the right marker » in column 80 of a line wider than the
# screen, the left marker « in column 1 once shifted, Right and Left by one
# column, Tab and Shift-Tab by eight; and the bookmark, which keeps the shift.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

DIGITS=1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
# The lines of fixtures/wide.txt as they read without their markup.
WIDE=(
  "$DIGITS"
  "${DIGITS:0:80}"
  short
  "Bold text beyond the edge: ${DIGITS:0:70}"
  "${DIGITS:0:82}"
  "$DIGITS$DIGITS${DIGITS:0:50}"
)

# wide_page SHIFT WHAT: the lines shifted by SHIFT, blank rows after them.
wide_page() {
  local row
  for row in "${!WIDE[@]}"; do
    reader_expect_row $((row + 2)) "$(shifted "${WIDE[row]}" "$1")" "$2: line $((row + 1))"
  done
  reader_expect_row 8 "$(padded "")" "$2: a row after the last line has no marker"
}

reader_build wide
reader_start 25 wide
e2e_wait_text "Wide Lines"
wide_page 0 "unshifted"
reader_expect_look 5 1 4 0E "unshifted: the bold word"

# key, the shift it leaves; Left and Shift-Tab at 0 do nothing (the Right
# after them shows that they did not wrap), Tab stops 8 short of 193.
for step in Right:1 Tab:9 Tab:17 Tab:25 BTab:17 BTab:9 BTab:1 Left:0 Left,Right:1 \
  BTab:0 BTab,Right:1 C-Right:9 DC:1 C-Left:0; do
  IFS=, read -ra keys <<<"${step%:*}"
  e2e_keys "${keys[@]}"
  wide_page "${step#*:}" "after ${step%:*} (shift ${step#*:})"
done
e2e_keys Right
wide_page 1 "shifted by one"
reader_expect_look 5 2 3 07 "shifted: emphasis passed over does not colour the rest"
reader_expect_look 2 1 1 07 "shifted: the left marker"

# Right stops at 186 and Tab at 193: only the left marker is left.
for ((i = 0; i < 23; i++)); do e2e_keys Tab; done
wide_page 185 "Tab at 185"
e2e_keys Tab
wide_page 193 "Tab from 185"
e2e_keys Tab Left
wide_page 192 "Tab at 193 does nothing"
for ((i = 0; i < 24; i++)); do e2e_keys BTab; done
wide_page 0 "Shift-Tab back to 0"
for ((i = 0; i < 190; i++)); do e2e_keys Right; done
wide_page 186 "Right stops at 186"

# The bookmark: 200 lines of 108 columns.
seq 200 | sed "s/.*/Row & $DIGITS/; s/^Row \([0-9]\) /Row 00\1 /; s/^Row \([0-9][0-9]\) /Row 0\1 /" |
  reader_build marked -
FORMAT="Row %03d $DIGITS"
reader_start 25 marked
e2e_wait_text "Row 001"
# Ctrl-S without a bookmark does nothing.
e2e_keys C-s Down
expect_page 25 2 200 "Ctrl-S without a bookmark" "$FORMAT"
e2e_keys Home NPage NPage NPage NPage NPage Down Down Down Down Down Down Down Down Down Tab Tab
expect_page 25 120 200 "at line 120 shifted by 16" "$FORMAT" 16
e2e_chars S
e2e_keys End Left
expect_page 25 178 200 "moved away" "$FORMAT" 15
e2e_keys C-s
expect_page 25 120 200 "back at the bookmark" "$FORMAT" 16
e2e_keys Home Left Left
expect_page 25 1 200 "at the first line shifted by 14" "$FORMAT" 14
e2e_chars s
e2e_keys End BTab BTab
expect_page 25 178 200 "moved away again" "$FORMAT" 0
e2e_keys C-s
expect_page 25 1 200 "back at the second bookmark" "$FORMAT" 14

e2e_finish
