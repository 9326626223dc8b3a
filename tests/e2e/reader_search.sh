#!/usr/bin/env bash
# Find and repeat in the real reader: the found line on row 12 with its match
# in black on cyan (three columns to the left on a screen-only line), the
# repeat from the line after the match that never wraps, the failure
# messages, and Esc typed during a scan of the largest manual the format takes.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

# bar_message TEXT: the bar while a failure message stands, TEXT centred.
bar_message() {
  local before=$(((80 - ${#1}) / 2))
  printf '%*s%s%*s' "$before" "" "$1" $((80 - ${#1} - before)) ""
}

# find_text TEXT [KEYS...]: F, TEXT and Enter, then the KEYS in the same
# send (Enter at the global/local question unless given).
find_text() {
  local text=$1
  shift
  [ "$#" -gt 0 ] || set -- Enter
  e2e_chars F
  e2e_chars "$text"
  e2e_keys Enter "$@"
}

{
  numbered 99
  echo "-C-The needle is here"
  numbered 200 101
} | reader_build haystack -
reader_start 25 haystack
e2e_wait_text "Line 1"

find_text "line 15"
reader_expect_cols 2 1 7 "Line 5 " "line 15: the page from 10 lines above"
reader_expect_row 12 "$(padded "Line 15")" "line 15 on row 12"
reader_expect_looks "line 15: the match in FoundAttr, the rest as it was" 12 1 7 30 12 8 80 07
reader_expect_row 25 "$(instruction_bar 27 300 "<P>rint, <T>o file,")" "the bar after a match"

e2e_keys R
reader_expect_row 12 "$(padded "Line 150")" "R: the next line holding the text"
reader_expect_cols 2 1 8 "Line 140" "R: the page from 10 lines above"
reader_expect_looks "R: the match only" 12 1 7 30 12 8 8 07
e2e_keys Enter C-l
reader_expect_row 12 "$(padded "Line 152")" "Enter and Ctrl-L repeat too"

find_text needle
reader_expect_row 12 "$(padded "The needle is here")" "a screen-only line, shown without -C-"
reader_expect_looks "the match three columns left of its place in the line" 12 5 10 30 12 1 4 07 \
  12 11 80 07

find_text "line 29" l
reader_expect_row 12 "$(padded "Line 29")" "a local search without sections"
for expected in 290 291 292 293 294 295 296 297 298 299; do
  e2e_keys R
  reader_expect_row 12 "$(padded "Line $expected")" "local repeat to line $expected"
done
e2e_keys R
reader_expect_row 25 "$(bar_message "- Repeat (local) search unsuccessful -")" \
  "the repeat after the last match"
reader_expect_row 25 "$(instruction_bar 300 300 "<P>rint, <T>o file,")" \
  "the bar comes back by itself"
reader_expect_row 12 "$(padded "Line 299")" "the page stays"
e2e_keys R
reader_expect_row 25 "$(bar_message "- Repeat (local) search unsuccessful -")" \
  "and every repeat after it: it never wraps"

find_text absent g
reader_expect_row 25 "$(bar_message "- Global search unsuccessful -")" "a new search that fails"
reader_expect_look 25 26 55 0E "yellow on black"
reader_expect_row 25 "$(instruction_bar 300 300 "<P>rint, <T>o file,")" "the bar after 1.5 seconds"

# ---- Esc during a scan of 16 800 lines ----
# Numbers alone: the format's 64 KB of text holds no more per line.
seq 16800 | reader_build largest -
reader_start 25 largest
e2e_wait_text " L:   23"
e2e_keys PgDn
expect_page 25 23 16800 "before the search" "%d"
page=$(screen_state)
find_text 16799
reader_expect_row 12 "$(padded 16799)" "a search to the end of the largest manual"
e2e_keys Home PgDn
expect_page 25 23 16800 "back where it was" "%d"
find_text 16799 Enter Escape
reader_expect_screen "$page" "Esc during the scan: the page and the bar as they were"
e2e_keys Down
expect_page 25 24 16800 "the reader goes on from where it was" "%d"

e2e_finish
