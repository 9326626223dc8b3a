#!/usr/bin/env bash
# An installation into a folder of its own, as `make install DESTDIR=...`
# makes it: every file in its place, tome-build finding the runtime it
# installed, and the reader finding the HELP.DOC installed beside it when
# neither its folder nor PATH has one.
source "$(dirname "$0")/reader_lib.sh"
reader_init "$1"

DESTDIR="$WORK/dest" cmake --install "$BUILD" --prefix /opt/tome --strip >"$WORK/install.log" 2>&1 ||
  e2e_fatal "install failed: $(cat "$WORK/install.log")"
root="$WORK/dest/opt/tome"
for f in bin/tome bin/tome-build lib/tome/tome-runtime share/tome/HELP.DOC \
  share/man/man1/tome.1 share/man/man1/tome-build.1 share/doc/tome/writing-manuals.md; do
  e2e_expect_true "installed: $f" test -s "$root/$f"
done
e2e_expect_true "the man page of tome renders" eval \
  "man -l '$root/share/man/man1/tome.1' 2>/dev/null | grep -q 'HELP.DOC'"
e2e_expect_true "the man page of tome-build renders" eval \
  "man -l '$root/share/man/man1/tome-build.1' 2>/dev/null | grep -q 'TOME_RUNTIME'"

printf '@title Installed\nA manual built by the installed tome-build.\n' > "$WORK/m.txt"
status=0
env -u TOME_RUNTIME "$root/bin/tome-build" "$WORK/m.txt" -o "$WORK/m" >"$WORK/build.log" 2>&1 ||
  status=$?
e2e_expect "$status" 0 "the installed tome-build finds its runtime: $(cat "$WORK/build.log")"
e2e_expect "$("$root/bin/tome" --version)" "tome (tome reader $(sed -n 's/^project(tome VERSION \([0-9.]*\).*/\1/p' \
  "$TOME_SOURCE_DIR/CMakeLists.txt"))" "tome --version"

# No HELP.DOC in the run folder or along PATH: the installed one is found.
ln -s "$root/bin/tome" "$WORK/installed"
reader_start 25 installed
e2e_wait_text "Select with arrow keys"
e2e_keys Enter
e2e_wait_text " L: "
e2e_keys F1
e2e_wait_text "Up, Down, Space: one line up or down"
e2e_keys x
e2e_wait_text " L: "
e2e_keys q
e2e_wait_text "[exited 0]"

# A reader that the installed tome-build made, far from any HELP.DOC: F1
# shows the help built into it.
reader_start 25 m
e2e_wait_text "A manual built by the installed tome-build"
e2e_keys F1
e2e_wait_text "Up, Down, Space: one line up or down"
e2e_keys x
e2e_wait_text "A manual built"
e2e_keys q
e2e_wait_text "[exited 0]"

# Installed stripped: no symbol table left in either program.
for f in bin/tome-build lib/tome/tome-runtime; do
  e2e_expect "$(readelf -S "$root/$f" | grep -c '\.symtab')" 0 "installed stripped: $f"
done

e2e_finish
