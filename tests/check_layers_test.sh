#!/usr/bin/env bash
# The include check on small fixture trees: each case writes a few sources
# with one kind of include and says whether the check must pass, and which
# words its report must hold.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME EXPECTED_EXIT EXPECTED_TEXT FILE=INCLUDE...
case_() {
    local name=$1 expected=$2 text=$3
    shift 3
    local root=$work/$name
    mkdir -p "$root"
    for edge in "$@"; do
        local file=${edge%%=*} included=${edge#*=}
        mkdir -p "$root/$(dirname "$file")"
        printf '#include "%s"\n' "$included" >> "$root/$file"
    done
    local output status
    output=$(python3 "$check" "$root" 2>&1)
    status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" <<<"$output"; then
        echo "FAIL $name: exit $status (wanted $expected), output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
}

case_ downward 0 "every edge points down" \
    viewer/view/a.cpp=viewer/tree/b.h viewer/tree/b.h=viewer/base/c.h viewer/frame/d.cpp=viewer/view/a.h \
    viewer/base/c.h=common/list.h setup/e.cpp=common/list.h
case_ view_includes_frame 1 'viewer/view/shapes.cpp includes "viewer/frame/application.h"' \
    viewer/view/shapes.cpp=viewer/frame/application.h
case_ tree_includes_view 1 "viewer/tree -> viewer/view: a lower layer may not include a higher one" \
    viewer/tree/node.cpp=viewer/view/geometry.h
case_ circle_in_one_layer 1 "circle: viewer/about -> viewer/colours -> viewer/about" \
    viewer/colours/a.cpp=viewer/about/b.h viewer/about/b.cpp=viewer/colours/a.h
case_ setup_includes_viewer 1 "the setup and the viewer share only common/" \
    setup/install.cpp=viewer/base/fatal.h
case_ viewer_includes_setup 1 'viewer/frame/app.cpp includes "setup/log.h"' \
    viewer/frame/app.cpp=setup/log.h
case_ common_includes_viewer 1 "common/ is shared by both programs" \
    common/list.cpp=viewer/base/registry.h
case_ unknown_viewer_folder 1 "unknown viewer folder" \
    viewer/extras/x.cpp=viewer/base/fatal.h

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
