# What the benchmarks that run programs through bench-ptyrun share: the
# median of a figure over runs; and for the tome-versus-less ones the rows
# and checks of both programs' figures, read from $work/tome.out and
# $work/less.out.

# figure FILE STEP NAME: the median of NAME=... on the lines of STEP; NAME
# "mean" takes instead each run's mean bytes over the steps STEP1, STEP2...
figure() {
  [ "$3" = mean ] && { means "$1" "$2" | median; return; }
  grep -E "^$2[ =]" "$1" | sed -n "s/.*$3=\([0-9.]*\).*/\1/p" | median
}

# means FILE PREFIX: per run (each ends on its exit= line), the mean bytes of
# the steps named PREFIX and a number.
means() {
  awk -v p="^$2[0-9]+ " '$0 ~ p { sub(/.*bytes=/, ""); s += $1; n++ }
    /^exit=/ { if (n) printf "%.1f\n", s / n; s = n = 0 }' "$1"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# row LABEL STEP NAME: both medians and their ratio.
row() {
  local t l
  t=$(figure "$work/tome.out" "$2" "$3"); l=$(figure "$work/less.out" "$2" "$3")
  printf '%-22s %10s %10s %8s\n' "$1" "$t" "$l" "$(awk -v t="$t" -v l="$l" 'BEGIN{ if (l>0) printf "%.2f", t/l; else print "-" }')"
}

# Figures of a run that did not end on "q" are not comparable.
check_clean_exits() {
  for out in tome less; do
    [ "$(figure "$work/$out.out" exit exit)" = 0 ] || { echo "$out did not quit cleanly"; exit 1; }
  done
}
