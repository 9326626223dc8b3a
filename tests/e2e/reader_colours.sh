#!/usr/bin/env bash
# Colours as the terminal shows them: the document's scheme, a scheme named on
# the command line, Alt-C stepping on from the document's number, the emphasis
# colours, a painted line that keeps its own, the prompt colour of messages,
# the marked block; and the refused argument, which leaves the screen alone.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

# scheme: normal, bold, italic, underline and bar attributes.
declare -A SCHEMES=(
  [0]="07 0E 0A 0F 70" [1]="17 1F 1A 1C 1E" [2]="07 0C 0E 0A 40" [3]="07 0E 0F 03 80"
  [4]="07 0F 0E 03 1E" [7]="0E 0F 0A 0B 1F" [17]="8F 8E 8A 8B 70" [18]="F0 F1 F4 F2 70"
)

# expect_scheme N WHAT: the bars and the page of fixtures/colours.txt in scheme N.
expect_scheme() {
  local normal bold italic underline bar what="$2, scheme $1"
  read -r normal bold italic underline bar <<<"${SCHEMES[$1]}"
  # The rows: title bar, instruction bar, painted line and what follows it,
  # margin, bold, normal, italic, underline, the rest, a row after the text.
  reader_expect_looks "$what" 1 1 80 "$bar" 25 1 80 "$bar" \
    2 1 4 4E 2 5 13 1F 2 14 80 "$normal" \
    3 1 2 "$normal" 3 3 6 "$bold" 3 7 7 "$normal" 3 8 13 "$italic" 3 15 19 "$underline" \
    3 20 80 "$normal" 24 1 80 "$normal"
}

reader_build colours
reader_start 25 colours
e2e_wait_text "Plain text"
reader_expect_row 2 "$(padded "Warm and cool")" "painted line from column 1"
reader_expect_row 3 "$(padded "  Bold Italic Under plain")" "text after the margin"
expect_scheme 0 "the document's scheme"
e2e_keys M-c
expect_scheme 1 "Alt-C"
e2e_keys M-c
expect_scheme 2 "Alt-C twice"
# The block follows the last line on the screen, here the last line.
e2e_chars B
reader_expect_look 4 1 80 70 "marked block"
reader_expect_look 3 3 6 0C "a line outside the block"
e2e_chars b
reader_expect_look 4 1 80 07 "block removed"

reader_start 25 colours 7
e2e_wait_text "Plain text"
expect_scheme 7 "argument 7"
e2e_keys M-c
expect_scheme 1 "argument 7, then Alt-C from the document's number"

# On the prompt colour: scheme 4 (and 7) ask in bright white on black, the
# others in bright white on blue. The message is that of a HELP.DOC gone
# since start-up.
MESSAGE="  Cannot find HELP.DOC.  Press any key.  "
{
  echo "@scheme 3"
  cat "$FIXTURES/colours.txt"
} | reader_build scheme3 -
: > "$WORK/run/HELP.DOC"
reader_start 25 scheme3
e2e_wait_text "Plain text"
rm "$WORK/run/HELP.DOC"
expect_scheme 3 "document scheme 3"
e2e_chars H
reader_expect_cols 25 1 41 "$MESSAGE" "scheme 3: the message"
reader_expect_look 25 1 41 1F "scheme 3: the message"
reader_expect_look 25 42 80 80 "scheme 3: the bar beside the message"
e2e_keys Enter M-c
expect_scheme 4 "scheme 3, then Alt-C"
e2e_chars H
reader_expect_cols 25 1 41 "$MESSAGE" "scheme 4: the message"
reader_expect_look 25 1 41 0F "scheme 4: the message"
e2e_keys Enter
reader_expect_look 25 1 41 1E "scheme 4: the bar back after the key"

# Only the first six characters of the argument count: 0000007 is 0.
reader_start 25 scheme3 0000007
e2e_wait_text "Plain text"
expect_scheme 0 "argument 0000007"

# Alt-C wraps from 18 to 0; bright backgrounds show as bright.
{
  echo "@scheme 17"
  cat "$FIXTURES/colours.txt"
} | reader_build scheme17 -
reader_start 25 scheme17
e2e_wait_text "Plain text"
expect_scheme 17 "document scheme 17"
e2e_keys M-c
expect_scheme 18 "scheme 17, then Alt-C"
e2e_keys M-c
expect_scheme 0 "scheme 18, then Alt-C"

# A refused argument: the message on standard error, the screen as it was,
# exit code 2.
e2e_start 25 "echo '$BEFORE_READER'; env TERM=screen-256color '$WORK/colours' 19"
e2e_wait_text "[exited"
e2e_expect "$(e2e_capture | sed -n 1,4p)" \
  "$BEFORE_READER"$'\n\n'"Valid colours 0..18"$'\n'"[exited 2]" "argument 19: the message"
e2e_expect_true "argument 19: the terminal untouched" e2e_terminal_sane
for argument in 19 -1 256 seven 7x --bogus; do
  got=$({ "$WORK/colours" "$argument" </dev/null 2>&1 >/dev/null || true; } | od -An -c | tr -s ' ')
  e2e_expect "$got" "$(printf '\nValid colours 0..18\n' | od -An -c | tr -s ' ')" \
    "argument $argument: the message"
  status=0
  "$WORK/colours" "$argument" </dev/null >/dev/null 2>&1 || status=$?
  e2e_expect "$status" 2 "argument $argument: exit code"
done

e2e_finish
