#!/usr/bin/env bash
# Program lines run by X, each a small script of this test's own: the child
# gets the terminal cooked on the normal screen under "Executing NAME", its
# arguments split at blanks with quotes grouping and nothing else special,
# the reader's directory; "Press any key to return to text viewer" waits
# over its screen (not with -P), and the reader comes back as it was, at
# the size the child left. What cannot run is told in words. Ctrl-C ends
# the child alone; SIGTERM ends both, the terminal given back sane. A
# child that keeps the terminal's foreground does not take it from the
# reader, and after quitting the shell goes on below the child's screen.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

BIN="$WORK/bin"
mkdir -p "$BIN/tool" "$WORK/run/folder"
mkdir -m 700 "$WORK/xdg"
export PATH="$BIN:$PATH" XDG_RUNTIME_DIR="$WORK/xdg" # the swap folder, ours alone

program args "printf '<%s>' \"\$@\" > '$WORK/args'; echo 'the arguments are written'"
program where "pwd > '$WORK/cwd'; stty -a > '$WORK/child.stty'; echo 'the child says where it is'"
program hello "echo 'hello from the child'"
program sleeper "echo \$\$ > '$WORK/sleeper.pid'; echo 'the child sleeps'; exec sleep 30"
program resize "tmux -L '$E2E_SOCKET' resize-window -t \"\$(tmux -L '$E2E_SOCKET' list-sessions \
-F '#{session_name}' | tail -n 1)\" -x 80 -y 30; echo 'the child resized the window'"
printf '#!/bin/sh\n' >"$BIN/plain" # not executable

# One program line on each of the first lines; X then Down k times picks line k + 1.
LINES_=(
  '[X Args:args one "two  words" $HOME * x"y z"]Arguments'
  '[X Where:where]Where the child runs'
  '[X -P Hello:hello]Hello, no pause'
  '[X:nosuch]Not on PATH'
  '[X:plain]Not executable'
  '[X:tool]A folder on PATH'
  '[X:./folder]A folder as written'
  '[X:resize]Resizes the window'
  '[X -S Sleeper:sleeper]Sleeps'
)
{
  echo "@title Run Manual"
  printf '%s\n' "${LINES_[@]}"
  numbered 40 10
} | reader_build runs -

COUNT=49
PROMPT="Press any key to return to text viewer"


