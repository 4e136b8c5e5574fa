#!/bin/sh
# Runs the libFuzzer harnesses of a PEL_FUZZ build folder on their seed corpora
# fuzz/corpus/<name>/ (read only: new inputs go to the build folder). Fails on the
# first harness that finds a fault; the input that caused it is kept in
# <build>/fuzz-artifacts/<name>/ and can be replayed with
#     <build>/fuzz/fuzz_<name> <that file>
#
# Usage: run-fuzzers.sh <build folder> <seconds per harness | --ci> [names...]
#   <seconds>   each harness explores for that long, from its seed corpus
#               (FUZZ_SEED: a fixed seed; empty, a new one each run)
#   --ci        the check of CI: each harness runs every input of its corpus once
#               and explores nothing. Exploring depends on timing and on where
#               the system puts memory, so no two machines explore alike; the
#               corpus holds the inputs that long runs found, each reaching code
#               that no other reaches, and replays the same on every machine.
#               After a long run, `fuzz_<name> -merge=1 fuzz/corpus/<name> <its
#               work folder>` adds what it found to the corpus.
#
# Every harness runs with the flags below; a harness's own flags (from the
# OPTIONS of its line in fuzz/CMakeLists.txt, written to fuzz_<name>.options
# beside it) come after them and override them.
set -eu
BUILD_DIR=${1:?build folder}
MODE=${2:?seconds per harness, or --ci}
shift 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)

names="$*"
if [ -z "$names" ]; then
    for f in "$BUILD_DIR"/fuzz/fuzz_*; do
        case "$f" in *.options) continue ;; esac
        [ -f "$f" ] && [ -x "$f" ] && names="$names ${f##*/fuzz_}"
    done
fi
[ -n "$names" ] || { echo "No harnesses in $BUILD_DIR/fuzz (configure with -DPEL_FUZZ=ON)." >&2; exit 1; }

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Leak reports of system libraries that keep memory until the process ends are
# suppressed there, narrowly (see the file); nothing of the project's own code is.
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
# The harnesses write and replace small files at every input; on a memory file
# system the atomic writer's fsync costs nothing, which makes them many times faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

for name in $names; do
    work="$BUILD_DIR/fuzz-work/$name"
    artifacts="$BUILD_DIR/fuzz-artifacts/$name"
    if [ "$MODE" = --ci ]; then
        echo "== fuzz_$name: the inputs of fuzz/corpus/$name"
        set -- -runs=0
    else
        echo "== fuzz_$name: ${MODE}s${FUZZ_SEED:+, seed $FUZZ_SEED}"
        set -- -max_total_time="$MODE"
        [ -n "${FUZZ_SEED:-}" ] && set -- "$@" -seed="$FUZZ_SEED"
    fi
    mkdir -p "$work" "$artifacts" "$ROOT/fuzz/corpus/$name"
    set -- "$@" -timeout=25 -rss_limit_mb=2560 -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts/"
    options="$BUILD_DIR/fuzz/fuzz_$name.options"
    if [ -f "$options" ]; then
        # shellcheck disable=SC2046 # the file holds flags separated by blanks
        set -- "$@" $(cat "$options")
    fi
    [ "$MODE" = --ci ] || set -- "$@" "$work"
    if ! "$BUILD_DIR/fuzz/fuzz_$name" "$@" "$ROOT/fuzz/corpus/$name" >"$BUILD_DIR/fuzz-$name.log" 2>&1; then
        tail -n 60 "$BUILD_DIR/fuzz-$name.log"
        echo "fuzz_$name found a fault; the input is in $artifacts/" >&2
        exit 1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BUILD_DIR/fuzz-$name.log" | tail -n 1
done
