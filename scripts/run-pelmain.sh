#!/bin/sh
# Registers the suite's plug-ins and starts the main program from the build folder.
# Usage: run-pelmain.sh [build-folder [arguments of pelmain...]]
set -eu
BUILD_DIR=${1:-build}
[ $# -gt 0 ] && shift
BIN="$BUILD_DIR/bin"

if [ ! -x "$BIN/pelmain" ]; then
    echo "pelmain is not built yet: nothing to run." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: running offscreen." >&2
    export QT_QPA_PLATFORM=offscreen
fi
# On a display, the real browser is watched when it is installed, unless
# PEL_BROWSER already says which one.
if [ -z "${PEL_BROWSER:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ] && command -v chromium >/dev/null 2>&1; then
    export PEL_BROWSER=chromium
fi
if [ -x "$BIN/pelregsvr" ]; then
    for plugin in "$BIN"/libpel*.so; do
        case "$(basename "$plugin")" in
            libpelplatform.so | libpelsound.so) ;; # loaded by the programs themselves: no plug-ins
            *) "$BIN/pelregsvr" -s "$plugin" || true ;;
        esac
    done
fi
exec "$BIN/pelmain" "$@"
