#!/usr/bin/env bash
# The section menu of manuals with 3, 20 and 40 titled sections: one, two and
# three columns at their places, the movement keys, Enter jumping to the
# section, "C" leaving the page alone, the quit box of Escape, and "Q".
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

HIGHLIGHT=$(pc_look 70)

# Where the highlight stands: "COL ROW WIDTH" of the cells in the highlight
# colour, or a list of them when they are not one run on one row.
highlight() {
  local key cells=()
  screen_looks
  for key in "${!LOOKS[@]}"; do
    [ "${LOOKS[$key]}" = "$HIGHLIGHT" ] && cells+=("$key")
  done
  [ "${#cells[@]}" -gt 0 ] || { echo none; return; }
  printf '%s\n' "${cells[@]}" | sort -t, -k1,1n -k2,2n | awk -F, '
    NR == 1 { row = $1; first = $2; last = $2 - 1 }
    { if ($1 != row || $2 != last + 1) broken = 1; last = $2 }
    END { if (broken) print "scattered"; else print first, row, last - first + 1 }'
}

highlight_is() { [ "$(highlight)" = "$1" ]; }

# expect_highlight COL ROW WIDTH WHAT
expect_highlight() {
  e2e_wait highlight_is "$1 $2 $3" --seconds "$READER_WAIT" || true
  e2e_expect "$(highlight)" "$1 $2 $3" "$4: the highlighted entry"
}

# moves WIDTH KEY COL ROW ...: each key moves the highlight to (COL, ROW).
moves() {
  local width=$1
  shift
  while [ "$#" -ge 3 ]; do
    e2e_keys "$1"
    expect_highlight "$2" "$3" "$width" "after $1"
    shift 3
  done
}

# menu_row ROW COL TEXT [COL TEXT...]: a row of the menu screen, framed.
menu_row() {
  local row="" col text
  shift
  row=$(printf '%80s' "")
  while [ "$#" -ge 2 ]; do
    col=$1 text=$2
    row="${row:0:col-1}$text${row:col-1+${#text}}"
    shift 2
  done
  printf '│%s│' "${row:1:78}"
}

expect_menu_row() {
  reader_expect_row "$1" "$(menu_row "$@")" "menu row $1"
}

FOOTER=" Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit "
BOTTOM="└──$FOOTER──┘"
TOP="┌$(printf '─%.0s' {1..78})┐"

# ---- One column: 3 entries of width 6 at column 38, rows 13 to 15 ----
sections_source | reader_build three -
reader_start 25 three
e2e_wait_text "Select with arrow keys"
reader_expect_row 1 "$TOP" "3 entries: frame top"
reader_expect_row 25 "$BOTTOM" "3 entries: bottom with the instructions"
expect_menu_row 12 1 ""
expect_menu_row 13 38 "First "
expect_menu_row 14 38 "Second"
expect_menu_row 15 38 "Third "
expect_menu_row 16 1 ""
expect_highlight 38 13 6 "3 entries, at start-up"
reader_expect_looks "3 entries: the menu colours" 14 1 80 1F 2 1 80 1F 25 1 80 1F
moves 6 Down 38 14 Up 38 13 Up 38 15 Down 38 13 End 38 15 Home 38 13 Down 38 14 \
  Right 38 14 Left 38 14 Up 38 13 Down 38 14
e2e_keys Enter
expect_page 25 40 100 "Enter on Second"
reader_expect_row 1 "$(title_bar Sections Second)" "Enter on Second: title bar"
reader_expect_row 25 "$(instruction_bar 62 100 "<P>rint, <T>o file,")" "Enter on Second: bar"
# F10 is "M"; the menu comes back on the entry last chosen.
e2e_keys F10
expect_highlight 38 14 6 "F10"
e2e_keys Down
expect_highlight 38 15 6 "F10, Down"
e2e_chars c
expect_page 25 40 100 "C leaves the page"
# Escape in the reader opens the menu when there is one.
e2e_keys Escape
expect_highlight 38 15 6 "Escape in the reader"
e2e_keys Enter
expect_page 25 90 100 "Enter on Third"
e2e_chars m
expect_highlight 38 15 6 "M"
menu=$(screen_state)

# The quit box: double frame at columns 21 to 61, rows 10 to 16.
BOX_TOP="╔$(printf '═%.0s' {1..39})╗"
BOX_EMPTY="║$(printf '%39s' "")║"
BOX_BOTTOM="╚$(printf '═%.0s' {1..39})╝"
expect_quit_box() {
  reader_expect_cols 10 21 61 "$BOX_TOP" "$1: box top"
  reader_expect_cols 12 21 61 "$BOX_EMPTY" "$1: box inside"
  reader_expect_cols 13 21 61 "║$(printf '%13s%s%14s' "" "Quit ? (Y/N)" "")║" "$1: the question"
  reader_expect_cols 15 21 61 "$BOX_EMPTY" "$1: box inside, over the entries"
  reader_expect_cols 16 21 61 "$BOX_BOTTOM" "$1: box bottom"
  reader_expect_look 13 21 61 1F "$1: box colours"
}
expect_menu_again() { reader_expect_screen "$menu" "$1: the menu redrawn"; }
e2e_keys Escape
expect_quit_box "Escape"
e2e_chars n
expect_menu_again "N at the quit box"
e2e_keys Escape
expect_quit_box "Escape again"
e2e_keys Escape
expect_menu_again "Escape at the quit box"
e2e_keys Escape
expect_quit_box "Escape a third time"
e2e_chars x
e2e_keys Enter
e2e_chars c
expect_quit_box "X, Enter and C at the quit box are ignored"
e2e_chars y
reader_expect_exit 0 "Y at the quit box"
e2e_expect_true "Y at the quit box: the terminal given back" e2e_terminal_sane

