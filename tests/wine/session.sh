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

# winemenubuilder would turn every shell link a test makes into a menu
# entry and icons in the home directory; the debugger would hold a crashed
# test until its time-out instead of letting it fail.
wine_env() {
    export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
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
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        rm -f "$state/xvfb.pid"
    fi
    rm -f "$state/env"
    for letter in $fixture_drives; do
        "$(dirname "$0")/../win32/drive_fixture.sh" unmap "$state" "$letter" >/dev/null
    done
}

start() {
    stop
    # -displayfd lets the server pick a free display number and report it.
    exec 3> "$state/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! > "$state/xvfb.pid"
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$state/display" ] && break
        sleep 0.1
    done
    [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
    display=:$(tr -d '\n' < "$state/display")

    cat > "$state/env" <<ENV
export DISPLAY=$display
export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
ENV
    # shellcheck disable=SC1091
    . "$state/env"
    if [ ! -f "$prefix/.orvela-ready" ]; then
        rm -rf "$prefix"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$prefix/.orvela-ready"
    fi
    # wineboot links the user's shell folders (Desktop, Documents, ...) to
    # the home directory; make them folders of the prefix, so that nothing a
    # test creates there lands outside the build tree.
    for link in "$prefix"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    for letter in $fixture_drives; do
        fill=fill_$letter
        "$(dirname "$0")/../win32/drive_fixture.sh" map "$state" "$letter" "${!fill:-}" >/dev/null
    done
    # A persistent server saves every test the start-up of a new one.
    # Daemons must not hold on to the caller's output, or ctest waits for them.
    wineserver -p </dev/null >/dev/null 2>&1
    echo "wine session: display $display, prefix $prefix"
}

case $action in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
