#!/usr/bin/env bash
# However the program ends (or is stopped), the terminal is given back sane:
# cooked mode, echo, the normal screen, the cursor shown. The signals that
# ask a program to stop end it as Ctrl-Break does ("^C", exit code 255); any
# other signal that ends a program, an exit() without Shutdown and an
# uncaught exception end it their own way.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# start_probe HOW [ENV...]: the probe, ending on Ctrl-] in the way HOW names; sets PID.
# With PROBE_JOB set a shell with job control runs it, as the foreground
# job: the terminal's Ctrl-C then reaches none of the shells. It is started
# in the foreground, not started in the background and brought to it: the
# shell keeps the terminal's modes as they are when it brings a job to the
# foreground and puts them back when the job ends, and a probe quick enough
# to have taken the terminal by then would leave it raw.
start_probe() {
  local probe="env TERM=xterm-256color ${*:2} '$BUILD/keyprobe' '$WORK/log' $1"
  # (The exit keeps bash from running the probe in its own place, without job control.)
  [ -z "${PROBE_JOB:-}" ] || probe="bash -c \"set -m; $probe; exit \\\$?\""
  rm -f "$WORK/log"
  e2e_start 25 "ulimit -c 0; echo 'the shell before the probe'; $probe"
  e2e_wait_lines "$WORK/log" 1 || e2e_fatal "the probe did not start:$(printf '\n')$(e2e_capture)"
  e2e_wait_text "tome key probe"
  PID=$(awk '{ print $2; exit }' "$WORK/log")
}

check_given_back() {
  local what=$1 status=$2
  e2e_wait e2e_shows "[exited" || e2e_fatal "$what: the probe did not end:$(printf '\n')$(e2e_capture)"
  e2e_expect "$(e2e_capture | grep -o '\[exited [0-9]*\]')" "[exited $status]" "$what: exit status"
  e2e_expect_true "$what: the normal screen is back" e2e_shows "the shell before the probe"
  e2e_expect_true "$what: modes, screen and cursor restored" e2e_terminal_sane
}

# Signal, then the exit status the shell sees: the stop requests end the
# probe as Ctrl-Break does; any other signal that ends a program still ends
# it, by that very signal (128 + its number), once the terminal is back.
SIGNALS=(TERM 255 HUP 255 INT 255 USR1 138 ALRM 142 PIPE 141 XCPU 152 PROF 155 RTMIN+1 163)
for ((i = 0; i < ${#SIGNALS[@]}; i += 2)); do
  signal=${SIGNALS[i]} status=${SIGNALS[i + 1]}
  start_probe return
  kill -s "$signal" "$PID"
  check_given_back "SIG$signal" "$status"
  [ "$status" != 255 ] || e2e_expect_true "SIG$signal: ^C is written" e2e_shows "^C"
done

# (A sanitizer build would report the signal itself and exit 1.)
start_probe return ASAN_OPTIONS=handle_segv=0
kill -SEGV "$PID"
check_given_back SIGSEGV 139

start_probe exit
e2e_keys C-]
check_given_back "exit()" 3

# Without an alternate screen there is no screen of the shell's to go back
# to: however the probe ends, its last screen is cleared, and the shell goes
# on at the top. The way it ends, then the shell's first two rows.
ENDS=(Shutdown "[exited 0]" SIGUSR1 "User defined signal 1 [exited 138]")
for term in linux vt100; do
  for ((i = 0; i < ${#ENDS[@]}; i += 2)); do
    end=${ENDS[i]}
    start_probe return TERM=$term
    if [ "$end" = Shutdown ]; then e2e_keys C-]; else kill -s "${end#SIG}" "$PID"; fi
    e2e_wait e2e_shows "[exited" || e2e_fatal "TERM=$term, $end: the probe did not end"
    e2e_expect "$(e2e_capture | sed -n 1,2p | tr '\n' ' ' | sed 's/ *$//')" "${ENDS[i + 1]}" \
      "TERM=$term, $end: the shell goes on at the top"
    e2e_expect_true "TERM=$term, $end: the probe's screen is gone" eval '! e2e_shows "key probe"'
    e2e_expect_true "TERM=$term, $end: modes and cursor restored" e2e_terminal_sane
  done
done

start_probe throw
e2e_keys C-]
check_given_back "uncaught exception" 134
e2e_expect_true "uncaught exception: its message stands on the normal screen" \
  e2e_shows "terminate called after throwing"

screen_is() { [ "$(e2e_capture)" = "$1" ]; }

# Stopped, by Ctrl-Z (a key in raw mode) or by SIGTSTP from outside, the
# probe gives the terminal back to the shell; brought back (fg), it takes it
# again and repaints the same screen, keys raw. A shell with job control
# runs it in the foreground (see start_probe), as a stop only stops a
# process that has one.
for stop in C-z SIGTSTP; do
  rm -f "$WORK/log" "$WORK/stopped.stty"
  e2e_start 25 "echo 'the shell before the probe'; bash -c \"set -m; env TERM=xterm-256color \
'$BUILD/keyprobe' '$WORK/log'; stty -a > '$WORK/stopped.stty'; echo 'the probe stopped'; \
read -r line; fg\""
  e2e_wait_lines "$WORK/log" 1 || e2e_fatal "the probe did not start:$(printf '\n')$(e2e_capture)"
  e2e_wait_text "tome key probe"
  e2e_keys Up
  e2e_wait_lines "$WORK/log" 2 || e2e_fatal "$stop: the probe took no key"
  e2e_wait_text "X48"
  before=$(e2e_capture)
  if [ "$stop" = C-z ]; then e2e_keys C-z; else kill -TSTP "$(awk '{ print $2; exit }' "$WORK/log")"; fi
  e2e_wait_text "the probe stopped"
  e2e_expect "$(e2e_pane '#{alternate_on} #{cursor_flag}')" "0 1" "$stop: normal screen, cursor shown"
  e2e_expect_true "$stop: cooked while stopped" e2e_modes_cooked "$WORK/stopped.stty"
  e2e_expect_true "$stop: its screen is gone" eval '! e2e_shows "tome key probe"'
  e2e_keys Enter
  e2e_wait_text "tome key probe"
  e2e_expect "$(e2e_pane '#{alternate_on}')" 1 "$stop, brought back: the probe's screen again"
  e2e_wait screen_is "$before" ||
    e2e_expect "$(e2e_capture)" "$before" "$stop, brought back: the same screen"
  e2e_keys C-c C-]
  check_given_back "$stop: stopped and brought back" 0
  e2e_expect "$(tail -n +2 "$WORK/log" | tr '\n' ' ')" "X48 A3 A29 " \
    "$stop, brought back: keys raw again, Ctrl-Z not among them"
done

# Without job control there is no shell to come back to: the stop is
# dropped, and the probe reads on with the terminal its own.
start_probe return
e2e_keys C-z Up
e2e_wait_lines "$WORK/log" 2 || e2e_fatal "C-z without job control: the probe took no key after it"
e2e_expect "$(tail -n 1 "$WORK/log")" X48 "C-z without job control: keys raw still"
e2e_expect "$(e2e_pane '#{alternate_on}')" 1 "C-z without job control: the probe's screen still"
e2e_keys C-]
check_given_back "C-z without job control" 0

# Stopped where it cannot give the terminal back (SIGSTOP) and written over
# meanwhile, the probe repaints its screen as it continues.
start_probe return
before=$(e2e_capture)
kill -STOP "$PID"
printf 'written over while stopped\r\n' >"$(e2e_pane '#{pane_tty}')"
e2e_wait_text "written over while stopped"
kill -CONT "$PID"
e2e_wait screen_is "$before" || e2e_expect "$(e2e_capture)" "$before" "SIGCONT: the screen repainted"
e2e_keys C-]
check_given_back "SIGSTOP and SIGCONT" 0

