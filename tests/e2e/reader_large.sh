#!/usr/bin/env bash
# A manual of the large form, made at test time: 99 999 lines in 40 titled
# sections. Its menu opens at start and Enter on the last title jumps past
# line 65 535; End shows the last line and its number; a search from the top
# finds a line near the end; the pipe gives every line.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

awk 'BEGIN {
  print "@title Large"
  for (i = 1; i <= 99999; i++) {
    if (i % 2500 == 1) print "@section Part " int(i / 2500) + 1
    print "Line " i
  }
}' | reader_build large -
e2e_expect "$(grep -c . "$WORK/large.build" || true)" 0 "a large manual builds without a word"

reader_start 25 large
e2e_wait_text "Part 40" || e2e_fatal "no section menu: $(e2e_capture)"
e2e_keys End Enter
reader_expect_row 2 "$(padded "Line 97501")" "Enter on the last title: its first line on top"
reader_expect_row 25 "$(instruction_bar 97523 99999 "<P>rint, <T>o file,")" "the indicator there"

e2e_keys End
reader_expect_row 24 "$(padded "Line 99999")" "End: the last line at the bottom"
reader_expect_row 25 "$(instruction_bar 99999 99999 "<P>rint, <T>o file,")" "End: its number, 100%"

e2e_keys Home
reader_expect_row 2 "$(padded "Line 1")" "Home"
e2e_chars F
e2e_chars "line 99990"
e2e_keys Enter G
reader_expect_row 12 "$(padded "Line 99990")" "a search from the top finds a line near the end"

e2e_keys - -
reader_expect_row 2 "$(padded "Line 95001")" "two sections back from the last"

e2e_keys m
e2e_wait_text "Part 39" || e2e_fatal "M: no menu: $(e2e_capture)"
e2e_keys q
e2e_wait_text "[exited 0]" || e2e_fatal "Q in the menu: the reader still runs"

e2e_expect "$("$WORK/large" | tail -n 1)" "Line 99999" "piped: the last line"
e2e_expect "$("$WORK/large" | wc -l)" 99999 "piped: every line"

e2e_finish
