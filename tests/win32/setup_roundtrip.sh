#!/usr/bin/env bash
# The setup's round trips: each runs a Windows test program in a fresh Wine
# prefix of its own and then compares the machine with the state of a
# pristine prefix (tests/wine/machine_state.py). A fresh prefix is a copy of
# one prefix made once with wineboot, which costs seconds instead of the
# quarter of a minute that wineboot takes.
#   setup_roundtrip.sh template STATE
#       makes STATE/template (the prefix and its state) unless it is there
#   setup_roundtrip.sh run STATE CASE DIST PROGRAM FILTER [--without FILE] [--added PATH]...
#       copies the template to STATE/CASE, runs PROGRAM --gtest_filter=FILTER
#       there with the setup's files from DIST (less FILE), waits for every
#       Wine process to end, and compares; PATHs (Windows paths) are what
#       the test leaves on purpose. STATE/CASE is kept when the case fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1091
. "$here/../wine/prefix.sh"
state_tool=$here/../wine/machine_state.py
action=$1
state=$(mkdir -p "$2" && cd "$2" && pwd)
template=$state/template

windows_path() {
    echo "Z:$1" | tr / '\\'
}

# Waits for the prefix's programs to end; a program still running after the
# time-out (a window or box nobody closed) fails the case.
wait_for_wine() {
    if ! timeout "$1" wineserver -w; then
        echo "Wine programs were still running after $1 s:" >&2
        local process
        for process in $(pgrep -f '\.exe'); do
            if tr '\0' '\n' < "/proc/$process/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
                echo "  $(tr '\0' ' ' < "/proc/$process/cmdline")" >&2
            fi
        done
        wineserver -k || true
        return 1
    fi
}

# snapshot PREFIX OUTPUT, with one Wine server for all its exports.
snapshot() {
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    "$state_tool" snapshot "$1" "$2"
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# The template is made again when the way it is made changes.
template_version() {
    cat "$0" "$here/../wine/prefix.sh" | sha1sum
}

make_template() {
    [ -f "$template/ready" ] && [ "$(cat "$template/ready")" = "$(template_version)" ] && return
    rm -rf "$template"
    mkdir -p "$template"
    wine_test_env "$template/prefix"
    unset DISPLAY
    create_test_prefix
    keep_shell_folders_inside
    unmanaged_windows
    # The snapshot starts Wine once more: what a first start changes is in
    # the template before its state is taken.
    snapshot "$template/prefix" "$template/state.txt"
    template_version > "$template/ready"
}

run_case() {
    local name=$1 dist=$2 program=$3 filter=$4
    shift 4
    local without="" added=()
    while [ $# -gt 0 ]; do
        case $1 in
            --without) without=$2 ;;
            --added) added+=(--added "$2") ;;
            *) echo "unknown option $1" >&2; return 2 ;;
        esac
        shift 2
    done
    [ -f "$template/state.txt" ] || { echo "no template: run '$0 template $state' first" >&2; return 2; }

    local case_dir=$state/$name
    rm -rf "$case_dir"
    mkdir -p "$case_dir"
    cp -a "$template/prefix" "$case_dir/prefix"
    local source=$dist
    if [ -n "$without" ]; then
        source=$case_dir/source
        mkdir "$source"
        find "$dist" -maxdepth 1 -type f ! -name "$without" -exec cp {} "$source/" \;
    fi

    wine_test_env "$case_dir/prefix"
    start_test_xvfb "$case_dir"
    local status=0
    ORVELA_DIST=$(windows_path "$dist") ORVELA_SETUP_SOURCE=$(windows_path "$source") ORVELA_MISSING_FILE=$without \
        wine "$program" --gtest_filter="$filter" </dev/null >"$case_dir/test.log" 2>&1 || status=1
    cat "$case_dir/test.log"
    wait_for_wine 120 || status=1
    stop_test_xvfb "$case_dir"
    unset DISPLAY
    if [ $status -eq 0 ]; then
        snapshot "$case_dir/prefix" "$case_dir/state.txt"
        if ! "$state_tool" compare "$template/state.txt" "$case_dir/state.txt" "${added[@]}"; then
            echo "the machine is not as it was before (- gone, + new)" >&2
            status=1
        fi
    fi
    [ $status -eq 0 ] && rm -rf "$case_dir"
    return $status
}

case $action in
    template) make_template ;;
    run) shift 2; run_case "$@" ;;
    *) echo "usage: $0 template STATE | run STATE CASE DIST PROGRAM FILTER [options]" >&2; exit 2 ;;
esac
