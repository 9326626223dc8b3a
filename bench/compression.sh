#!/usr/bin/env bash
# Compression of tome-build on real manuals: renders man pages of this
# machine, writes each as a manual source and compares the coded size with
# gzip -9 and xz -9e of the same text, with the time tome-build takes.
# Usage: bash bench/compression.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tool="$build/tome-build"
for prog in tome-build tome-runtime; do
  [ -x "$build/$prog" ] || { echo "no $prog in $build" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pages of many sizes; those this machine lacks are left out.
pages=(ls cp mv ln rm cat sort uniq cut tr head tail tee xargs find grep sed gawk tar
       gzip xz bzip2 diff patch make ssh rsync curl git man less date chmod ps kill
       bash cmake gdb wget perl tmux)

# A rendered page as source: "@" at the start of a line and every "{" are
# escaped as the format requires.
render() {
  MANWIDTH=78 man -E ascii "$1" 2>/dev/null | col -bx >"$work/$1.txt" || return 1
  [ -s "$work/$1.txt" ] || return 1
  sed -e 's/{/{{/g' -e 's/^@/@@/' "$work/$1.txt" >"$work/$1.src"
}

figure() { sed -n "s/^$1: //p" "$2"; }

# Seconds that tome-build takes to make the reader, or "-" when the page
# passes the format's limits (its figures still come from --check).
build_time() {
  local start end
  start=$(date +%s.%N)
  if "$tool" "$work/$1.src" -o "$work/$1.bin" 2>/dev/null; then
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
  else
    echo -
  fi
}

printf '%-8s %6s %8s %7s %7s %7s %8s\n' page lines text tome gzip xz build_s
count=0
for p in "${pages[@]}"; do
  man -w "$p" >/dev/null 2>&1 || continue
  render "$p" || continue
  "$tool" --check "$work/$p.src" >"$work/$p.check" 2>/dev/null || true
  seconds=$(build_time "$p")
  rm -f "$work/$p.bin"
  awk -v p="$p" -v l="$(figure lines "$work/$p.check")" -v t="$(figure text_bytes "$work/$p.check")" \
      -v c="$(figure coded_bytes "$work/$p.check")" -v r="$(wc -c <"$work/$p.txt")" \
      -v g="$(gzip -9 -c "$work/$p.txt" | wc -c)" -v x="$(xz -9e -c "$work/$p.txt" | wc -c)" \
      -v s="$seconds" 'BEGIN {
        printf "%-8s %6d %8d %7.3f %7.3f %7.3f %8s\n", p, l, t, c / t, g / r, x / r, s }' \
      | tee -a "$work/rows"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no man pages found" >&2; exit 1; }

median() {
  grep -v '^-$' | sort -n | awk '{ v[NR] = $1 }
    END { if (NR == 0) { print "-"; exit } m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.3f", m }'
}
column() { awk -v k="$1" '{ print $k }' "$work/rows" | median; }
echo "median of $count pages: tome $(column 4)  gzip $(column 5)  xz $(column 6)  build_s $(column 7)"
echo "(build_s: pages within the 65 535-byte limit only)"
