#!/usr/bin/env bash
# Time and peak memory of tome-build at the format's limits: the largest
# manual that fits (16 800 lines, 140 sections, coded text just under
# 65 535 bytes) and sources far too large, which must be refused quickly
# and in little memory: 10 MB in one line, 10 MB of short lines, 80 000
# sections.
# Usage: bash bench/builder_limits.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tool="$build/tome-build"
for prog in tome-build tome-runtime; do
  [ -x "$build/$prog" ] || { echo "no $prog in $build" >&2; exit 1; }
done
[ -x "$build/bench-maxrss" ] || { echo "no bench-maxrss in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 16 800 lines in 140 sections (56 titled), drawn in turn from a pool of
# $1 distinct lines of words, the same words each time.
largest() {
  awk -v pool="$1" 'BEGIN {
    srand(1)
    split("the of and to in is that for it as with was on be by this are or from " \
          "reader manual section line screen page text colour phrase table coded " \
          "builder source limit window search print file output menu title bar", w, " ")
    for (i = 0; i < pool; i++) {
      s = ""
      while (length(s) < 72) s = s w[int(rand() * length(w)) + 1] " "
      line[i] = s
    }
    for (n = 0; n < 16800; n++) {
      if (n % 120 == 0 && n / 120 < 140)
        print (n / 120 < 56 ? "@section Section " n / 120 + 1 : "@section")
      print line[n % pool]
    }
  }'
}

coded() { "$tool" --check "$1" 2>/dev/null | sed -n 's/^coded_bytes: //p'; }

# The largest pool whose coded text still fits.
lo=100 hi=4000
while [ $((hi - lo)) -gt 8 ]; do
  mid=$(((lo + hi) / 2))
  largest "$mid" >"$work/try.txt"
  if [ "$(coded "$work/try.txt")" -le 65535 ]; then lo=$mid; else hi=$mid; fi
done
largest "$lo" >"$work/largest.txt"

awk 'BEGIN { s = "xxxxxxxxxx"; while (length(s) < 10000000) s = s s; print substr(s, 1, 9999999) }' \
  >"$work/one-line.txt"
awk 'BEGIN { for (i = 0; i < 476190; i++) print "a short line of text" }' >"$work/short-lines.txt"
awk 'BEGIN { for (i = 0; i < 80000; i++) print "@section\nline" }' >"$work/sections.txt"

# One run: seconds, peak resident KB and exit status.
measure() {
  local m
  m=$("$build/bench-maxrss" "$tool" "$@" 2>"$work/err")
  rm -f "$work/out"
  printf '%8s %9s %6s' "$(awk -v m="$m" 'BEGIN { sub(/.*ms=/, "", m); printf "%.2f", m / 1000 }')" \
    "$(sed -n 's/.*maxrss_kb=\([0-9]*\).*/\1/p' <<<"$m")" "$(sed -n 's/.*exit=\([0-9]*\).*/\1/p' <<<"$m")"
}

printf '%-16s %10s %8s %9s %6s %8s %9s %6s\n' source bytes build_s peak_kb exit check_s peak_kb exit
for s in largest one-line short-lines sections; do
  f="$work/$s.txt"
  printf '%-16s %10d ' "$s" "$(wc -c <"$f")"
  measure "$f" -o "$work/out"
  printf ' '
  measure --check "$f"
  echo
done
echo "largest: $(grep -c -v '^@' "$work/largest.txt") lines, pool of $lo distinct lines," \
     "coded_bytes $(coded "$work/largest.txt")"
