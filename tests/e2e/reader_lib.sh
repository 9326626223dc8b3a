# What the reader scripts share on top of lib.sh: manuals built from the
# fixtures, the reader started in a folder of its own, and waiting for the
# pane to settle on an expected row before comparing.
#
#   source "$(dirname "$0")/reader_lib.sh"
#   reader_init "$1"
#   reader_build wide                       # fixtures/wide.txt -> $WORK/wide
#   numbered 1500 | reader_build long -     # a source from standard input
#   plain_source | reader_build plain -     # a manual more than one script reads
#   reader_start 25 long [ARGS...]          # in $WORK/run, TERM=screen-256color
#   reader_expect_row 25 " L: ..." "what"   # waits for the row, then compares
#   expect_page 25 23 1500 "what"           # the text rows and the indicator

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

FIXTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
READER_WAIT=5  # seconds an expected screen may take to appear
BEFORE_READER="the shell before the reader"

# reader_init BUILD_DIR: lib.sh's set-up, a folder to run in, and a PATH
# without HELP.DOC on it, so that only the run folder decides the help file.
reader_init() {
  e2e_init "$1"
  mkdir -p "$WORK/run"
  local dir clean=""
  IFS=: read -ra dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    [ -n "$dir" ] && [ "$dir" != . ] && [ ! -e "$dir/HELP.DOC" ] && clean="$clean${clean:+:}$dir"
  done
  export PATH=$clean
}

# reader_build NAME [-]: builds $WORK/NAME from fixtures/NAME.txt, or from
# standard input with "-".
reader_build() {
  local source="$FIXTURES/$1.txt"
  if [ "${2:-}" = - ]; then
    source="$WORK/$1.txt"
    cat > "$source"
  fi
  "$BUILD/tome-build" "$source" -o "$WORK/$1" >"$WORK/$1.build" 2>&1 ||
    e2e_fatal "tome-build $1 failed: $(cat "$WORK/$1.build")"
}

# program NAME BODY: $WORK/bin/NAME, an executable shell script doing BODY
# (the scripts that run children put $WORK/bin on PATH).
program() {
  mkdir -p "$WORK/bin"
  printf '#!/bin/sh\n%s\n' "$2" >"$WORK/bin/$1"
  chmod +x "$WORK/bin/$1"
}

# run_line K: X, Down K times, Enter: the launcher runs program line K+1 of
# a 25-row reader whose first page shows every program line.
run_line() {
  e2e_chars x
  reader_expect_cols 25 1 10 " Select pr" "the selection bar for line $(($1 + 1))"
  local k
  for ((k = 0; k < $1; k++)); do e2e_keys Down; done
  e2e_keys Enter
}

# numbered COUNT [FIRST]: source lines "Line N" for N = FIRST..FIRST+COUNT-1.
numbered() {
  local first=${2:-1}
  seq "$first" $((first + $1 - 1)) | sed "s/^/Line /"
}

# ---- Manuals more than one script reads ----

# tiny_entry HEADING: a row of the section menu of fixtures/tiny.1.
tiny_entry() { printf '│%34s%-44s│' "" "$1"; }

# plain_source: "Plain Manual", 100 numbered lines and nothing else.
plain_source() {
  echo "@title Plain Manual"
  numbered 100
}

# sections_source: "Sections", 100 numbered lines of which 5, 40 and 90
# start the sections First, Second and Third.
sections_source() {
  echo "@title Sections"
  numbered 4
  echo "@section First"
  numbered 35 5
  echo "@section Second"
  numbered 50 40
  echo "@section Third"
  numbered 11 90
}

# reader_start ROWS NAME [ARGS...]: the reader NAME in $WORK/run, with the
# settings of READER_ENV ("NAME=VALUE ...") if any; its pid goes to $WORK/pid,
# so that a script can signal it.
reader_start() {
  local rows=$1 name=$2
  shift 2
  rm -f "$WORK/pid"
  e2e_start "$rows" "echo '$BEFORE_READER'; cd '$WORK/run' && env TERM=screen-256color ${READER_ENV:-} \
sh -c 'echo \$\$ > \"$WORK/pid\"; exec \"$WORK/$name\" \"\$@\"' reader $*"
}

# The pid of the reader that reader_start ran.
reader_pid() {
  e2e_wait test -s "$WORK/pid" || e2e_fatal "the reader never started"
  cat "$WORK/pid"
}

# Row N of the pane with its trailing blanks.
row_text() { e2e_capture_full | sed -n "${1}p"; }

