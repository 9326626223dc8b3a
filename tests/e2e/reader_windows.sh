#!/usr/bin/env bash
# The windows over the page: the information window ("I"), which closes
# without a trace, and the help window (F1, "H") showing HELP.DOC from the
# current folder, or the message on the bar when there was none at start-up.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

# A frame row: LEFT, TEXT centred in 80 columns of FILL, RIGHT.
frame_row() {
  local left=$1 fill=$2 text=$3 right=$4 before after
  before=$(((78 - ${#text}) / 2)) after=$((78 - ${#text} - (78 - ${#text}) / 2))
  printf '%s%s%s%s%s' "$left" "$(printf "%${before}s" "" | sed "s/ /$fill/g")" "$text" \
    "$(printf "%${after}s" "" | sed "s/ /$fill/g")" "$right"
}

# Columns 8 to 72 of an information window row: TEXT centred between 10 and 70.
info_row() {
  local before=$(((61 - ${#1}) / 2))
  printf ' │%*s%s%*s│ ' "$before" "" "$1" $((61 - ${#1} - before)) ""
}

# ---- The information window ----
FILLER="of a page filled from edge to edge with text under the window"
{
  echo "@title Informed"
  echo "@info Informed, second edition"
  echo "@info"
  echo "@info Written for the end-to-end tests"
  numbered 300 | sed "s/\$/ $FILLER/"
} | reader_build informed -
printf 'F1: Help\n' > "$WORK/run/HELP.DOC"
reader_start 25 informed
e2e_wait_text "Informed"
reader_expect_row 1 "$(title_bar Informed)" "no section titles, a help file: title bar"
e2e_keys NPage Down Right
expect_page 25 24 300 "before the window" "Line %d $FILLER" 1
before=$(screen_state)
e2e_chars I
reader_expect_cols 6 8 72 " ┌$(printf '─%.0s' {1..61})┐ " "information window: top"
reader_expect_cols 20 8 72 " └$(printf '─%.0s' {1..61})┘ " "information window: bottom"
for row in 7 9 11 19; do
  reader_expect_cols $row 8 72 "$(info_row "")" "information window: empty row $row"
done
reader_expect_cols 8 8 72 "$(info_row "Informed, second edition")" "information window: line 1"
reader_expect_cols 10 8 72 "$(info_row "Written for the end-to-end tests")" \
  "information window: line 3"
reader_expect_row 5 "$(shifted "Line 27 $FILLER" 1)" "information window: the row above"
reader_expect_row 21 "$(shifted "Line 43 $FILLER" 1)" "information window: the row below"
line=$(shifted "Line 35 $FILLER" 1)
reader_expect_cols 13 1 7 "${line:0:7}" \
  "information window: the columns on its left"
reader_expect_looks "information window: white on blue" 6 8 72 1F 13 8 72 1F 20 8 72 1F \
  13 1 7 07 13 73 80 07
e2e_keys Space
reader_expect_screen "$before" "information window: the page, bars and cursor after closing"
# The key that closed it did nothing else: the next key moves from the same place.
e2e_keys Down
expect_page 25 25 300 "after the window" "Line %d $FILLER" 1

# ---- The help window ----
{
  echo "@title Helpful"
  echo "@section Only Part"
  numbered 60
} | reader_build helpful -
{
  printf 'F1: Help\n'
  printf 'No colon on this line\n'
  for ((i = 3; i <= 30; i++)); do printf 'Key%d: help line %d\n' "$i" "$i"; done
} > "$WORK/run/HELP.DOC"
reader_start 25 helpful
e2e_wait_text "Helpful"
reader_expect_row 1 "$(title_bar Helpful "Only Part" help)" "with HELP.DOC: title bar"
page=$(screen_state)
e2e_keys F1
reader_expect_row 1 "$(frame_row ┌ ─ " Help " ┐)" "help: top"
reader_expect_row 2 "│$(printf '%78s' "")│" "help: the empty row under the title"
reader_expect_row 3 "│$(printf '%-78s' "F1: Help")│" "help: line 1"
reader_expect_row 4 "│$(printf '%-78s' "No colon on this line")│" "help: line 2"
reader_expect_row 23 "│$(printf '%-78s' "Key21: help line 21")│" "help: line 21, the last shown"
reader_expect_row 24 "│$(printf '%78s' "")│" "help: the empty row above the bottom"
reader_expect_row 25 "$(frame_row └ ─ " Press any key " ┘)" "help: bottom"
reader_expect_looks "help: key names in yellow" 3 2 4 1E 3 5 9 1F 4 2 22 1F 5 2 6 1E 1 38 43 1E \
  25 33 47 1E 1 1 37 1F
e2e_keys Enter
reader_expect_screen "$page" "help: the page and bars after the key"

# The file is read at each opening, here with DOS line ends.
printf 'Esc: Leave\r\nA second version\r\n' > "$WORK/run/HELP.DOC"
e2e_chars h
reader_expect_row 3 "│$(printf '%-78s' "Esc: Leave")│" "help again: line 1 of the new file"
reader_expect_row 4 "│$(printf '%-78s' "A second version")│" "help again: line 2 of the new file"
reader_expect_row 5 "│$(printf '%78s' "")│" "help again: nothing after the last line"
e2e_keys x
reader_expect_screen "$page" "help again: the page after the key"

# 50 rows: up to 46 lines, rows 3 to 48.
{
  for ((i = 1; i <= 60; i++)); do printf 'Line %d of help\n' "$i"; done
} > "$WORK/run/HELP.DOC"
reader_start 50 helpful
e2e_wait_text "Helpful"
e2e_chars H
reader_expect_row 48 "│$(printf '%-78s' "Line 46 of help")│" "50-row help: line 46 on row 48"
reader_expect_row 49 "│$(printf '%78s' "")│" "50-row help: row 49 empty"
reader_expect_row 50 "$(frame_row └ ─ " Press any key " ┘)" "50-row help: bottom"
rm "$WORK/run/HELP.DOC"

# Not in the current folder but along PATH.
mkdir "$WORK/path"
printf 'Path: found along PATH\n' > "$WORK/path/HELP.DOC"
READER_ENV="PATH='$WORK/path':\$PATH" reader_start 25 helpful
e2e_wait_text "Helpful"
reader_expect_row 1 "$(title_bar Helpful "Only Part" help)" "HELP.DOC along PATH: title bar"
e2e_keys F1
reader_expect_row 3 "│$(printf '%-78s' "Path: found along PATH")│" "HELP.DOC along PATH: line 1"
e2e_keys Space

# Without HELP.DOC at start-up, F1 and "H" show the help built into the
# reader, even when a file appears later; the title bar offers F1 only for
# a file found.
reader_start 25 helpful
e2e_wait_text "Helpful"
reader_expect_row 1 "$(title_bar Helpful "Only Part")" "without HELP.DOC: title bar"
bar=$(row_text 25)
e2e_keys F1
reader_expect_row 1 "$(frame_row ┌ ─ " Help " ┐)" "without HELP.DOC: F1, the built-in help"
reader_expect_row 3 "│$(printf '%-78s' "$(head -1 "$TOME_SOURCE_DIR/data/HELP.DOC")")│" \
  "without HELP.DOC: F1, the first line of data/HELP.DOC"
e2e_keys Space
reader_expect_row 25 "$bar" "without HELP.DOC: the bar after the key"
printf 'F1: Help\n' > "$WORK/run/HELP.DOC"
e2e_chars H
reader_expect_row 3 "│$(printf '%-78s' "$(head -1 "$TOME_SOURCE_DIR/data/HELP.DOC")")│" \
  "HELP.DOC made after start-up: H, the built-in help"
e2e_keys Space
reader_expect_row 25 "$bar" "HELP.DOC made after start-up: the bar after the key"
expect_page 25 1 60 "without HELP.DOC: the page"

# Found at start-up and gone since, F1 and "H" only say so.
reader_start 25 helpful
e2e_wait_text "Helpful"
rm "$WORK/run/HELP.DOC"
bar=$(row_text 25)
e2e_keys F1
reader_expect_row 25 "  Cannot find HELP.DOC.  Press any key.  ${bar:41}" "HELP.DOC gone: F1"
reader_expect_look 25 1 41 1F "HELP.DOC gone: the message in the prompt colour"
e2e_keys Space
reader_expect_row 25 "$bar" "HELP.DOC gone: the bar after the key"
expect_page 25 1 60 "HELP.DOC gone: the page"

e2e_finish