# A child program gets the terminal cooked and on the normal screen; the
# probe gets it back raw, repainted. Ctrl-C and Ctrl-\ typed to the child
# end the child alone, not the probe. The key that ends the child each time:
for end in Enter C-c 'C-\'; do
  PROBE_JOB=1 start_probe return \
    "KEYPROBE_CHILD='stty -a > $WORK/child.stty; echo the child runs; read -r line'"
  e2e_keys C-x
  e2e_wait_text "the child runs"
  e2e_expect_true "child, $end: the normal screen while it runs" e2e_shows "the shell before the probe"
  e2e_keys "$end"
  e2e_wait_text "tome key probe"
  e2e_expect_true "child, $end: cooked and echoing" e2e_modes_cooked "$WORK/child.stty"
  e2e_keys Up C-c C-]
  check_given_back "child, $end" 0
  e2e_expect "$(tail -n 4 "$WORK/log" | tr '\n' ' ')" "A24 X48 A3 A29 " "child, $end: keys raw again"
done

# SIGTERM while a child runs: the child is asked to stop too, and the probe
# ends as on any stop request, not only once the child chose to end.
PROBE_JOB=1 start_probe return "KEYPROBE_CHILD='echo the child runs; read -r line'"
e2e_keys C-x
e2e_wait_text "the child runs"
kill -TERM "$PID"
check_given_back "SIGTERM while a child runs" 255

# A terminal that hangs up without a SIGHUP (the probe in a session of its
# own, its window closed) ends the probe as a hang-up does, rather than
# leaving it to read nothing for ever.
rm -f "$WORK/log" "$WORK/status"
cat >"$WORK/alone.sh" <<EOF
env TERM=xterm-256color '$BUILD/keyprobe' '$WORK/log'
echo \$? > '$WORK/status'
EOF
e2e_start 25 "setsid -w sh '$WORK/alone.sh'"
e2e_wait_lines "$WORK/log" 1 || e2e_fatal "the probe did not start:$(printf '\n')$(e2e_capture)"
e2e_wait_text "tome key probe"
PID=$(awk '{ print $2; exit }' "$WORK/log")
e2e_tmux kill-session -t "$E2E_SESSION"
if ! e2e_wait test -s "$WORK/status"; then
  kill -KILL "$PID"
  e2e_fatal "hung up without SIGHUP: the probe went on"
fi
e2e_expect "$(cat "$WORK/status")" 255 "hung up without SIGHUP: the exit status"

# No terminal to take: a message and no screen at all.
status=0
message=$("$BUILD/keyprobe" "$WORK/log" </dev/null 2>&1 >/dev/null) || status=$?
e2e_expect "$status:$message" \
  "2:This reader needs a terminal: its input and output must not be redirected." "no terminal"
# A terminal refused: the message, and the terminal in the modes it had.
REFUSALS=(
  no-such-terminal 'Unknown terminal type "no-such-terminal"'
  dumb 'The terminal type "dumb" cannot move the cursor.'
)
for ((i = 0; i < ${#REFUSALS[@]}; i += 2)); do
  term=${REFUSALS[i]}
  # (terminfo's library may keep a little memory when a load fails; a sanitizer build would say so.)
  e2e_start 25 "env TERM=$term ASAN_OPTIONS=detect_leaks=0 '$BUILD/keyprobe' '$WORK/log'"
  e2e_wait_text "[exited 2]"
  e2e_expect_true "TERM=$term: the message" e2e_shows "${REFUSALS[i + 1]}"
  e2e_expect_true "TERM=$term: modes, screen and cursor as they were" e2e_terminal_sane
done

e2e_finish
