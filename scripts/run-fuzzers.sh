#!/bin/sh
# Runs the libFuzzer harnesses of a PEL_FUZZ build folder, each for a set time,
# on its seed corpus fuzz/corpus/<name>/ (read only: new inputs go to the build
# folder). Fails on the first harness that finds a fault; the input that caused it
# is kept in <build>/fuzz-artifacts/<name>/ and can be replayed with
#     <build>/fuzz/fuzz_<name> <that file>
#
# Usage: run-fuzzers.sh <build folder> <seconds per harness> [--ci] [names...]
#   FUZZ_SEED   a fixed seed makes a run reproducible (CI uses 1)
#   --ci        leaves out the harnesses of CI_SKIP below
set -eu
BUILD_DIR=${1:?build folder}
SECONDS_EACH=${2:?seconds per harness}
shift 2
CI_MODE=0
if [ "${1:-}" = "--ci" ]; then
    CI_MODE=1
    shift
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)

# Harnesses that CI leaves out while a fault they find is still being mended,
# each with the reason. Empty when every harness runs.
CI_SKIP=""

names="$*"
if [ -z "$names" ]; then
    for f in "$BUILD_DIR"/fuzz/fuzz_*; do
        [ -f "$f" ] && [ -x "$f" ] && names="$names ${f##*/fuzz_}"
    done
fi
[ -n "$names" ] || { echo "No harnesses in $BUILD_DIR/fuzz (configure with -DPEL_FUZZ=ON)." >&2; exit 1; }

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
# The harnesses write and replace small files at every input; on a memory file
# system the atomic writer's fsync costs nothing, which makes them many times faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

for name in $names; do
    if [ "$CI_MODE" = 1 ] && echo " $CI_SKIP " | grep -q " $name "; then
        echo "== fuzz_$name: left out of CI (see CI_SKIP in $0)"
        continue
    fi
    work="$BUILD_DIR/fuzz-work/$name"
    artifacts="$BUILD_DIR/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts" "$ROOT/fuzz/corpus/$name"
    echo "== fuzz_$name: ${SECONDS_EACH}s${FUZZ_SEED:+, seed $FUZZ_SEED}"
    set -- -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2560 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$artifacts/"
    [ -n "${FUZZ_SEED:-}" ] && set -- "$@" -seed="$FUZZ_SEED"
    if ! "$BUILD_DIR/fuzz/fuzz_$name" "$@" "$work" "$ROOT/fuzz/corpus/$name" >"$BUILD_DIR/fuzz-$name.log" 2>&1; then
        tail -n 60 "$BUILD_DIR/fuzz-$name.log"
        echo "fuzz_$name found a fault; the input is in $artifacts/" >&2
        exit 1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BUILD_DIR/fuzz-$name.log" | tail -n 1
done
