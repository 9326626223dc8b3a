#!/usr/bin/env bash
# T in the real reader: a new file and an appended one compared byte for
# byte with the format (two empty lines, the margin, < and > for emphasis,
# CR LF, box lines and the pictures below 20h in UTF-8), "File write error"
# on /dev/full, "Cannot create " for a folder that is not there; names
# relative to the reader's folder.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

{
  echo "@title Saved"
  echo "@margin 2"
  echo "Plain text"
  echo "{b}Bold{/b} and {i}italic{/i}"
  echo "{x07} item, {x15}2 and {x1B}[31m"
  echo "-C-Only on the screen"
  echo "{xC9}{xCD}{xBB} caf{x82}{pb}e"
  echo "{ff}"
  echo "Last line"
} | reader_build saved -
EXPECTED=$'\r\n\r\n  Plain text\r\n  <Bold> and <italic>\r\n  • item, §2 and ←[31m\r\n  ╔═╗ caf\xc3\xa9e\r\n   \r\n  Last line\r\n'

# to_file NAME KEYS...: T, the whole manuscript, NAME, Enter, then KEYS.
to_file() {
  local name=$1
  shift
  e2e_chars T
  e2e_chars W
  e2e_chars "$name"
  e2e_keys Enter "$@"
}

# bar_starts TEXT WHAT: the bar begins with TEXT.
bar_starts() { reader_expect_cols 25 1 "${#1}" "$1" "$2"; }

# file_is PATH BYTES: the file holds exactly BYTES.
file_is() { [ -f "$1" ] && [ "$(od -An -c "$1")" = "$(printf '%s' "$2" | od -An -c)" ]; }

reader_start 25 saved
e2e_wait_text "Plain text"
bar=$(row_text 25)

to_file new.txt
e2e_wait file_is "$WORK/run/new.txt" "$EXPECTED" || true
e2e_expect "$(od -An -c "$WORK/run/new.txt" 2>&1)" "$(printf '%s' "$EXPECTED" | od -An -c)" \
  "a new file"
reader_expect_row 25 "$bar" "the bar after writing"

printf 'old text\r\n\x1a' > "$WORK/run/old.txt"
to_file old.txt
bar_starts " File already exists, <A>ppend or <O>verwrite ? (or Esc) A " \
  "the question on a file that exists"
e2e_keys Enter
e2e_wait file_is "$WORK/run/old.txt" $'old text\r\n'"$EXPECTED" || true
e2e_expect "$(od -An -c "$WORK/run/old.txt")" "$(printf 'old text\r\n%s' "$EXPECTED" | od -An -c)" \
  "appended where the end-of-file byte stood"

to_file /dev/full o
bar_starts "  File write error.  Press any key.  " "a full device"
e2e_keys Space
reader_expect_row 25 "$bar" "the bar after the message"

to_file missing/out.txt
bar_starts "  Cannot create missing/out.txt.  Press any key.  " "a missing folder"
e2e_keys Space
reader_expect_row 25 "$bar" "the bar after the message"
e2e_expect "$(ls "$WORK/run")" "$(printf 'new.txt\nold.txt')" "no other file was made"

# A byte the terminal's character set cannot decode is dropped alone: the
# keys that come in the same read after it still reach the field.
for case in "LC_ALL=C.UTF-8|ab"$'\xff'"cd1.txt|abcd1.txt" \
  "LANG= LC_ALL= LC_CTYPE=|ab"$'\xc3\xa9'"cd2.txt|abcd2.txt"; do
  IFS='|' read -r env typed made <<<"$case"
  READER_ENV=$env reader_start 25 saved
  e2e_wait_text "Plain text"
  to_file "$typed"
  e2e_wait test -f "$WORK/run/$made" || true
  e2e_expect "$(cd "$WORK/run" && ls ab*)" "$made" "[$env] the keys after an undecodable byte"
  rm -f "$WORK/run/"ab*
done

e2e_finish
