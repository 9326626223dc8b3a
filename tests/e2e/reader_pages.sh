#!/usr/bin/env bash
# The reader on 25 and 50 rows: the bars, paging and line moves with the
# position indicator after each, the section keys (also from above the first
# section), and a resize of the terminal between keys.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

# steps ROWS COUNT [FORMAT] -- KEYS TOP ...: each group of keys (tmux names,
# "+" and "-" sent as characters, several keys joined by ",") must leave line
# TOP at the top of the page. A key that should do nothing is followed by one
# that shows where the view really stood.
steps() {
  local rows=$1 count=$2 format=$3 i key keys
  shift 3
  while [ "$#" -ge 2 ]; do
    IFS=, read -ra keys <<<"$1"
    for key in "${keys[@]}"; do
      case $key in
        +|-) e2e_chars "$key" ;;
        *) e2e_keys "$key" ;;
      esac
    done
    expect_page "$rows" "$2" "$count" "$rows rows, after $1" "$format"
    shift 2
  done
}

# 25 rows, 1500 lines, no section titles: page step 22.
{
  echo "@title Long Manual"
  echo "@output print"
  numbered 1500
} | reader_build long -
reader_start 25 long
e2e_wait_text "Long Manual"
reader_expect_row 1 "$(title_bar "Long Manual")" "25 rows: title bar"
reader_expect_row 25 "$(instruction_bar 23 1500 "<P>rint, ")" "25 rows: instruction bar"
expect_page 25 1 1500 "25 rows, first page"
steps 25 1500 "Line %d" \
  NPage 23 NPage 45 PPage 23 PPage 1 PPage,Down 2 Home 1 \
  Space 2 Down 3 Up 2 Up 1 Up,Space 2 \
  End 1478 NPage,Up 1477 Down 1478 Down,Up 1477 Space 1478 \
  C-PPage 1 C-NPage 1478 Home 1
reader_expect_row 25 "$(instruction_bar 23 1500 "<P>rint, ")" "25 rows: the bar after the moves"

# A resize between keys: the page is drawn at the new height from the same
# first line, and the page step follows the new height.
e2e_keys NPage
expect_page 25 23 1500 "before the resize"
e2e_resize 80 50
expect_page 50 23 1500 "resized to 50 rows"
reader_expect_row 1 "$(title_bar "Long Manual")" "resized to 50 rows: title bar"
reader_expect_row 50 "$(instruction_bar 70 1500 "<P>rint, ")" "resized to 50 rows: instruction bar"
steps 50 1500 "Line %d" NPage 70
e2e_resize 80 25
expect_page 25 70 1500 "resized back to 25 rows"
reader_expect_row 25 "$(instruction_bar 92 1500 "<P>rint, ")" "back to 25 rows: instruction bar"
steps 25 1500 "Line %d" NPage 92 Up 91

# Too small a window shows only the notice, and keys typed meanwhile do nothing.
e2e_resize 80 20
reader_expect_row 1 "$(padded "Please make the window at least 80 x 24")" "too small: the notice"
e2e_keys NPage NPage
e2e_wait_input_read
e2e_resize 80 25
expect_page 25 91 1500 "large enough again: keys typed meanwhile were dropped"

# 50 rows, 100 lines, one titled section and a help file: page step 47, a
# last page that ends in blank rows, and "-" with a single section.
{
  echo "@title Fifty Rows"
  echo "@output none"
  echo "@section Only Part"
  numbered 100
} | reader_build fifty -
printf 'F1: Help\n' > "$WORK/run/HELP.DOC"
reader_start 50 fifty
e2e_wait_text "Fifty Rows"
reader_expect_row 1 "$(title_bar "Fifty Rows" "Only Part" help)" "50 rows: title bar"
reader_expect_row 50 "$(instruction_bar 48 100)" "50 rows: instruction bar"
expect_page 50 1 100 "50 rows, first page"
steps 50 100 "Line %d" \
  NPage 48 NPage 95 NPage,PPage 48 - 1 +,NPage 48 End 53 PPage 6 PPage 1 Down 2 End 53 Up 52
reader_expect_row 1 "$(title_bar "Fifty Rows" "Only Part" help)" "50 rows: title bar after the moves"
rm "$WORK/run/HELP.DOC"

# Sections at lines 5, 40 and 90 (the menu opens first; "C" leaves it).
sections_source | reader_build sections -
reader_start 25 sections
e2e_wait_text "Select with arrow keys"
e2e_chars c
expect_page 25 1 100 "sections: after the menu"
reader_expect_row 1 "$(title_bar Sections First)" "sections: above the first section"
# From above the first section start "-" goes to line 1 and "+" to the first section.
steps 25 100 "Line %d" \
  Down,Down 3 - 1 -,Down 2 + 5 -,Down 6 - 5 + 40 + 90 +,- 40 \
  - 5 -,Down 6 NPage 28 + 40 NPage 62 - 40 NPage 62 + 90 Home 1 + 5
reader_expect_row 1 "$(title_bar Sections First)" "sections: in the first section"
steps 25 100 "Line %d" + 40
reader_expect_row 1 "$(title_bar Sections Second)" "sections: in the second section"
steps 25 100 "Line %d" End 78
reader_expect_row 1 "$(title_bar Sections Second)" "sections: the last page starts in the second"
steps 25 100 "Line %d" + 90
reader_expect_row 1 "$(title_bar Sections Third)" "sections: in the third section"

e2e_finish