# The text rows show the program lines' labels, then Line 10 on.
page_is_first() {
  local want="" k
  for ((k = 0; k < ${#LINES_[@]}; k++)); do want+=$(padded "${LINES_[k]#*]}")$'\n'; done
  for ((k = 10; k <= 23; k++)); do want+=$(padded "Line $k")$'\n'; done
  [ "$(page_text 25)" = "${want%$'\n'}" ]
}

# The reader as the foreground job of a shell with job control, so that a
# Ctrl-C typed to the child reaches no shell either; its pid in $WORK/pid.
cat >"$WORK/start.sh" <<EOS
echo \$\$ > '$WORK/pid'
exec env TERM=screen-256color ${READER_ENV:-} '$WORK/runs'
EOS
start_runs() {
  rm -f "$WORK/pid"
  e2e_start 25 "echo '$BEFORE_READER'; cd '$WORK/run' && bash -c \"set -m; sh '$WORK/start.sh' & fg\""
  e2e_wait page_is_first || e2e_fatal "the first page never showed:$(printf '\n')$(e2e_capture)"
  BEFORE=$(screen_state)
}

# ---- A child that runs, and the way back ----
start_runs
run_line 1
e2e_wait_text "the child says where it is"
reader_expect_row 1 "$(padded "Executing where")" "the name on top of a cleared screen"
reader_expect_row 2 "$(padded "the child says where it is")" "the child's output below it"
reader_expect_cols 25 22 59 "$PROMPT" "the prompt centred on the last row"
reader_expect_look 25 22 59 0E "the prompt in yellow on black"
reader_expect_pane '#{alternate_on}' 0 "the child's screen is the normal one"
e2e_expect "$(cat "$WORK/cwd")" "$WORK/run" "the child runs in the reader's folder"
e2e_expect_true "the child got the terminal cooked" e2e_modes_cooked "$WORK/child.stty"
e2e_keys Down # any key, not a command
reader_expect_screen "$BEFORE" "after a key: the reader as it was"
e2e_expect "$(readlink "/proc/$(reader_pid)/cwd")" "$WORK/run" "the reader's folder unchanged"

run_line 0
e2e_wait_text "the arguments are written"
e2e_expect "$(cat "$WORK/args")" '<one><two  words><$HOME><*><xy z>' "the arguments as received"
e2e_keys Space
reader_expect_screen "$BEFORE" "after the arguments"

# -P: back at once, without the prompt.
run_line 2
reader_expect_screen "$BEFORE" "-P: the reader at once"

# ---- What cannot run ----
FAILURES=(
  3 "nosuch not found.  Press any key."
  4 "plain not found.  Press any key."
  5 "tool not found.  Press any key."
  6 "Cannot execute ./folder   Press any key."
)
for ((i = 0; i < ${#FAILURES[@]}; i += 2)); do
  said=${FAILURES[i + 1]}
  run_line "${FAILURES[i]}"
  col=$(((80 - ${#said}) / 2 + 1))
  reader_expect_cols 10 "$col" $((col + ${#said} - 1)) "$said" "line $((FAILURES[i] + 1)): the message"
  reader_expect_look 10 "$col" $((col + ${#said} - 1)) 0E "line $((FAILURES[i] + 1)): in yellow"
  reader_expect_pane '#{alternate_on}' 1 "line $((FAILURES[i] + 1)): on the reader's screen"
  e2e_keys Escape
  reader_expect_screen "$BEFORE" "line $((FAILURES[i] + 1)): the reader after a key"
done

# ---- A child that resizes the window ----
run_line 7
e2e_wait_text "the child resized the window"
reader_expect_cols 30 22 59 "$PROMPT" "resized: the prompt on the new last row"
e2e_keys Enter
reader_expect_row 30 "$(instruction_bar 28 $COUNT "<P>rint, <T>o file,")" "resized: the bar on row 30"
reader_expect_row 29 "$(padded "Line 28")" "resized: the page fills 28 rows"
e2e_resize 80 25
reader_expect_screen "$BEFORE" "back to 25 rows"

# ---- Ctrl-C ends the child alone; SIGTERM ends the reader too ----
run_line 8
e2e_wait_text "the child sleeps"
e2e_keys C-c
reader_expect_cols 25 22 59 "$PROMPT" "Ctrl-C: the child ended, the reader waits"
e2e_keys Enter
reader_expect_screen "$BEFORE" "Ctrl-C: the reader reads on"

run_line 8
e2e_wait_text "the child sleeps"
kill -TERM "$(reader_pid)"
reader_expect_exit 255 "SIGTERM while the child runs"
e2e_expect_true "SIGTERM: the terminal sane" e2e_terminal_sane
e2e_expect_true "SIGTERM: the child ended too" eval '! kill -0 "$(cat "$WORK/sleeper.pid")"'

# SIGTERM during the wait after the child: raw mode given back too.
start_runs
run_line 2
reader_expect_screen "$BEFORE" "-P before SIGTERM"
run_line 0
e2e_wait_text "$PROMPT"
kill -TERM "$(reader_pid)"
reader_expect_exit 255 "SIGTERM at the prompt"
e2e_expect_true "SIGTERM at the prompt: the terminal sane" e2e_terminal_sane

# ---- Quitting after a child; a child that keeps the terminal ----
# The reader started by a shell without job control; the child makes a
# process group of its own the terminal's foreground and dies in it.
program grab "set -m; echo 'the child takes the terminal'; kill -KILL \$\$"
{
  echo "@title Quit Manual"
  echo "[X Hello:hello]Hello"
  echo "[X Grab:grab]Takes the terminal"
  numbered 30
} | reader_build quits -
reader_start 25 quits
e2e_wait_text "Quit Manual"
BEFORE=$(screen_state)
run_line 1
e2e_wait_text "the child takes the terminal"
reader_expect_cols 25 22 59 "$PROMPT" "a child that kept the terminal: the prompt"
e2e_keys Enter
reader_expect_screen "$BEFORE" "a child that kept the terminal: the reader takes keys again"
run_line 0
e2e_wait_text "hello from the child"
reader_expect_cols 25 22 59 "$PROMPT" "the prompt before quitting"
e2e_keys Enter
reader_expect_screen "$BEFORE" "the reader back before quitting"
e2e_chars q
reader_expect_exit 0 "q after a child"
prompt_row=$(e2e_capture | grep -n "$PROMPT" | tail -n 1 | cut -d: -f1 || true)
exit_row=$(e2e_capture | grep -n '^\[exited 0\]' | cut -d: -f1 || true)
e2e_expect "${exit_row:-none}" "$((prompt_row + 1))" \
  "q after a child: the shell's next line starts below the prompt"

e2e_finish
