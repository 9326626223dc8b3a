#!/usr/bin/env bash
# The mouse, only when asked for (--mouse or TOME_MOUSE=1): the terminal's
# mouse reporting is on while the reader shows its screen, off while a child
# runs, while it is stopped and after every way out, and never on without
# the option. The wheel scrolls the page three lines a notch and moves the
# launcher's highlight; a click on a program line runs it. Reports are sent
# as a terminal sends them, in SGR form.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

BIN="$WORK/bin"
mkdir -p "$BIN"
mkdir -m 700 "$WORK/xdg"
export PATH="$BIN:$PATH" XDG_RUNTIME_DIR="$WORK/xdg"

# flags NAME: a child that writes the pane's mouse modes to $WORK/NAME.
program flags "tmux -L $E2E_SOCKET display-message -p \
-t \"\$(tmux -L $E2E_SOCKET list-sessions -F '#{session_name}' | tail -n 1)\" \
'#{mouse_standard_flag} #{mouse_sgr_flag}' > '$WORK'/\"\$1\""

{
  echo "@title Mouse Manual"
  echo "[X -P One:flags one]First"
  echo "[X -P Two:flags two]Second"
  numbered 98 3
} | reader_build mouse -

modes() { e2e_pane '#{mouse_standard_flag} #{mouse_sgr_flag}'; }
modes_are() { [ "$(modes)" = "$1" ]; }

# expect_modes "1 1"|"0 0" WHAT: button reporting and the SGR form, on or off.
expect_modes() {
  e2e_wait modes_are "$1" --seconds "$READER_WAIT" || true
  e2e_expect "$(modes)" "$1" "$2: the mouse modes"
}

# SGR reports: button 64 the wheel up, 65 down, 0 the left button (a press
# with M, its release with m), at column;row.
wheel_down() { e2e_chars $'\e[<65;40;12M'; }
wheel_up() { e2e_chars $'\e[<64;40;12M'; }
click() { e2e_chars $'\e[<0;'"$1;$2M"$'\e[<0;'"$1;$2m"; }

first_row() { reader_expect_row 2 "$(padded "$1")" "$2"; }

reader_start 25 mouse
e2e_wait_text "Mouse Manual"
expect_modes "0 0" "without the option"
e2e_chars q
reader_expect_exit 0 "q without the option"
expect_modes "0 0" "without the option, after it"

reader_start 25 mouse --mouse
e2e_wait_text "Mouse Manual"
expect_modes "1 1" "with --mouse"
wheel_down
first_row "Line 4" "a notch down: three lines"
wheel_down
first_row "Line 7" "two notches down"
wheel_up
first_row "Line 4" "a notch up"
e2e_chars g
first_row "First" "g: the first page"

# The launcher: a notch down moves the highlight to the second line.
e2e_chars x
reader_expect_cols 25 1 10 " Select pr" "the selection bar"
wheel_down
e2e_keys Enter
e2e_wait_lines "$WORK/two" 1 || e2e_fatal "the second program line never ran"
e2e_expect "$(cat "$WORK/two")" "0 0" "while a child runs"
expect_modes "1 1" "back from the child"
first_row "First" "back from the child: the page"

e2e_chars x
reader_expect_cols 25 1 10 " Select pr" "the selection bar again"
click 5 2
e2e_wait_lines "$WORK/one" 1 || e2e_fatal "a click on the first program line never ran it"
e2e_expect "$(cat "$WORK/one")" "0 0" "while the clicked child runs"
expect_modes "1 1" "back from the clicked child"

e2e_chars q
reader_expect_exit 0 "q with the mouse"
expect_modes "0 0" "after q"
e2e_expect_true "the terminal restored after q" e2e_terminal_sane

READER_ENV="TOME_MOUSE=1" reader_start 25 mouse
e2e_wait_text "Mouse Manual"
expect_modes "1 1" "with TOME_MOUSE=1"
wheel_down
first_row "Line 4" "TOME_MOUSE=1: the wheel"
kill -TERM "$(reader_pid)"
reader_expect_exit 255 "SIGTERM with the mouse"
expect_modes "0 0" "after SIGTERM"

# Ctrl-Z: off while stopped, on again after fg (a shell with job control,
# as a stop only stops a program that has one).
e2e_start 25 "cd '$WORK/run' && bash -c \"set -m; env TERM=screen-256color '$WORK/mouse' --mouse; \
echo 'the reader stopped'; read -r line; fg\""
e2e_wait_text "Mouse Manual"
expect_modes "1 1" "before Ctrl-Z"
e2e_keys C-z
e2e_wait_text "the reader stopped"
expect_modes "0 0" "stopped"
e2e_keys Enter
e2e_wait_text "Mouse Manual"
expect_modes "1 1" "brought back"
wheel_down
first_row "Line 4" "brought back: the wheel"
e2e_chars q
reader_expect_exit 0 "q after being brought back"

E2E_COLS=70 reader_start 20 mouse --mouse
e2e_wait_text "Please make the window at least 80 x 24"
e2e_chars q
reader_expect_exit 0 "q at the too-small notice"
expect_modes "0 0" "after q at the too-small notice"

e2e_finish
