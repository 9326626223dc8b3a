#!/usr/bin/env bash
# A reader made of a man page: a small roff page (fixtures/tiny.1) formatted
# by groff, and the same page as man pipes it (overstruck), give the same
# reader; its section menu lists the page's headings under its name and
# section.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

"$BUILD/tome-build" "$FIXTURES/tiny.1" -o "$WORK/tiny" >"$WORK/build.out" 2>&1 ||
  e2e_fatal "tome-build tiny.1 failed: $(cat "$WORK/build.out")"
groff -t -man -Tutf8 -P-c -rLL=78n -rcR=1 "$FIXTURES/tiny.1" 2>/dev/null |
  "$BUILD/tome-build" --man - -o "$WORK/piped" >"$WORK/piped.out" 2>&1 ||
  e2e_fatal "tome-build --man - failed: $(cat "$WORK/piped.out")"
e2e_expect_true "the piped page gives the same reader" cmp -s "$WORK/tiny" "$WORK/piped"

reader_start 25 tiny
e2e_wait_text "Select with arrow keys"
reader_expect_row 12 "$(tiny_entry "NAME")" "the first heading first"
reader_expect_row 13 "$(tiny_entry "SYNOPSIS")" "menu"
reader_expect_row 14 "$(tiny_entry "DESCRIPTION")" "menu"
reader_expect_row 15 "$(tiny_entry "SEE ALSO")" "no entry for the subsection"
reader_expect_row 16 "$(tiny_entry "")" "four sections"

e2e_keys Down Down Enter
e2e_wait_text "Exit status"
reader_expect_row 1 "$(title_bar "TINY(1)" "DESCRIPTION")" "the title from the header"
e2e_chars q
reader_expect_exit 0 "Q"
e2e_finish
