#!/usr/bin/env bash
# The ways out of the reader: "Q" at once, the quit question of a manual
# without a menu (Esc; N and Esc keep reading, Enter and Y leave), SIGTERM,
# which ends it as Ctrl-Break does, and the two ways out of a window too
# small for it. Each gives the terminal back sane.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

QUESTION="  Quit? (Y/N) Y  "

# expect_given_back WHAT STATUS: the reader ended with STATUS and the pane is
# the shell's again: normal screen, cooked and echoing, cursor shown.
expect_given_back() {
  reader_expect_exit "$2" "$1"
  e2e_expect_true "$1: the normal screen is back" e2e_shows "$BEFORE_READER"
  e2e_expect_true "$1: the reader's screen is gone" eval '! e2e_shows "Plain Manual"'
  e2e_expect_true "$1: modes, screen and cursor restored" e2e_terminal_sane
}

plain_source | reader_build plain -

reader_start 25 plain
e2e_wait_text "Plain Manual"
bar=$(instruction_bar 23 100 "<P>rint, <T>o file,")
reader_expect_row 25 "$bar" "the bar before the question"
e2e_keys Escape
reader_expect_row 25 "$QUESTION${bar:17}" "Esc: the question over the left end of the bar"
reader_expect_look 25 1 17 07 "Esc: the question in light grey on black"
reader_expect_pane '#{cursor_flag} #{cursor_x} #{cursor_y}' "1 14 24" \
  "Esc: the cursor shown on the default answer"
# Keys other than Enter, Esc, N and Y are ignored.
e2e_chars x
e2e_keys Down F1
e2e_chars q
e2e_chars n
reader_expect_row 25 "$bar" "N: the bar restored"
reader_expect_pane '#{cursor_flag}' 0 "N: the cursor hidden again"
expect_page 25 1 100 "N: the page as it was"
e2e_keys Escape
reader_expect_row 25 "$QUESTION${bar:17}" "Esc again"
e2e_keys Escape
reader_expect_row 25 "$bar" "Esc at the question: the bar restored"
e2e_keys Down
expect_page 25 2 100 "reading on after the question"
e2e_keys Escape
reader_expect_row 25 "$QUESTION${bar:17}" "Esc a third time"
e2e_keys Enter
expect_given_back "Enter at the question" 0

for answer in y Y; do
  reader_start 25 plain
  e2e_wait_text "Plain Manual"
  e2e_keys Escape
  reader_expect_row 25 "$QUESTION${bar:17}" "Esc before $answer"
  e2e_chars "$answer"
  expect_given_back "$answer at the question" 0
done

for key in q Q; do
  reader_start 25 plain
  e2e_wait_text "Plain Manual"
  e2e_keys NPage
  expect_page 25 23 100 "before $key"
  e2e_chars "$key"
  expect_given_back "$key" 0
done

# SIGTERM, at a question with the cursor shown.
reader_start 25 plain
e2e_wait_text "Plain Manual"
e2e_keys Escape
reader_expect_row 25 "$QUESTION${bar:17}" "Esc before SIGTERM"
kill -TERM "$(reader_pid)"
expect_given_back "SIGTERM" 255
e2e_expect_true "SIGTERM: ^C is written" e2e_shows "^C"

# A window smaller than 80 x 24 shows only the notice, and keys do nothing
# there but Q, which leaves as Q does, and Ctrl-C, which breaks.
NOTICE="Please make the window at least 80 x 24"
for way in "q 0" "Q 0" "C-c 255"; do
  read -r key status <<<"$way"
  E2E_COLS=70 reader_start 20 plain
  e2e_wait_text "$NOTICE"
  e2e_keys Escape Down
  e2e_chars x
  e2e_keys "$key"
  expect_given_back "$key at the notice" "$status"
done
e2e_expect_true "Ctrl-C at the notice: ^C is written" e2e_shows "^C"

e2e_finish
