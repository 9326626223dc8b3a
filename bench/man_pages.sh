#!/usr/bin/env bash
# tome-build on the machine's 100 largest man pages (by compressed size
# under /usr/share/man; COUNT to change it): the time and peak memory of
# converting and building each (--man --check, all that -o does but the
# write), once from its roff, formatted by groff, and once formatted as man
# pipes it (--man - on standard input), which is tome-build alone; and
# that conversion alone, without the build (--man --source -). Times:
# the total and the median and slowest page; peak memory (max RSS): the
# median and largest page. With groff, the peak is that of the largest
# process of the conversion, groff's included. Pages past the format's
# limits are measured as well and counted apart.
# Usage: bash bench/man_pages.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/versus.sh"
build=$(cd "${1:-build}" && pwd)
count=${COUNT:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find /usr/share/man -type f -name '*.gz' -printf '%s %p\n' | sort -rn |
  awk -v n="$count" 'NR <= n { sub(/^[0-9]+ /, ""); print }' > "$work/pages"
[ -s "$work/pages" ] || { echo "no man pages under /usr/share/man"; exit 1; }

# measure NAME [--man ARGS...]: one line "ms=... maxrss_kb=... exit=..." per
# page into $work/NAME, standard input from the page's formatted text.
measure() {
  local name=$1 n=0 page
  shift
  : > "$work/$name"
  while IFS= read -r page; do
    n=$((n + 1))
    "$build/bench-maxrss" "$build/tome-build" "${@/PAGE/$page}" \
      < "$work/formatted.$n" 2>/dev/null >> "$work/$name"
  done < "$work/pages"
}

n=0
while IFS= read -r page; do
  n=$((n + 1))
  gzip -dc "$page" | groff -k -t -man -Tutf8 -P-c -rLL=78n -rcR=1 2>/dev/null > "$work/formatted.$n" || true
done < "$work/pages"

measure roff --man --check PAGE
measure formatted --man --check -
measure converted --man --source -

# column FILE NAME: the NAME=... figures of FILE, one a line, in order.
column() { sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -n; }

# summary FILE: total, median and largest time, median and largest peak,
# and how many pages were refused.
summary() {
  printf '%10.0f %10.1f %10.1f %10d %10d %7d' \
    "$(column "$1" ms | awk '{ t += $1 } END { print t }')" "$(column "$1" ms | median)" \
    "$(column "$1" ms | tail -1)" "$(column "$1" maxrss_kb | median)" \
    "$(column "$1" maxrss_kb | tail -1)" "$(grep -vc 'exit=0' "$1" || true)"
  echo
}

printf '%d largest man pages: %s KB compressed, %s KB formatted\n' "$(wc -l < "$work/pages")" \
  "$(xargs du -ck < "$work/pages" | tail -1 | cut -f1)" "$(cat "$work"/formatted.* | wc -c | awk '{ printf "%d", $1 / 1024 }')"
printf '%-20s %10s %10s %10s %10s %10s %7s\n' "" "total ms" "median ms" "max ms" \
  "median KB" "max KB" refused
printf '%-20s %s\n' "roff, with groff" "$(summary "$work/roff")"
printf '%-20s %s\n' "formatted (--man -)" "$(summary "$work/formatted")"
printf '%-20s %s\n' "conversion alone" "$(summary "$work/converted")"
