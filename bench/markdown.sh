#!/usr/bin/env bash
# tome-build on Markdown: the time and peak memory of converting a 1 MB
# Markdown file (this repository's documentation and the tests' README,
# repeated with numbered headings), as --source (the conversion alone) and
# --check (conversion and build; the file is far past the format's limits,
# which --check still measures); then a megabyte of other scripts, which
# ICU writes in Latin letters; then the same for one section of 10 000,
# 80 000 and 160 000 distinct links, whose numbering must not grow with the
# square of their count; then HTML, plain and nested deep; then the coded
# size of real READMEs: this repository's own Markdown files. Each time is the median of RUNS runs (5
# unless set; LINK_RUNS, 1 unless set, for the links).
# Usage: bash bench/markdown.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

samples=("$root/README.md" "$root"/docs/*.md "$root/tests/e2e/fixtures/readme.md")

# One title, then the samples over and over, each heading numbered apart.
big="$work/big.md"
echo "# One megabyte" > "$big"
for ((n = 1; $(wc -c < "$big") < 1000000; n++)); do
  cat "${samples[@]}" | sed -e 's/^#\{1,5\} /## /' -e "s/^## /## $n /" >> "$big"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measure() {
  local out=()
  for ((i = 0; i < runs; i++)); do out+=("$("$build/bench-maxrss" "$build/tome-build" "$@" 2>/dev/null)"); done
  printf '%s\n' "${out[@]}" > "$work/runs"
  printf '%8s ms %8s KB' "$(sed -n 's/.*ms=\([0-9.]*\).*/\1/p' "$work/runs" | median)" \
    "$(sed -n 's/.*maxrss_kb=\([0-9]*\).*/\1/p' "$work/runs" | median)"
}

echo "1 MB of Markdown: $(wc -c < "$big") bytes, $(wc -l < "$big") lines"
echo "  --source: $(measure --source "$big")"
echo "  --check:  $(measure --check "$big")"

# One megabyte of other scripts, written in Latin letters: words of
# Cyrillic, Greek, kana and Han, most of them distinct, as in real text.
scripts="$work/scripts.md"
# Six syllables a script; sizes in bytes.
LC_ALL=C awk 'BEGIN {
  split("ко ва ро да сло же λο γο σω κρα τη μα カ タ ナ ひ ら が 中 文 字 東 京 山", s, " ")
  srand(1); print "# Scripts\n"
  for (size = 0; size < 1000000; ) {
    line = ""
    for (w = 0; w < 10; w++) {
      word = ""; base = 1 + int(rand() * 4) * 6
      for (k = 0; k < 3 + int(rand() * 4); k++) word = word s[base + int(rand() * 6)]
      line = line (w ? " " : "") word
    }
    print line "\n"; size += length(line) + 2
  }
}' > "$scripts"
echo "1 MB of other scripts: $(wc -c < "$scripts") bytes, $(wc -l < "$scripts") lines"
echo "  --source: $(measure --source "$scripts")"
echo "  --check:  $(measure --check "$scripts")"

# One section of n links, each to a page of its own.
links() {
  awk -v n="$1" 'BEGIN { print "# Links\n"; for (i = 0; i < n; i++) printf "[%d](http://e.org/%d)\n", i, i }'
}
for n in 10000 80000 160000; do
  links "$n" > "$work/links.md"
  echo "$n distinct links in one section: $(wc -c < "$work/links.md") bytes"
  echo "  --source: $(runs=${LINK_RUNS:-1} measure --source "$work/links.md")"
  echo "  --check:  $(runs=${LINK_RUNS:-1} measure --check "$work/links.md")"
done

# HTML: a README's centred head and a table, over and over to 1 MB; then
# HTML nested 300 000 tags deep, whose parse must not grow with the square
# of the depth.
html="$work/html.md"
echo "# HTML" > "$html"
for ((n = 1; $(wc -c < "$html") < 1000000; n++)); do
  cat >> "$html" <<EOF
<p align="center"><a href="http://e.org/$n"><img src="logo$n.png" alt="Logo $n"></a>
<h2>Part $n &amp; more</h2></p>

<table><thead><tr><th>Key</th><th align="right">Does</th></tr></thead>
<tr><td><kbd>F$n</kbd></td><td>Shows <b>help</b> and <a href="http://e.org/h$n">more</a></td></tr>
</table>

<ol start="$n"><li>one<ul><li>two</li></ul></li></ol>

Some <i>inline</i> HTML, a <code>code</code> span and <br> a break.

EOF
done
echo "1 MB of HTML: $(wc -c < "$html") bytes, $(wc -l < "$html") lines"
echo "  --source: $(measure --source "$html")"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "<div><ul><li>"; print "deep" }' > "$work/deep.md"
echo "HTML nested 300 000 tags deep: $(wc -c < "$work/deep.md") bytes"
echo "  --source: $(measure --source "$work/deep.md")"

figure() { sed -n "s/^$1: //p" "$2"; }
printf '\n%-30s %8s %8s %8s %7s %9s\n' file markdown text coded ratio coded/md
for f in "${samples[@]}"; do
  "$build/tome-build" --check "$f" > "$work/check" 2>/dev/null || true
  awk -v f="${f#"$root"/}" -v m="$(wc -c < "$f")" -v t="$(figure text_bytes "$work/check")" \
      -v c="$(figure coded_bytes "$work/check")" \
      'BEGIN { printf "%-30s %8d %8d %8d %7.3f %9.3f\n", f, m, t, c, c / t, c / m }'
done
