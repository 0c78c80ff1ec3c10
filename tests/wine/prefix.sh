# Shell functions shared by the test session (session.sh), the setup's
# round trips (../win32/setup_roundtrip.sh) and the reading figures
# (../../bench/reading_figures.sh): the environment of a test prefix,
# creating one, and a private X server. Source it; nothing runs.

# winemenubuilder would turn every shell link a test makes into a menu
# entry and icons in the home directory; the debugger would hold a crashed
# test until its time-out instead of letting it fail.
test_wine_overrides="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

# wine_test_env PREFIX: the environment for Wine programs in that prefix.
wine_test_env() {
    export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=$test_wine_overrides
}

# create_test_prefix: a new prefix in $WINEPREFIX.
create_test_prefix() {
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
}

# keep_shell_folders_inside: wineboot links the user's shell folders
# (Desktop, Documents, ...) to the home directory; make them folders of the
# prefix in $WINEPREFIX, so that nothing a test creates there lands outside
# the build tree.
keep_shell_folders_inside() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
}

# unmanaged_windows: Xvfb runs no window manager. Wine's managed windows
# then wait two seconds for one whenever a framed window is hidden (every
# message box, wizard and about box that closes), which a desktop never
# does, and their unmapping has ended a program with an X error
# (BadWindow). Unmanaged windows in $WINEPREFIX behave as on a desktop.
unmanaged_windows() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}

# start_test_xvfb DIR: starts Xvfb on a free display, keeps its process id
# in DIR/xvfb.pid and exports DISPLAY.
start_test_xvfb() {
    local dir=$1
    # -displayfd lets the server pick a free display number and report it.
    exec 3> "$dir/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! > "$dir/xvfb.pid"
    exec 3>&-
    local _
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
    export DISPLAY=:$(tr -d '\n' < "$dir/display")
}

# stop_test_xvfb DIR
stop_test_xvfb() {
    if [ -f "$1/xvfb.pid" ]; then
        kill "$(cat "$1/xvfb.pid")" 2>/dev/null || true
        rm -f "$1/xvfb.pid"
    fi
}
