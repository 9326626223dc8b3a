#!/usr/bin/env bash
# What the key probe draws reaches the terminal as drawn: the boxes and all
# 256 code page 437 glyphs, the 16 x 16 PC colours with bright backgrounds
# (light grey on black in the terminal's default colours), the monochrome
# look under NO_COLOR, line drawing without UTF-8, the notice in a window that
# is too small; and when the probe ends the pane is back on its normal screen
# with its modes and colours as before.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

GLYPHS=(
  " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
  " !\"#\$%&'()*+,-./0123456789:;<=>?"
  "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
  "\`abcdefghijklmnopqrstuvwxyz{|}~⌂"
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"$'\u00a0'
)
HEX=0123456789ABCDEF
ANSI=(0 4 2 6 1 5 3 7)  # PC colour -> ANSI colour

start_probe() {
  e2e_start 25 "echo 'the shell before the probe'; env $1 '$BUILD/keyprobe' '$WORK/log'"
  e2e_wait_text "tome key probe"
}

end_probe() {
  e2e_keys C-]
  e2e_wait_text "[exited 0]"
}

repeat() { printf "%${2}s" "" | sed "s/ /$1/g"; }

# The length in characters of the longest line read.
widest() {
  local line width=0
  while IFS= read -r line; do
    [ "${#line}" -le "$width" ] || width=${#line}
  done
  echo "$width"
}

# Columns FROM..TO of pane row ROW (characters, not bytes).
cols() {
  local text
  text=$(e2e_row "$1")
  printf '%s' "${text:$2-1:$3-$2+1}"
}

check_glyphs() {
  local term=$1 row
  e2e_expect "$(cols 2 3 38)" "╔$(repeat ═ 34)╗" "$term: double box top"
  e2e_expect "$(cols 11 3 38)" "╚$(repeat ═ 34)╝" "$term: double box bottom"
  e2e_expect "$(cols 13 3 38)" "┌$(repeat ─ 34)┐" "$term: single box top"
  e2e_expect "$(cols 17 3 38)" "└$(repeat ─ 34)┘" "$term: single box bottom"
  for row in 0 1 2 3 4 5 6 7; do
    e2e_expect "$(cols $((3 + row)) 3 38)" "║ ${GLYPHS[row]} ║" \
      "$term: glyphs from $(printf %02X $((row * 32)))h"
  done
}

# Row 3 + bg, column 45 + 2 fg holds the hex digits of fg and bg in MakeAttr(fg, bg).
# Light grey on black (07h) is the terminal's default colours; all others are explicit.
check_colour_grid() {
  local term=$1 bg fg screen want
  screen=$(e2e_sgr_screen)
  for ((bg = 0; bg < 16; bg++)); do
    for ((fg = 0; fg < 16; fg++)); do
      want="${HEX:fg:1} fg=$(((fg & 8 ? 90 : 30) + ANSI[fg & 7])) bg=$(((bg & 8 ? 100 : 40) + ANSI[bg & 7]))"
      [ "$fg$bg" = 70 ] && want="7 fg=39 bg=49"
      e2e_expect "$(awk -F'\t' -v r=$((3 + bg)) -v c=$((45 + 2 * fg)) \
        '$1 == r && $2 == c { print $3, $4 }' <<<"$screen")" "$want" "$term: colour $fg on $bg"
    done
  done
}

check_given_back() {
  local what=$1
  e2e_expect_true "$what: the normal screen is back" e2e_shows "the shell before the probe"
  e2e_expect_true "$what: the probe's screen is gone" eval '! e2e_shows "tome key probe"'
  e2e_expect_true "$what: modes, screen and cursor restored" e2e_terminal_sane
  local row
  row=$(e2e_capture | grep -n -F "[exited" | cut -d: -f1)
  e2e_expect "$(e2e_cell_attrs "$row" 2)" "fg=39 bg=49" "$what: colours reset after the probe"
}

for term in xterm-256color screen-256color; do
  start_probe "TERM=$term"
  check_glyphs "$term"
  check_colour_grid "$term"
  end_probe
  check_given_back "$term"
done

# Monochrome: bright is bold, 01h underlined, 70h reversed, 00h and 08h invisible.
start_probe "TERM=xterm-256color NO_COLOR=1"
e2e_expect "$(cols 3 45 62)" "  10203040506070  " "mono: 00h and 08h are blank"
e2e_expect "$(e2e_cell_attrs 3 47)" "fg=39 bg=49 underline" "mono: 01h"
e2e_expect "$(e2e_cell_attrs 3 63)" "fg=39 bg=49 bold underline" "mono: 09h"
e2e_expect "$(e2e_cell_attrs 3 75)" "fg=39 bg=49 bold" "mono: 0Fh"
e2e_expect "$(e2e_cell_attrs 3 49)" "fg=39 bg=49" "mono: 02h"
e2e_expect "$(e2e_cell_attrs 10 45)" "fg=39 bg=49 reverse" "mono: 70h"
e2e_expect "$(e2e_cell_attrs 10 61)" "fg=39 bg=49 bold reverse" "mono: 78h"
e2e_expect "$(e2e_cell_attrs 10 47)" "fg=39 bg=49" "mono: 71h"
end_probe

# Without UTF-8: line drawing through the terminal's alternate character set.
start_probe "TERM=screen-256color LC_ALL=C"
e2e_expect "$(cols 2 3 38)" "l$(repeat q 34)k" "C locale: box top as ACS"
e2e_expect "$(e2e_cell_attrs 2 3)" "fg=93 bg=44 acs" "C locale: drawn in the line set"
e2e_expect "$(cols 7 5 36)" "CueaaaaceeeiiiAAEaAooouuyOUc}YPf" "C locale: 80h-9Fh"
end_probe

# Too small a window shows only the notice; a large enough one the screen again.
start_probe "TERM=xterm-256color"
e2e_resize 70 24
e2e_wait_text "Please make the window at least 80 x 24"
e2e_expect "$(e2e_capture | grep -c .)" 1 "small window: the notice and nothing else"
e2e_resize 80 22
e2e_wait_text "Please make the window at least 80 x 24"
e2e_resize 80 25
e2e_wait_text "tome key probe"
check_glyphs "after the resize"
# A larger window: the 80 x 25 screen at the top left, the rest blank.
e2e_resize 100 30
e2e_wait e2e_shows "Ctrl-] ends the probe"
check_glyphs "in a larger window"
e2e_expect_true "larger window: nothing right of column 80" [ "$(e2e_capture | widest)" -le 80 ]
e2e_expect "$(e2e_capture | sed -n '26,$p' | grep -c .)" 0 "larger window: nothing below row 25"
end_probe

e2e_finish
