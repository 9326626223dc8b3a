#!/usr/bin/env bash
# tome-build --view: a source piped in is read at once in a reader that takes
# its keys from the terminal (and gives it to a program it runs), whose exit
# status is the pane's, and which leaves no file; as man's pager it shows a
# man page with its section menu.
# Warnings stay off the terminal; without a terminal to read keys from it
# says so and leaves the terminal as it was.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

view_source() {
  echo "@title Piped Manual"
  numbered 100
}
view_source >"$WORK/view.txt"

# view_start COMMAND: COMMAND in $WORK/run, the shell's line shown first.
view_start() {
  e2e_start 25 "echo '$BEFORE_READER'; cd '$WORK/run' && env TERM=screen-256color $1"
}

# The reader is tome-build's process: its pid goes to $WORK/pid.
piped_view() {
  rm -f "$WORK/pid"
  view_start "cat '$WORK/view.txt' | sh -c 'echo \$\$ > \"$WORK/pid\"; exec \"$BUILD/tome-build\" --view -'"
}

piped_view
e2e_wait_text "Piped Manual"
expect_page 25 1 100 "piped"
e2e_keys NPage
expect_page 25 23 100 "piped: PgDn read from the terminal"
e2e_chars q
reader_expect_exit 0 "piped: Q"
e2e_expect_true "piped, Q: the terminal given back sane" e2e_terminal_sane
# SIGTERM ends the reader as Ctrl-Break does, with 255.
piped_view
e2e_wait_text "Piped Manual"
kill -TERM "$(reader_pid)"
reader_expect_exit 255 "piped: SIGTERM"
e2e_expect_true "piped, SIGTERM: the terminal given back sane" e2e_terminal_sane
e2e_expect "$(ls -A "$WORK/run")" "" "no file written where it ran"

# A program run from the page gets the terminal as its input, not the pipe.
program asks '[ -t 0 ] && echo "input: a terminal" || echo "input: not a terminal"'
printf '@title Child\n[X Asks:asks]Run asks\n' >"$WORK/child.txt"
view_start "PATH='$WORK/bin':\$PATH sh -c \"cat '$WORK/child.txt' | '$BUILD/tome-build' --view -\""
e2e_wait_text "Run asks"
e2e_chars x # the page's only program runs at once
e2e_wait_text "Press any key"
e2e_expect_true "a child's input is the terminal" e2e_shows "input: a terminal"
e2e_chars q
e2e_wait_text "Run asks"
e2e_chars q
reader_expect_exit 0 "after the child"

# As man's pager, with the page formatted by man on standard input.
for sgr in "" GROFF_SGR=1; do
  view_start "$sgr MANPAGER='$BUILD/tome-build --view --man -' man -l '$FIXTURES/tiny.1'"
  e2e_wait_text "Select with arrow keys"
  reader_expect_row 12 "$(tiny_entry "NAME")" "man ${sgr:-overstruck}: the menu"
  reader_expect_row 13 "$(tiny_entry "SYNOPSIS")" "man ${sgr:-overstruck}: the menu"
  reader_expect_row 14 "$(tiny_entry "DESCRIPTION")" "man ${sgr:-overstruck}: the menu"
  reader_expect_row 15 "$(tiny_entry "SEE ALSO")" "man ${sgr:-overstruck}: the menu"
  e2e_keys Down Enter
  reader_expect_row 1 "$(title_bar "TINY(1)" "SYNOPSIS")" "man ${sgr:-overstruck}: the title"
  reader_expect_row 3 "$(padded "       tiny [FILE]...")" "man ${sgr:-overstruck}: the synopsis"
  e2e_chars q
  reader_expect_exit 0 "man ${sgr:-overstruck}: Q"
done

# A warning would be written over the screen: with standard error the
# terminal it is left out, elsewhere it is told.
printf '# Warned\n\nText \xe2\x89\xa0.\n' >"$WORK/warned.md"
view_start "'$BUILD/tome-build' --view '$WORK/warned.md'"
e2e_wait_text "Text ?."
e2e_chars q
reader_expect_exit 0 "warned"
e2e_expect_true "no warning on the terminal" eval '! e2e_shows "warning"'
view_start "'$BUILD/tome-build' --view '$WORK/warned.md' 2>'$WORK/warnings'"
e2e_wait_text "Text ?."
e2e_chars q
reader_expect_exit 0 "warned, standard error a file"
e2e_expect "$(cat "$WORK/warnings")" "$WORK/warned.md:3: warning: no code page 437 form, shown as '?': U+2260" \
  "the warning in the file"

# No controlling terminal (a session of its own): nothing to read keys from.
view_start "cat '$WORK/view.txt' | setsid -w '$BUILD/tome-build' --view -"
reader_expect_exit 1 "no terminal"
e2e_expect_true "no terminal: the message" e2e_shows "No terminal to read keys from: the input is not one and there is no /dev/tty."
e2e_expect_true "no terminal: the terminal as it was" e2e_terminal_sane

e2e_finish