row_is() { [ "$(row_text "$1")" = "$2" ]; }

# Columns FROM..TO of pane row ROW (characters, not bytes).
row_cols() {
  local text
  text=$(row_text "$1")
  printf '%s' "${text:$2-1:$3-$2+1}"
}

cols_are() { [ "$(row_cols "$1" "$2" "$3")" = "$4" ]; }

# reader_expect_row ROW TEXT WHAT: waits for pane row ROW to read TEXT (all 80
# columns, trailing blanks included) and counts a failure if it never does.
reader_expect_row() {
  e2e_wait row_is "$1" "$2" --seconds "$READER_WAIT" || true
  e2e_expect "$(row_text "$1")" "$2" "$3 (row $1)"
}

# reader_expect_cols ROW FROM TO TEXT WHAT: the same for columns FROM..TO.
reader_expect_cols() {
  e2e_wait cols_are "$1" "$2" "$3" "$4" --seconds "$READER_WAIT" || true
  e2e_expect "$(row_cols "$1" "$2" "$3")" "$4" "$5 (row $1, columns $2-$3)"
}

# padded TEXT [WIDTH]: TEXT padded with blanks to WIDTH columns, 80 unless
# given (bash's printf pads by bytes).
padded() {
  local pad=$((${2:-80} - ${#1}))
  printf '%s%*s' "$1" $((pad > 0 ? pad : 0)) ""
}

# percent LAST COUNT: the share read as the indicator rounds it (in floating
# point, the quotient first, halves away from zero).
percent() { awk -v l="$1" -v c="$2" 'BEGIN { printf "%d", int(l / c * 100 + 0.5) }'; }

# instruction_bar LAST COUNT [OUTPUT]: the bottom row with the last line on
# the screen LAST of COUNT lines; OUTPUT is the output part ("<P>rint, ").
instruction_bar() {
  printf ' L:%5d%4d%% ↑/↓, PgUp/Dn,Hm,End, <F>ind, <R>epeat, %-19s <Q>uit ' \
    "$1" "$(percent "$1" "$2")" "${3:-}"
}

# title_bar TITLE [SECTION [HELP]]: the top row. Without SECTION the manual
# has no section titles; HELP "help" when a help file was found.
title_bar() {
  local title=$1 section=${2:-} right=" <H>elp, <I>nfo " end=65
  if [ -z "$section" ]; then
    printf '%-*s%s' $((80 - ${#right})) "$title" "$right"
    return
  fi
  right="<M>enu, <I>nfo "
  [ "${3:-}" = help ] && right=" F1, <M>enu, <I>nfo " end=60
  local text="§-$section" start=$((${#title} + 3))
  local col=$((start + (end - start + 1 - ${#text}) / 2))
  printf '%-*s%s%*s%s' $((col - 1)) "$title" "$text" $((81 - ${#right} - col - ${#text})) "" \
    "$right"
}

# shifted TEXT SHIFT [WIDTH]: the row of a WIDTH-column pane (80 unless
# given) that shows a line of plain characters TEXT (margin 0) shifted SHIFT
# columns to the left: the left marker in column 1 when shifted, column c
# showing character SHIFT + c, and the right marker in column WIDTH when a
# character falls beyond it.
shifted() {
  local text=$1 shift=$2 w=${3:-80} row
  if [ "$shift" -eq 0 ]; then
    row=$(padded "${text:0:w}" "$w")
  else
    row=$(padded "«${text:shift+1:w-1}" "$w")
  fi
  [ "${#text}" -ge $((shift + w + 1)) ] && row="${row:0:w-1}»"
  printf '%s' "$row"
}

# expect_page ROWS TOP COUNT WHAT [FORMAT [SHIFT]]: the text rows show lines
# TOP.. of a manual of COUNT lines made by numbered (line N printed with
# FORMAT, "Line %d" unless given; shifted by SHIFT columns), blank rows after
# the last, and the indicator matches.
expect_page() {
  local rows=$1 top=$2 count=$3 want="" line last
  for ((line = top; line < top + rows - 2; line++)); do
    if [ "$line" -le "$count" ]; then
      # shellcheck disable=SC2059
      want+=$(shifted "$(printf "${5:-Line %d}" "$line")" "${6:-0}")$'\n'
    else
      want+=$(padded "")$'\n'
    fi
  done
  want=${want%$'\n'}
  e2e_wait page_is "$rows" "$want" --seconds "$READER_WAIT" || true
  e2e_expect "$(page_text "$rows")" "$want" "$4: the text rows from line $top"
  last=$((top + rows - 3 < count ? top + rows - 3 : count))
  reader_expect_cols "$rows" 4 13 "$(printf '%5d%4d%%' "$last" "$(percent "$last" "$count")")" \
    "$4: the position"
}

# Rows 2 to ROWS-1.
page_text() { e2e_capture_full | sed -n "2,$(($1 - 1))p"; }
page_is() { [ "$(page_text "$1")" = "$2" ]; }

# The cursor (where it is only when shown) and every cell with its colours,
# cleared cells read as the blanks in default colours they look like.
screen_state() {
  e2e_pane '#{?cursor_flag,cursor shown at #{cursor_x} #{cursor_y},cursor hidden}'
  e2e_capture_full
  e2e_cells looks "$(e2e_pane '#{pane_height}')"
}

screen_is() { [ "$(screen_state)" = "$1" ]; }

# reader_expect_screen STATE WHAT: waits for the screen_state STATE.
reader_expect_screen() {
  e2e_wait screen_is "$1" --seconds "$READER_WAIT" || true
  e2e_expect "$(screen_state)" "$1" "$2"
}

pane_is() { [ "$(e2e_pane "$1")" = "$2" ]; }

# reader_expect_pane FORMAT VALUE WHAT: waits for a tmux format of the pane.
reader_expect_pane() {
  e2e_wait pane_is "$1" "$2" --seconds "$READER_WAIT" || true
  e2e_expect "$(e2e_pane "$1")" "$2" "$3"
}

# reader_expect_exit STATUS WHAT: the reader ended with STATUS.
reader_expect_exit() {
  e2e_wait e2e_shows "[exited" --seconds "$READER_WAIT" || true
  e2e_expect "$(e2e_capture | grep -o '\[exited [0-9]*\]' || echo running)" "[exited $1]" "$2: exit"
}

# ---- Colours ----

ANSI_OF_PC=(0 4 2 6 1 5 3 7)

# pc_look HH: how the terminal shows the PC attribute HH (blinking off, so
# bit 7 is a bright background), in the form of e2e_sgr_cells: "fg=N bg=N".
# Light grey on black is the terminal's own default colours.
pc_look() {
  local a=$((16#$1)) fg bg
  [ "$a" -eq 7 ] && { printf 'fg=39 bg=49'; return; }
  fg=$(((a & 8 ? 90 : 30) + ANSI_OF_PC[a & 7]))
  bg=$(((a & 128 ? 100 : 40) + ANSI_OF_PC[(a >> 4) & 7]))
  printf 'fg=%d bg=%d' "$fg" "$bg"
}

# screen_looks: every cell's look into LOOKS["ROW,COL"] (the line-drawing
# set is not part of a look).
screen_looks() {
  declare -gA LOOKS=()
  eval "$(e2e_cells assign)"
}

# span_look ROW FROM TO: the look of columns FROM..TO of ROW as screen_looks
# last read it, or "mixed" with each look when they differ.
span_look() {
  local col first=${LOOKS["$1,$2"]:-none}
  for ((col = $2; col <= $3; col++)); do
    if [ "${LOOKS["$1,$col"]:-none}" != "$first" ]; then
      printf 'mixed:'
      local c
      for ((c = $2; c <= $3; c++)); do printf ' %d=%s' "$c" "${LOOKS["$1,$c"]:-none}"; done
      return
    fi
  done
  printf '%s' "$first"
}

# looks_are ROW FROM TO HH...: the screen shows each span in its attribute.
looks_are() {
  screen_looks
  while [ "$#" -ge 4 ]; do
    [ "$(span_look "$1" "$2" "$3")" = "$(pc_look "$4")" ] || return 1
    shift 4
  done
}

# reader_expect_looks WHAT ROW FROM TO HH [ROW FROM TO HH...]: waits for
# columns FROM..TO of each ROW to show attribute HH, then counts a failure
# for each span that does not.
reader_expect_looks() {
  local what=$1
  shift
  e2e_wait looks_are "$@" --seconds "$READER_WAIT" || true
  while [ "$#" -ge 4 ]; do
    e2e_expect "$(span_look "$1" "$2" "$3")" "$(pc_look "$4")" \
      "$what (row $1, columns $2-$3, attribute $4)"
    shift 4
  done
}

# reader_expect_look ROW FROM TO HH WHAT: the same for one span.
reader_expect_look() { reader_expect_looks "$5" "$1" "$2" "$3" "$4"; }