# On 50 rows the entries stay about row 14; the frame and the quit box follow the height.
reader_start 50 three
e2e_wait_text "Select with arrow keys"
expect_menu_row 13 38 "First "
expect_menu_row 15 38 "Third "
reader_expect_row 50 "$BOTTOM" "50 rows: bottom with the instructions"
e2e_keys Escape
reader_expect_cols 23 21 61 "$BOX_TOP" "50 rows: box top"
reader_expect_cols 26 21 61 "║$(printf '%13s%s%14s' "" "Quit ? (Y/N)" "")║" "50 rows: the question"
reader_expect_cols 29 21 61 "$BOX_BOTTOM" "50 rows: box bottom"
e2e_chars Y
reader_expect_exit 0 "50 rows: Y at the quit box"

# ---- Two columns: 20 entries of width 30 at columns 6 and 46, rows 10 to 19 ----
{
  echo "@title Twenty Parts"
  for ((i = 1; i <= 20; i++)); do
    printf '@section Chapter %02d of the twenty parts\nLine %d\nLine %d\n' "$i" $((2 * i - 1)) $((2 * i))
  done
} | reader_build twenty -
reader_start 25 twenty
e2e_wait_text "Select with arrow keys"
expect_menu_row 9 1 ""
expect_menu_row 10 6 "Chapter 01 of the twenty parts" 46 "Chapter 11 of the twenty parts"
expect_menu_row 19 6 "Chapter 10 of the twenty parts" 46 "Chapter 20 of the twenty parts"
expect_menu_row 20 1 ""
expect_highlight 6 10 30 "20 entries, at start-up"
moves 30 Right 46 10 Left 6 10 End 46 19 Left 6 19 Down 46 10 Up 6 19 Right 46 19 \
  Home 6 10 Up 46 19 Down 6 10
e2e_keys End Left Enter
expect_page 25 19 40 "Enter on chapter 10"
reader_expect_row 1 "$(title_bar "Twenty Parts" "Chapter 10 of the twenty parts")" \
  "Enter on chapter 10: title bar"
e2e_chars M
expect_highlight 6 19 30 "20 entries, opened again"
e2e_chars q
reader_expect_exit 0 "Q in the menu"
e2e_expect_true "Q in the menu: the terminal given back" e2e_terminal_sane

# ---- Three columns: 40 entries of width 20 at 7, 31 and 55; rows 8 to 21 and 8 to 20 ----
forty() {
  echo "@title Forty Topics"
  for ((i = 1; i <= 40; i++)); do printf '@section Topic %02d %s\nLine %d\n' "$i" "$1" "$i"; done
}
forty "in the list" | reader_build forty -
reader_start 25 forty
e2e_wait_text "Select with arrow keys"
expect_menu_row 7 1 ""
expect_menu_row 8 7 "Topic 01 in the list" 31 "Topic 15 in the list" 55 "Topic 28 in the list"
expect_menu_row 20 7 "Topic 13 in the list" 31 "Topic 27 in the list" 55 "Topic 40 in the list"
expect_menu_row 21 7 "Topic 14 in the list"
expect_menu_row 22 1 ""
expect_highlight 7 8 20 "40 entries, at start-up"
moves 20 Right 31 8 Right 55 8 Right 7 8 Left 55 8 Left 31 8 Left 7 8 End 55 20 \
  Left 31 20 Right 55 20 Home 7 8 Up 55 20 Down 7 8
for ((i = 0; i < 13; i++)); do e2e_keys Down; done
expect_highlight 7 21 20 "Down to entry 14"
moves 20 Left 55 20 Home 7 8
for ((i = 0; i < 13; i++)); do e2e_keys Down; done
expect_highlight 7 21 20 "Down to entry 14 again"
moves 20 Right 55 8 End 55 20 Up 55 19
e2e_keys Escape
expect_quit_box "40 entries, Escape"
e2e_chars q
reader_expect_exit 0 "Q at the quit box"

# Titles wider than 22 are cut to 22 in three columns, for the rest of the run.
forty "in a list of forty" | reader_build forty-wide -
reader_start 25 forty-wide
e2e_wait_text "Select with arrow keys"
expect_menu_row 8 6 "Topic 01 in a list of " 30 "Topic 15 in a list of " 54 "Topic 28 in a list of "
expect_highlight 6 8 22 "40 wide entries"
e2e_keys Enter
expect_page 25 1 40 "40 wide entries, Enter"
e2e_keys F10
expect_menu_row 8 6 "Topic 01 in a list of " 30 "Topic 15 in a list of " 54 "Topic 28 in a list of "

e2e_finish
