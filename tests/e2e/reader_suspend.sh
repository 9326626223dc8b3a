#!/usr/bin/env bash
# Ctrl-Z suspends the reader as it would any full-screen program: the shell
# gets the terminal back sane, and fg brings the same screen back (colours
# and cursor too), the reader reading on. A shell with job control runs it,
# as a stop only stops a program that has one; in the foreground from the
# start, as the shell puts back at the stop the modes it found when it
# brought the job there, and a reader brought from the background may have
# taken the terminal by then.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

plain_source | reader_build plain -

e2e_start 25 "echo '$BEFORE_READER'; cd '$WORK/run' && bash -c \"set -m; \
env TERM=screen-256color '$WORK/plain'; stty -a > '$WORK/stopped.stty'; \
echo 'the reader stopped'; read -r line; fg\""
e2e_wait_text "Plain Manual"
e2e_keys NPage
expect_page 25 23 100 "before Ctrl-Z"
before=$(screen_state)

e2e_keys C-z
e2e_wait_text "the reader stopped"
e2e_expect_true "stopped: the shell's screen again" e2e_shows "$BEFORE_READER"
e2e_expect_true "stopped: the reader's screen is gone" eval '! e2e_shows "Plain Manual"'
e2e_expect "$(e2e_pane '#{alternate_on} #{cursor_flag}')" "0 1" "stopped: normal screen, cursor shown"
e2e_expect_true "stopped: cooked and echoing" e2e_modes_cooked "$WORK/stopped.stty"

e2e_keys Enter
reader_expect_screen "$before" "brought back: the same screen"
e2e_keys Down
expect_page 25 24 100 "brought back: reading on"
e2e_chars q
reader_expect_exit 0 "q after being brought back"
e2e_expect_true "the terminal restored" e2e_terminal_sane

e2e_finish
