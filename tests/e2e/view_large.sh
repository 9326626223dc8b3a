#!/usr/bin/env bash
# tome-build --view as man's pager on a page past the small form: 60 sections
# of 120 lines, made here. The menu holds the first 56 titles and the
# headings past them stay text in the last titled section; Enter opens a
# section, End shows the last line, a search from the top finds a line near
# the end, Q exits 0, and nothing is left on disk.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

awk 'BEGIN {
  print ".TH BIG 1 2026 tome \"User Commands\""
  for (s = 1; s <= 60; s++) {
    printf ".SH \"PART %d\"\n.nf\n", s
    for (k = 1; k <= 120; k++) printf "Part %d line %d: words to fill the page out.\n", s, k
    print ".fi"
  }
}' >"$WORK/big.1"

man -l "$WORK/big.1" 2>/dev/null | "$BUILD/tome-build" --man --check - >"$WORK/check" 2>&1 ||
  e2e_fatal "--check refused the page: $(cat "$WORK/check")"
figure() { sed -n "s/^$1: //p" "$WORK/check"; }
e2e_expect "$(figure form)" large "the page makes a large reader"
e2e_expect "$(figure titled_sections)" 56 "titled sections up to the limit"
lines=$(figure lines)

# Wherever the reader or man might put a file of their own, a folder to look
# in afterwards; /tmp itself is shared with whatever else runs, so only
# names that could be ours are looked for there.
mkdir -p "$WORK/tmp" "$WORK/xdg"
chmod 700 "$WORK/xdg"
touch "$WORK/before"
e2e_start 25 "echo '$BEFORE_READER'; cd '$WORK/run' && env TERM=screen-256color \
TMPDIR='$WORK/tmp' XDG_RUNTIME_DIR='$WORK/xdg' \
MANPAGER='$BUILD/tome-build --view --man -' man -l '$WORK/big.1'"
# The page is built first, which a sanitizer build takes a while over.
e2e_wait e2e_shows "Select with arrow keys" --seconds 120 ||
  e2e_fatal "no section menu: $(e2e_capture)"

# Three columns of 19, the last one short; no title past the 56th.
entries() { printf '│%12s%-24s%-24s%-18s│' "" "$@"; }
reader_expect_row 6 "$(entries "PART 1" "PART 20" "PART 39")" "the menu's first row"
reader_expect_row 23 "$(entries "PART 18" "PART 37" "PART 56")" "the 56th title"
reader_expect_row 24 "$(entries "PART 19" "PART 38" "")" "the menu's last row"
e2e_expect_true "no menu entry past the 56th" eval '! e2e_shows "PART 57"'

e2e_keys Down Down Enter
reader_expect_row 1 "$(title_bar "BIG(1)" "PART 3")" "Enter: the section's title"
reader_expect_row 2 "$(padded "PART 3")" "Enter: its heading on top"
reader_expect_row 3 "$(padded "       Part 3 line 1: words to fill the page out.")" "Enter: its text"

e2e_keys End
reader_expect_row 23 "$(padded "       Part 60 line 120: words to fill the page out.")" \
  "End: the page's last text"
reader_expect_row 25 "$(instruction_bar "$lines" "$lines" "<P>rint, <T>o file,")" \
  "End: the last line's number, 100%"
reader_expect_row 1 "$(title_bar "BIG(1)" "PART 56")" "End: past the 56th heading, the 56th title"

e2e_keys Home
reader_expect_row 2 "$(padded "PART 1")" "Home"
e2e_chars F
e2e_wait_text "Text to find"
e2e_chars "part 59 line 100:"
e2e_keys Enter G
reader_expect_row 12 "$(padded "       Part 59 line 100: words to fill the page out.")" \
  "a search from the top finds a line near the end"

# The 57th heading is a line of the 56th section.
e2e_keys Home
reader_expect_row 2 "$(padded "PART 1")" "Home again"
e2e_chars F
e2e_wait_text "Text to find"
e2e_chars "part 57"
e2e_keys Enter G
reader_expect_row 12 "$(padded "PART 57")" "the 57th heading found as text"
reader_expect_row 1 "$(title_bar "BIG(1)" "PART 56")" "the 57th heading: in the 56th section"

e2e_chars q
reader_expect_exit 0 "Q"
e2e_expect_true "the terminal given back sane" e2e_terminal_sane
e2e_expect "$(find "$WORK/run" "$WORK/tmp" "$WORK/xdg" -mindepth 1)" "" \
  "no file where it ran, in TMPDIR or in XDG_RUNTIME_DIR"
e2e_expect "$(find /tmp -maxdepth 1 -newer "$WORK/before" -user "$(id -u)" \
  \( -name '*tome*' -o -name '*big*' -o -name '*BIG*' \) ! -name 'tome-e2e.*' ! -name 'tome-test-*')" \
  "" "nothing of the reader's in /tmp"

e2e_finish
