# Helpers shared by the end-to-end scripts: each script gets a private tmux
# server, runs one program at a time in a detached 80-column session, types
# keys into it and reads the pane back.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                    # BUILD (the build folder) and WORK (a temporary folder)
#   e2e_start 25 "env TERM=xterm-256color $BUILD/keyprobe $WORK/log"
#   e2e_wait_text "key probe"
#   e2e_keys Up C-Left M-c           # tmux key names; e2e_chars for literal text
#   e2e_capture / e2e_capture_sgr    # the pane's text, without or with SGR escapes
#   e2e_capture_full                 # the text with every row as wide as the pane
#   e2e_sgr_screen / e2e_cells MODE  # every cell with its SGR state (panecells.cpp)
#   e2e_expect "$actual" "$expected" "what"
#   e2e_finish                       # exit code 1 when any expectation failed
#
# The command runs under sh; when it ends, stty -a of the pane is saved in
# $WORK/stty.after, the pane shows "[exited N]" (N its exit status) and stays
# open for inspection. The server is killed and WORK removed when
# the script exits.

set -euo pipefail
export LC_ALL=C.UTF-8
unset TMUX

E2E_FAILURES=0
E2E_SESSION=""
E2E_SESSIONS=0

e2e_init() {
  # shellcheck disable=SC2034  # BUILD is for the scripts
  BUILD=$(cd "${1:?usage: script BUILD_DIR}" && pwd)
  WORK=$(mktemp -d -t tome-e2e.XXXXXX)
  E2E_SOCKET="tome-e2e-$$"
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORK"
}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# e2e_start ROWS COMMAND: a fresh session of 80 x ROWS (E2E_COLS x ROWS when
# set) running COMMAND. The previous session ends only once the new one
# stands, so that the server (which leaves when it has no session) stays up.
e2e_start() {
  local rows=$1 command=$2 previous=$E2E_SESSION cols=${E2E_COLS:-80}
  E2E_SESSIONS=$((E2E_SESSIONS + 1))
  E2E_SESSION="s$E2E_SESSIONS"
  rm -f "$WORK/stty.after"
  local wrapped="$command; s=\$?; stty -a > '$WORK/stty.after'; echo \"[exited \$s]\"; exec sleep 3600"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" sh -c "$wrapped"
  [ -z "$previous" ] || e2e_tmux kill-session -t "$previous" 2>/dev/null || true
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# Literal characters, sent byte for byte (so "-" or ";" are not options).
e2e_chars() {
  local hex
  hex=$(printf '%s' "$1" | od -An -tx1 -v)
  # shellcheck disable=SC2086
  e2e_tmux send-keys -t "$E2E_SESSION" -H $hex
}

e2e_capture() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_capture_sgr() { e2e_tmux capture-pane -e -p -t "$E2E_SESSION"; }

# The pane's text with every row as wide as the pane: capture-pane leaves
# out the cells after a row's last written one, and cells that were erased
# rather than written are blanks all the same.
e2e_capture_full() {
  local width line
  width=$(e2e_pane '#{pane_width}')
  while IFS= read -r line; do
    printf '%s%*s\n' "$line" $((width > ${#line} ? width - ${#line} : 0)) ""
  done < <(e2e_tmux capture-pane -p -N -t "$E2E_SESSION")
}

# e2e_cells MODE [ARGS...]: the pane read by panecells (see panecells.cpp).
e2e_cells() {
  e2e_tmux capture-pane -e -p -N -t "$E2E_SESSION" |
    "$BUILD/panecells" "$1" "$(e2e_pane '#{pane_width}')" "${@:2}"
}

# e2e_sgr_screen: every cell of the pane as "ROW<tab>COL<tab>CHAR<tab>ATTRS",
# ATTRS being the SGR state capture-pane -e gives it: "fg=N bg=N" (39 and 49
# the defaults, 30-37/90-97 and 40-47/100-107 the 16 colours, 38;5;N and
# 48;5;N the others) and any of " bold underline blink reverse acs". The
# state carries over from row to row, so the pane is read from the top. The
# cells after a row's last written one are blanks in the default colours.
e2e_sgr_screen() { e2e_cells cells; }

# e2e_sgr_cells ROW: the cells of one row as "COL<tab>CHAR<tab>ATTRS".
e2e_sgr_cells() {
  e2e_sgr_screen | awk -F'\t' -v r="$1" -v OFS='\t' '$1 == r { print $2, $3, $4 }'
}

# e2e_cell_attrs ROW COL: the ATTRS of one cell (see e2e_sgr_cells).
e2e_cell_attrs() { e2e_sgr_cells "$1" | awk -F'\t' -v c="$2" '$1 == c { print $3 }'; }

# Row N of the pane (1-based), as text.
e2e_row() { e2e_capture | sed -n "${1}p"; }

# e2e_pane FORMAT: a tmux format of the pane, e.g. '#{alternate_on}'.
e2e_pane() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

e2e_input_read() { [ "$("$BUILD/ttyqueue" "$(e2e_pane '#{pane_tty}')")" = 0 ]; }

# e2e_wait_input_read: waits until the pane's program has read every key sent
# to it, so that what follows (a resize, say) comes after them.
e2e_wait_input_read() {
  e2e_wait e2e_input_read || e2e_fatal "the pane's program never read its input"
}

# e2e_wait CONDITION... [--seconds N]: runs the condition until it succeeds.
e2e_wait() {
  local seconds=10
  if [ "${#}" -ge 2 ] && [ "${*: -2:1}" = "--seconds" ]; then
    seconds=${*: -1}
    set -- "${@:1:$#-2}"
  fi
  local tries=$((seconds * 20))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

e2e_shows() { e2e_capture | grep -qF -- "$1"; }

# e2e_wait_text TEXT: waits until the pane shows TEXT; fails the script if not.
e2e_wait_text() {
  e2e_wait e2e_shows "$1" || e2e_fatal "the pane never showed \"$1\":$(printf '\n')$(e2e_capture)"
}

e2e_has_lines() { [ -f "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ]; }

# e2e_wait_lines FILE N: waits until FILE has N lines; false if it never does.
e2e_wait_lines() { e2e_wait e2e_has_lines "$1" "$2" --seconds "${3:-5}"; }

e2e_fatal() {
  echo "FATAL: $*" >&2
  exit 1
}

# e2e_expect ACTUAL EXPECTED WHAT: counts a failure (and says so) when they differ.
e2e_expect() {
  if [ "$1" != "$2" ]; then
    echo "FAIL: $3: got \"$1\", expected \"$2\"" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# e2e_expect_true WHAT COMMAND...: counts a failure when the command fails.
e2e_expect_true() {
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# e2e_modes_cooked FILE: the stty -a in FILE is a cooked terminal's: lines
# edited, echoed, signals on, line feeds output as a new line.
e2e_modes_cooked() {
  local mode
  for mode in icanon echo isig onlcr; do
    grep -qw -- "$mode" "$1" && ! grep -qw -- "-$mode" "$1" || return 1
  done
}

# The pane's terminal is sane again: cooked, echoing, normal screen, cursor shown.
e2e_terminal_sane() {
  e2e_modes_cooked "$WORK/stty.after" &&
    [ "$(e2e_pane '#{alternate_on}')" = 0 ] && [ "$(e2e_pane '#{cursor_flag}')" = 1 ]
}

e2e_finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    echo "$E2E_FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
