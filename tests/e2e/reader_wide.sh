#!/usr/bin/env bash
# A 160-column pane: the page runs to column 160, where a line is cut and the
# right marker stands (sideways steps as on 80 columns); both bars span the
# pane; the section menu's frame spans it with its inside in the middle. A
# resize to 80 columns gives the 80-column screens back, and one to 160 the
# wide ones again.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"
export E2E_COLS=160

# wide TEXT: TEXT with blanks to the pane's width.
wide() { padded "$1" "$E2E_COLS"; }

repeat() { printf "$1%.0s" $(seq "$2"); }

DIGITS=1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
# Two lines of fixtures/wide.txt: 100 columns, shown whole, and 250.
WHOLE="$DIGITS"
LONGEST="$DIGITS$DIGITS${DIGITS:0:50}"

reader_build wide
reader_start 25 wide
e2e_wait_text "Wide Lines"
reader_expect_row 1 "$(printf '%-144s%s' "Wide Lines" " <H>elp, <I>nfo ")" "title bar"
# key, the shift it leaves; at 90 the longest line ends in column 160.
for step in -:0 Right:1 Tab:9 Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab:89 Right:90 Left:89 \
  BTab:81 C-Left:73; do
  keys=${step%:*} shift=${step#*:}
  # shellcheck disable=SC2086
  [ "$keys" = - ] || e2e_keys ${keys//,/ }
  reader_expect_row 2 "$(shifted "$WHOLE" "$shift" "$E2E_COLS")" "shift $shift: a 100-column line"
  reader_expect_row 7 "$(shifted "$LONGEST" "$shift" "$E2E_COLS")" "shift $shift: the 250-column line"
done

# The section menu, its frame across the pane; and the bars on the page.
FOOTER=" Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit "
sections_source | reader_build three -
reader_start 25 three
e2e_wait_text "Select with arrow keys"
reader_expect_row 1 "┌$(repeat ─ 158)┐" "menu: frame top"
reader_expect_row 25 "└$(repeat ─ 42)$FOOTER$(repeat ─ 42)┘" "menu: the instructions in the middle"
reader_expect_cols 13 78 83 "First " "menu: the first entry 40 columns right"
e2e_resize 80 25
reader_expect_row 25 "└──$FOOTER──┘" "menu resized to 80 columns"
reader_expect_cols 14 38 43 "Second" "menu resized to 80 columns: an entry"
e2e_keys Down Enter
expect_page 25 40 100 "80 columns: Enter on Second"
reader_expect_row 25 "$(instruction_bar 62 100 "<P>rint, <T>o file,")" "80 columns: bar"
e2e_resize 160 25
reader_expect_row 25 "$(wide "$(instruction_bar 62 100 "<P>rint, <T>o file,")")" "160 columns: bar"
reader_expect_row 2 "$(wide "Line 40")" "160 columns: the page"
reader_expect_cols 1 146 160 "<M>enu, <I>nfo " "160 columns: the keys at the right end"

e2e_finish
