#!/bin/sh
# Installs the Debian packages that the build and the tests need (clang, its
# runtime libraries and llvm-symbolizer for the fuzz harnesses of fuzz/, and
# the real browser, chromium, that the platform can drive and its tests use;
# Xvfb and openbox, the display on which the headed browser and the X11 desktop
# are tested; and the XCB libraries of the X11 desktop backend).
# Idempotent: only missing packages are installed, after a single apt-get update.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config \
qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev qt6-multimedia-dev \
libssl-dev libsqlite3-dev sqlite3 libgumbo-dev libpsl-dev \
googletest libgtest-dev libgmock-dev libbenchmark-dev \
fonts-dejavu-core fonts-liberation xdg-utils ccache \
clang libclang-rt-dev llvm \
chromium \
xvfb openbox xauth libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-xinput-dev libxcb-xtest0-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
