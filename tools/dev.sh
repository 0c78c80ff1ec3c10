#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/dev.sh run    install what is missing, build, start the viewer under Wine
#   tools/dev.sh test   install what is missing, build, run the whole test suite
# Both are idempotent: packages already there and builds already done are
# skipped. Run as root, or with sudo available.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

packages=(cmake make g++ googletest libbenchmark-dev g++-mingw-w64-i686 wine wine32:i386
          xvfb xauth xdotool imagemagick python3)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "installing: ${missing[*]}"
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
    for preset in "$@"; do
        [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" -j"$(nproc)"
    done
}

run_viewer() {
    build win32
    export WINEPREFIX=$root/build/wine-run/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.orvela-ready" ]; then
        mkdir -p "$WINEPREFIX"
        echo "creating the viewer's Wine prefix in $WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.orvela-ready"
    fi
    if [ -z "${DISPLAY:-}" ]; then
        # No display of the user's: run on a private X server and leave a
        # screenshot to look at.
        exec 3> "$root/build/wine-run/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        xvfb=$!
        exec 3>&-
        sleep 1
        export DISPLAY=:$(tr -d '\n' < "$root/build/wine-run/display")
        # No window manager draws frames on this server, so Wine draws the
        # title bar itself for this run only.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
        wine build/win32/dist/orvel.exe </dev/null >/dev/null 2>&1 &
        # The about box comes first and has typed its lines after about 4 s;
        # Return on it (given the focus, as no window manager does) lets
        # the main window show.
        sleep 6
        local window
        window=$(xdotool search --onlyvisible --name '^Orvela - Evalution Version$' | head -n 1)
        import -window "${window:-root}" "$root/build/wine-run/about.png"
        if [ -n "$window" ]; then xdotool windowfocus --sync "$window" key Return || true; fi
        sleep 4
        window=$(xdotool search --onlyvisible --name '^Orvela - Evalution Version$' | head -n 1)
        import -window "${window:-root}" "$root/build/wine-run/screenshot.png"
        echo "no DISPLAY: the viewer runs on Xvfb $DISPLAY; screenshots of its about box and its window in" \
             "build/wine-run/about.png and build/wine-run/screenshot.png"
        wineserver -k || true
        wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
        wineserver -k || true
        kill "$xvfb" 2>/dev/null || true
        return
    fi
    echo "starting build/win32/dist/orvel.exe (Wine prefix build/wine-run/prefix)"
    wine build/win32/dist/orvel.exe
    wineserver -k || true
}

run_tests() {
    build host win32
    local status=0
    ctest --preset host || status=1
    ctest --preset win32 || status=1
    return $status
}

install_missing
case "${1:-}" in
    run) run_viewer ;;
    test) run_tests ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
