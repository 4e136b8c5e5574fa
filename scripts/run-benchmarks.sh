#!/bin/sh
# Runs every benchmark that the build produced.
set -eu
BUILD_DIR=${1:-build}
found=0
for b in "$BUILD_DIR"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    "$b"
done
[ "$found" = 1 ] || echo "No benchmarks built."
