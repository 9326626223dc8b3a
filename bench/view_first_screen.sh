#!/usr/bin/env bash
# tome-build --view as man's pager against man's default pager (less) on the
# same page, in the same 80 x 25 pty with TERM=screen-256color: the time
# from man's start to the first screen (the last byte before the screen
# falls quiet), and leaving with "q". A third row times the pager alone:
# --view --man - on the page as man pipes it, which is what tome adds to
# man's own work. Each runs RUNS times (5 unless set); figures are medians.
# Usage: bash bench/view_first_screen.sh BUILD_DIR [MAN_PAGE]
set -euo pipefail
source "$(dirname "$0")/lib/versus.sh"
build=$(cd "${1:-build}" && pwd)
page=${2:-ls}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

man -w "$page" >/dev/null 2>&1 || { echo "no man page '$page' on this machine"; exit 1; }
MAN_KEEP_FORMATTING=1 MANWIDTH=80 man "$page" > "$work/page.txt" 2>/dev/null

view="$build/tome-build --view --man -"
steps=$'start\nleave q'
runs=${RUNS:-5}
# run SETTING COMMAND...: COMMAND in the pty, SETTING (NAME=VALUE) in its
# environment, no pager chosen but that.
run() {
  local setting=$1
  shift
  printf '%s\n' "$steps" |
    env -u PAGER -u MANPAGER -u LESS "$setting" "$build/bench-ptyrun" --rows 25 --cols 80 \
      --term screen-256color -- "$@"
}
for ((i = 0; i < runs; i++)); do
  run MANPAGER="$view" man "$page" >> "$work/tome.out"
  run TOME_BENCH=less man "$page" >> "$work/less.out"
  run TOME_BENCH=alone sh -c "exec $view < '$work/page.txt'" >> "$work/alone.out"
done

printf 'man %s (%s lines), median of %d runs\n' "$page" "$(wc -l < "$work/page.txt")" "$runs"
printf '%-22s %10s %10s %8s\n' "as man's pager" tome less ratio
row "first screen (ms)" start ms
row "leaving (ms)" leave ms
printf '%-22s %10s\n' "tome alone (ms)" "$(figure "$work/alone.out" start ms)"
check_clean_exits
[ "$(figure "$work/alone.out" exit exit)" = 0 ] || { echo "--view alone did not quit cleanly"; exit 1; }
