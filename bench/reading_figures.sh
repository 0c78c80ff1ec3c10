#!/usr/bin/env bash
# The folder reader's figures, measured side by side in one run under one
# Wine and one prefix (a session of its own, build/win32/bench-wine/):
#   - "&All" on a generated tree of 20,000 folders with one empty file in
#     each: the viewer's reader, a reader that never changes the current
#     directory, Wine's "cmd /c dir /s /b /ad", and native "find -type d";
#     the four listings must be the same tree;
#   - heap bytes per folder node on a tree of 100,000 folders;
#   - process start to the first painted tree, the viewer against a window
#     that only paints;
#   - the largest fully expanded tree the canvas can still hold.
# Each timed program runs once a round, the rounds interleaved, so that the
# load of a shared machine falls on all of them alike; the spread shows it.
#   bench/reading_figures.sh [ROUNDS]     (after cmake --build --preset win32)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
state=$root/build/win32/bench-wine
trees=$root/build/win32/bench-trees
bin=$root/build/win32/bin
work=$state/out
mkdir -p "$trees" "$work"

# count folders below FOLDER, filled breadth first with FANOUT subfolders a
# folder, one empty file in each; the same shape as the canvas figure's.
make_tree() {
    python3 - "$@" <<'PY'
import os, sys
top, count, fanout = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(top)
level, made = [top], 0
while made < count:
    following = []
    for parent in level:
        for i in range(fanout):
            if made == count:
                break
            folder = os.path.join(parent, "folder_%02d" % i)
            os.mkdir(folder)
            open(os.path.join(folder, "empty.txt"), "w").close()
            following.append(folder)
            made += 1
    level = following
PY
}
[ -d "$trees/t20000" ] || make_tree "$trees/t20000" 20000 7
[ -d "$trees/t100000" ] || make_tree "$trees/t100000" 100000 10

"$root/tests/wine/session.sh" start "$state" >/dev/null
trap '"$root/tests/wine/session.sh" stop "$state"' EXIT
# shellcheck disable=SC1091
. "$state/env"
# shellcheck source=../tests/wine/prefix.sh
. "$root/tests/wine/prefix.sh"
unmanaged_windows

windows() { printf 'Z:%s' "${1//\//\\}"; }
# Wine's helper processes inherit the output of the first program and live
# on, so the output goes through a file, never a pipe.
bench() {
    wine "$bin/reading_bench.exe" "$@" </dev/null >"$work/bench.out" 2>/dev/null
    tr -d '\r' < "$work/bench.out"
}
milliseconds() { sed -n 's/^\([0-9.]*\) ms.*/\1/p' | head -n 1; }

# Median, minimum and maximum of each tool's times (lines "tool ms").
summarize() {
    awk '
        { times[$1] = times[$1] " " $2 }
        END {
            for (tool in times) {
                n = split(times[tool], t, " ")
                for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
                median = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
                printf "   %-9s median %8.1f ms  min %8.1f  max %8.1f  (%d runs:%s)\n", tool, median, t[1], t[n], n, times[tool]
            }
        }' "$1" | sort
}

tree=$trees/t20000
tree_w=$(windows "$tree")
: > "$work/times"
for round in $(seq "$rounds"); do
    start=$(date +%s%N)
    find "$tree" -mindepth 1 -type d > "$work/find.list"
    echo "find $(( ($(date +%s%N) - start) / 1000 ))" | awk '{ printf "%s %.1f\n", $1, $2 / 1000 }' >> "$work/times"
    echo "reader $(bench scan "$tree_w" 1 "$(windows "$work/reader.list")" | milliseconds)" >> "$work/times"
    echo "direct $(bench direct "$tree_w" 1 "$(windows "$work/direct.list")" | milliseconds)" >> "$work/times"
    echo "cmd $(bench command 1 "$(windows "$work/cmd.list")" cmd /c dir /s /b /ad "$tree_w" | milliseconds)" \
        >> "$work/times"
    echo "cmd-start $(bench command 1 NUL cmd /c rem | milliseconds)" >> "$work/times"
    echo "round $round done" >&2
done

# The same tree from all four: full Windows paths, sorted.
sed 's|/|\\|g; s|^|Z:|' "$work/find.list" | LC_ALL=C sort > "$work/find.sorted"
for list in reader direct cmd; do
    tr -d '\r' < "$work/$list.list" | LC_ALL=C sort > "$work/$list.sorted"
done
echo "== 20,000 folders, \"&All\": $(wc -l < "$work/find.sorted") folders listed by find"
for list in reader direct cmd; do
    if cmp -s "$work/$list.sorted" "$work/find.sorted"; then
        echo "   $list: the same tree"
    else
        echo "   $list: a DIFFERENT tree ($(wc -l < "$work/$list.sorted") folders)"
    fi
done
summarize "$work/times"

echo "== heap, 100,000 folders"
bench memory "$(windows "$trees/t100000")" | sed 's/^/   /'

echo "== start-up to the first painted tree, $((rounds * 3)) runs each (the about box closed at once)"
bench startup "$((rounds * 3))" "$(windows "$root/build/win32/dist/orvel.exe")" genvclass \
    "$(windows "$bin/trivial_window.exe")" OrvelaTrivialWindow > "$work/startup"
summarize "$work/startup"

echo "== the canvas, trees of 7 subfolders a folder"
largest=$(bench canvas 7 | tail -n 1)
echo "   laid out and a canvas made as the view makes it, $largest"
# The viewer itself, on trees of the first fixed drive a little smaller and
# a little larger than that.
folders=$(echo "$largest" | sed -n 's/^largest: \([0-9]*\) folders.*/\1/p')
for count in $((folders * 95 / 100)) $((folders * 105 / 100)); do
    make_tree "$state/prefix/drive_c/t$count" "$count" 7
    bench viewer "t$count" | head -n 1 | sed 's/^/   the viewer, C:\\/'
    # Gone again, so that the next start-up reads the same drive C:.
    rm -rf "$state/prefix/drive_c/t$count"
done
