#!/usr/bin/env bash
# panecells, which the scripts read every coloured cell through, on captures
# written out by hand: each case is a capture (printf format), a cell and
# what panecells must say of it.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# cell_of CAPTURE ROW COL: "CHAR ATTRS" of one cell of a 10-column pane.
cell_of() {
  # shellcheck disable=SC2059
  printf "$1" | "$BUILD/panecells" cells 10 | awk -F'\t' -v r="$2" -v c="$3" \
    '$1 == r && $2 == c { print $3, $4 }'
}

CASES=(
  'ab\n' 1 2 'b fg=39 bg=49'
  '\e[31;44mx\n' 1 1 'x fg=31 bg=44'
  '\e[91;104mx\n' 1 1 'x fg=91 bg=104'
  '\e[38;5;200;48;5;17mx\n' 1 1 'x fg=38;5;200 bg=48;5;17'
  '\e[1;4;5;7mx\n' 1 1 'x fg=39 bg=49 bold underline blink reverse'
  '\e[1;7mx\e[22mx\n' 1 2 'x fg=39 bg=49 reverse'
  '\e[1;31mx\e[mx\n' 1 2 'x fg=39 bg=49'
  '\e[1;31mx\e[;4mx\n' 1 2 'x fg=39 bg=49 underline'
  '\e[38;5;9mx\e[39mx\n' 1 2 'x fg=39 bg=49'
  '\e[33mx\n\e[1my\n' 2 1 'y fg=33 bg=49 bold'
  '\016qq\017q\n' 1 2 'q fg=39 bg=49 acs'
  '\016qq\017q\n' 1 3 'q fg=39 bg=49'
  '\016\e[0;32mq\n' 1 1 'q fg=32 bg=49 acs'
  '\e[?25l\e[Hx\n' 1 1 'x fg=39 bg=49'
  '\e(Bx\e[?1;2mx\n' 1 2 'x fg=39 bg=49'
  'é€y\n' 1 3 'y fg=39 bg=49'
  '\e[41mab\n' 1 3 '  fg=39 bg=49'
  '\e[41mab\n' 1 10 '  fg=39 bg=49'
)
for ((i = 0; i < ${#CASES[@]}; i += 4)); do
  e2e_expect "$(cell_of "${CASES[i]}" "${CASES[i + 1]}" "${CASES[i + 2]}")" "${CASES[i + 3]}" \
    "${CASES[i]} at ${CASES[i + 1]},${CASES[i + 2]}"
done

# Every row is as wide as the pane, however much of it was written.
e2e_expect "$(printf 'abc\n\nx\n' | "$BUILD/panecells" cells 10 | cut -f1 | uniq -c | tr -s ' ' | paste -sd '')" \
  " 10 1 10 2 10 3" "ten cells on each row"

# The looks of a 2-row pane, the line set left out; rows past the capture
# and columns past the pane are empty.
looks=$(printf '\016\e[7mq\017\n' | "$BUILD/panecells" looks 2 2)
e2e_expect "${looks:0:42}" "fg=39 bg=49 reverse|fg=39 bg=49|||||||||||" "looks: row 1"
e2e_expect "$(sed -n 2p <<<"$looks")" "$(printf '%80s' '' | tr ' ' '|')" "looks: a row not captured"

# The assignments screen_looks evaluates.
declare -A LOOKS=()
eval "$(printf '\e[31mx\n' | "$BUILD/panecells" assign 2)"
e2e_expect "${LOOKS[1,1]}|${LOOKS[1,2]}|${#LOOKS[@]}" "fg=31 bg=49|fg=39 bg=49|2" "assign"

e2e_finish
