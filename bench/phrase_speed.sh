#!/usr/bin/env bash
# The phrase coding's speed, and that it still gives the same bytes.
#
# Times and peak memory (max RSS) of tome-build --check on a few inputs, the
# best of RUNS (3) runs, as the machine may be busy: man
# ls as man formats it, the largest man page here, about 1 MB of Markdown
# and a generated 5 MB source (past the format's limits, measured all the
# same). Given a second build folder (a build of an earlier commit), the
# same figures for it, and then the byte-identity check: every input of a
# wide set (the guide, docs/*.md, the test fixtures, Markdown files and man
# pages of this machine, the inputs above) built by both, the readers
# compared with cmp and, where no reader is made, the --check output and
# exit status.
# Usage: bash bench/phrase_speed.sh BUILD_DIR [OLD_BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
old=${2:+$(cd "$2" && pwd)}
runs=${RUNS:-3}
md_count=${MD_COUNT:-150}
man_count=${MAN_COUNT:-150}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The timed inputs, each "NAME|ARGS" (PATH in ARGS is the input's file).
man ls 2>/dev/null > "$work/ls.txt" || true
largest=$(find /usr/share/man -type f -name '*.gz' -printf '%s %p\n' | sort -rn | awk 'NR == 1 { print $2 }')
find /usr/share -name '*.md' -size +8k 2>/dev/null | sort | xargs cat 2>/dev/null |
  head -c 1048576 > "$work/big.md" || true
awk 'BEGIN {
  srand(7)
  n = split("the a manual reader line page text of to and in is for with key screen menu " \
            "section search phrase table byte coded build source option value program " \
            "terminal window help file format entry", w, " ")
  while (bytes < 5 * 1048576) {
    if (++lines % 40 == 1) { print "@section Part " lines; bytes += 16 }
    s = ""
    for (k = 0; k < 9 + int(rand() * 4); ++k) s = s w[1 + int(rand() * n)] " "
    print s; bytes += length(s) + 1
  }
}' > "$work/gen5m.txt"

timed=("man-ls|--man --check $work/ls.txt" "largest-man|--check $largest"
       "markdown-1MB|--check $work/big.md" "generated-5MB|--check $work/gen5m.txt")

# figures BUILD ARGS...: "ms=... maxrss_kb=... exit=...", the fastest run.
figures() {
  local b=$1 r
  shift
  for ((r = 0; r < runs; ++r)); do
    "$b/bench-maxrss" "$b/tome-build" "$@" 2>/dev/null < /dev/null || true
    echo
  done | sed -n 's/^ms=//p' | sort -n | head -1 | sed 's/^/ms=/'
}

printf '%-14s %24s %24s\n' input "new ms / KB" "old ms / KB"
for t in "${timed[@]}"; do
  name=${t%%|*}
  read -r -a args <<< "${t#*|}"
  new_f=$(figures "$build" "${args[@]}")
  old_f=${old:+$(figures "$old" "${args[@]}")}
  fmt() { sed -n 's/ms=\([0-9.]*\) maxrss_kb=\([0-9]*\).*/\1 ms \/ \2 KB/p' <<< "$1"; }
  printf '%-14s %24s %24s\n' "$name" "$(fmt "$new_f")" "$(fmt "${old_f:-}")"
done
[ -n "$old" ] || exit 0

# Readers carry the runtime of their builder's folder, whose build id differs
# between folders: the old builder gets the new runtime beside it.
mkdir "$work/old-bin"
cp "$old/tome-build" "$build/tome-runtime" "$work/old-bin/"

# The inputs of the identity check, one "FORMAT-FLAG FILE" a line.
{
  echo "- $repo/data/tome.txt"
  for f in "$repo"/docs/*.md "$repo"/tests/builder/fixtures/*.txt; do echo "- $f"; done
  find /usr/share -name '*.md' 2>/dev/null | sort | head -n "$md_count" | sed 's/^/- /'
  find /usr/share/man -type f -name '*.gz' 2>/dev/null | sort | awk -v n="$man_count" \
    'NR % 7 == 0 && ++k <= n { print "--man " $0 }'
  echo "--man $work/ls.txt"
  echo "- $largest"
  echo "- $work/big.md"
  echo "- $work/gen5m.txt"
} > "$work/inputs"

same=0 differ=0
while read -r flag file; do
  extra=()
  [ "$flag" = - ] || extra=("$flag")
  for side in new old; do
    b=$build
    [ $side = new ] || b=$work/old-bin
    rm -f "$work/$side.out"
    "$b/tome-build" "${extra[@]}" "$file" -o "$work/$side.out" > /dev/null 2>&1 || true
    { "$b/tome-build" "${extra[@]}" --check "$file" 2>&1 || echo "exit=$?"; } > "$work/$side.check"
  done
  if cmp -s "$work/new.check" "$work/old.check" &&
     { [ ! -e "$work/new.out" ] && [ ! -e "$work/old.out" ] || cmp -s "$work/new.out" "$work/old.out"; }; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFERENT: $file"
  fi
done < "$work/inputs"
echo "byte-identical: $same of $((same + differ)) inputs"
[ "$differ" -eq 0 ]
