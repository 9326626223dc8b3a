#!/usr/bin/env bash
# Compression of tome-build on real manuals: renders man pages of this
# machine, writes each as a manual source and compares the coded size with
# gzip -9 and xz -9e of the same text. Usage: bash bench/compression.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tool="$build/tome-build"
[ -x "$tool" ] || { echo "no tome-build in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

printf '%-8s %6s %8s %7s %7s %7s %8s\n' page lines text tome gzip xz build_s
count=0
for p in "${pages[@]}"; do
  man -w "$p" >/dev/null 2>&1 || continue
  render "$p" || continue
  start=$(date +%s.%N)
  "$tool" --check "$work/$p.src" >"$work/$p.check" 2>/dev/null || true
  end=$(date +%s.%N)
  text=$(figure text_bytes "$work/$p.check")
  coded=$(figure coded_bytes "$work/$p.check")
  lines=$(figure lines "$work/$p.check")
  gz=$(gzip -9 -c "$work/$p.txt" | wc -c)
  xzs=$(xz -9e -c "$work/$p.txt" | wc -c)
  raw=$(wc -c <"$work/$p.txt")
  awk -v p="$p" -v l="$lines" -v t="$text" -v c="$coded" -v g="$gz" -v x="$xzs" -v r="$raw" \
      -v s="$start" -v e="$end" 'BEGIN {
        printf "%-8s %6d %8d %7.3f %7.3f %7.3f %8.2f\n", p, l, t, c / t, g / r, x / r, e - s }' \
      | tee -a "$work/rows"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no man pages found" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m }'; }
echo "median over $count pages: tome $(awk '{print $4}' "$work/rows" | median)" \
     "gzip $(awk '{print $5}' "$work/rows" | median)" \
     "xz $(awk '{print $6}' "$work/rows" | median)" \
     "build_s $(awk '{print $7}' "$work/rows" | median)"
