#!/usr/bin/env bash
# Bytes the terminal back end writes for a full repaint of a filled 25-row
# screen and for a one-line scroll of the text rows, on an 80 x 25 pty.
# Usage: bash bench/console_bytes.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program="$build/bench-console_bytes"
[ -x "$program" ] || { echo "no bench-console_bytes in $build" >&2; exit 1; }
"$program"
