#!/usr/bin/env bash
# Starts or stops the Wine session that the Win32 tests run in: a private
# X server (Xvfb) and a private 32-bit Wine prefix inside the build tree.
#   session.sh start STATE_DIR    creates the prefix once, starts Xvfb and a
#                                 persistent wineserver, writes STATE_DIR/env
#   session.sh stop STATE_DIR     stops this session's wineserver and Xvfb
set -euo pipefail
action=$1
state=$(mkdir -p "$2" && cd "$2" && pwd)
prefix=$state/prefix
# shellcheck disable=SC1091
. "$(dirname "$0")/prefix.sh"

wine_env() {
    wine_test_env "$prefix"
}

# Drive letters that the tests use as drives of their own, each mapped to
# a temporary folder: empty, or filled by a script (R: holds links and
# names for the folder reader). Wine's mount manager learns the drives when
# it starts, so they are mapped before any Wine process runs.
fixture_drives="m n r"
fill_r=$(dirname "$0")/../win32/reading_fixture.sh

stop() {
    wine_env
    if [ -f "$state/env" ]; then
        # shellcheck disable=SC1091
        . "$state/env"
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    stop_test_xvfb "$state"
    rm -f "$state/env"
    for letter in $fixture_drives; do
        "$(dirname "$0")/../win32/drive_fixture.sh" unmap "$state" "$letter" >/dev/null
    done
}

start() {
    stop
    start_test_xvfb "$state" || exit 1

    cat > "$state/env" <<ENV
export DISPLAY=$DISPLAY
export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="$test_wine_overrides"
ENV
    # shellcheck disable=SC1091
    . "$state/env"
    if [ ! -f "$prefix/.orvela-ready" ]; then
        create_test_prefix
        touch "$prefix/.orvela-ready"
    fi
    keep_shell_folders_inside
    for letter in $fixture_drives; do
        fill=fill_$letter
        "$(dirname "$0")/../win32/drive_fixture.sh" map "$state" "$letter" "${!fill:-}" >/dev/null
    done
    # A persistent server saves every test the start-up of a new one.
    # Daemons must not hold on to the caller's output, or ctest waits for them.
    wineserver -p </dev/null >/dev/null 2>&1
    echo "wine session: display $DISPLAY, prefix $prefix"
}

case $action in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
