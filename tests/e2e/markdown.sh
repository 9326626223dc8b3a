#!/usr/bin/env bash
# A reader made of a README (fixtures/readme.md): the section menu its
# headings give, the first page with the title's banner, badges and the
# table of contents gone, nested lists and a footnote, a wrapped table, and
# a wide one that scrolls sideways; --source builds the very same reader.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

"$BUILD/tome-build" "$FIXTURES/readme.md" -o "$WORK/readme" >"$WORK/build.out" 2>&1 ||
  e2e_fatal "tome-build readme.md failed: $(cat "$WORK/build.out")"
e2e_expect "$(cat "$WORK/build.out")" "" "building the README says nothing"

"$BUILD/tome-build" --source "$FIXTURES/readme.md" >"$WORK/readme.txt"
"$BUILD/tome-build" "$WORK/readme.txt" -o "$WORK/tuned"
e2e_expect_true "--source gives the same reader" cmp -s "$WORK/readme" "$WORK/tuned"

entry() { printf '│%32s%-46s│' "" "$1"; }
BANNER_END="▓▒░"
banner() { printf '░▒▓  %d   %-68s%s' "$1" "$2" "$BANNER_END"; }

reader_start 25 readme
e2e_wait_text "Select with arrow keys"
reader_expect_cols 2 21 61 "             Pocket Weather              " "the title heads the menu"
reader_expect_row 12 "$(entry "Pocket Weather")" "the title's section first"
reader_expect_row 13 "$(entry "Installing")" "menu"
reader_expect_row 14 "$(entry "Using it")" "menu"
reader_expect_row 15 "$(entry "Options")" "menu"
reader_expect_row 16 "$(entry "Sources")" "menu"
reader_expect_row 17 "$(entry "")" "five sections"

e2e_keys Enter
reader_expect_row 1 "$(title_bar "Pocket Weather" "Pocket Weather")" "first page: title bar"
reader_expect_row 2 "$(banner 1 "Pocket Weather")" "the banner"
reader_expect_look 2 10 77 1F "the banner's colours"
reader_expect_row 3 "$(padded "")" "no badges"
reader_expect_row 4 "$(padded "  Pocket Weather reads the forecast for your town from the public weather")" \
  "wrapped at 74"
reader_expect_row 6 "$(padded "  option for the week ahead.[1]")" "the footnote's number"
reader_expect_row 8 "$(padded "  [1] The service is free for up to 1000 calls a day.")" \
  "the footnote at the section's end, no table of contents before it"
reader_expect_row 10 "$(banner 2 "Installing")" "the next section's banner"
reader_expect_row 16 "$(padded "      make && sudo make install       # installs to /usr/local")" \
  "code indented 4, its tab expanded"
reader_expect_row 20 "$(padded "    1. a C compiler")" "a numbered list"
reader_expect_row 22 "$(padded '       • `curl` for the downloads,')" "a list in an item"
reader_expect_row 24 "$(padded "         • version 1.6 or later.")" "two columns a level"

e2e_keys PgDn
reader_expect_row 4 "$(banner 3 "Using it")" "the third section"
reader_expect_row 6 "$(padded "  │ Start with the town's name; the rest is optional.")" "a quote"
reader_expect_row 8 "$(padded "    • [x] today's forecast")" "a task done"
reader_expect_row 9 "$(padded '    • [ ] the week ahead, with `--days 7`[1]')" "a task open"
reader_expect_row 15 "$(padded "  ┌──────────────────────────┬───────┬───────────────────────────┬─────────┐")" \
  "a table drawn"
reader_expect_row 18 "$(padded '  │ `--days N`               │ `-d`  │ How many days to show,    │       1 │')" \
  "aligned as the table says"
reader_expect_row 19 "$(padded "  │                          │       │ counting today as the     │         │")" \
  "cells wrapped, none cut"

e2e_keys End
reader_expect_row 18 "$(padded "  The table below is wider than the screen: Right or Tab scrolls it.")" \
  "the note above a wide table"
reader_expect_row 22 "$(padded '  │ Forecast │ `https://api.example.org/v2/forecast/daily?town=NAME&days=N&unit»')" \
  "a wide table unwrapped"
e2e_keys Tab Right Right
reader_expect_row 22 "$(padded '«t │ `https://api.example.org/v2/forecast/daily?town=NAME&days=N&units=metric` │')" \
  "Tab and Right show its end"

e2e_chars q
reader_expect_exit 0 "Q"

# Piped, a code span reads as Markdown writes it and a line kept from being
# a screen-only line shows nothing of what keeps it.
printf '# Guard\n\n-C- is an option of `cc`.\n\n#### Deeper\n' >"$WORK/guard.md"
"$BUILD/tome-build" "$WORK/guard.md" -o "$WORK/guard" >"$WORK/guard.out" 2>&1 ||
  e2e_fatal "tome-build guard.md failed: $(cat "$WORK/guard.out")"
"$WORK/guard" >"$WORK/guard.txt"
e2e_expect "$(sed -n '3,5p' "$WORK/guard.txt")" \
  "$(printf '  -C- is an option of `cc`.\n  \n  <Deeper>')" "piped text"
e2e_finish
