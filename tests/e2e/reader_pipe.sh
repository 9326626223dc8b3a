#!/usr/bin/env bash
# The reader with its output a pipe: the text as the screen shows it, in
# UTF-8 with no control byte but the line feeds (a bullet is U+2022, an
# arrow never an escape), and a table whose bold header row keeps its
# borders in line with the rows below.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

cat > "$WORK/pipe.md" <<'MD'
# Pipe

Some **bold** words, ↑ and ↓, §3 and ←[31m not red.

- first item

| Key | What it does |
|-----|-------------:|
| `F` | find a *word* |
| Esc | leave |
MD
"$BUILD/tome-build" "$WORK/pipe.md" -o "$WORK/pipe" >"$WORK/build.out" 2>&1 ||
  e2e_fatal "tome-build pipe.md failed: $(cat "$WORK/build.out")"

"$WORK/pipe" </dev/null | cat >"$WORK/out.txt"
e2e_expect "${PIPESTATUS[0]}" 0 "the reader's exit status"

# hex_of TEXT: its bytes in hex, one blank before each.
hex_of() { printf '%s' "$1" | od -An -tx1 -v | tr -d '\n' | tr -s ' '; }
line_with() { grep -F "$1" "$WORK/out.txt"; }

e2e_expect "$(hex_of "$(line_with "first item")")" \
  "$(hex_of "    ")$(hex_of $'\xe2\x80\xa2')$(hex_of " first item")" "a bullet is U+2022"
e2e_expect "$(line_with "not red")" "  Some <bold> words, ↑ and ↓, §3 and ←[31m not red." \
  "arrows and the section sign as their characters, emphasis as angle brackets"
e2e_expect "$(LC_ALL=C tr -d '\n\040-\176\200-\377' <"$WORK/out.txt" | od -An -c)" "" \
  "no control byte but the line feeds"

table=$(grep -F -e '│' -e '┌' -e '╞' -e '└' "$WORK/out.txt")
e2e_expect "$(printf '%s\n' "$table" | sed -n 2,3p)" \
  "$(printf '  │ Key │ What it does │\n  ╞═════╪══════════════╡')" "the header row without markers"
e2e_expect "$(printf '%s\n' "$table" | LC_ALL=C sed 's/[\x80-\xbf]//g' |
  awk '{ print length($0) }' | sort -u)" 24 "every table line as wide as the others"

e2e_finish
