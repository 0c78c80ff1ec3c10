#!/usr/bin/env bash
# Maps a drive letter of the test session's Wine prefix to a new, empty
# temporary folder, or removes the mapping and the folder again. A drive
# root lists no "." and ".." entries, which the tree tests need to see.
# A fill script, when given, is run on the new folder.
#   drive_fixture.sh map STATE_DIR LETTER [FILL_SCRIPT]
#   drive_fixture.sh unmap STATE_DIR LETTER
set -euo pipefail
action=$1
state=$2
letter=$3
link=$state/prefix/dosdevices/$letter:
record=$state/drive-$letter.folder

unmap() {
    rm -f "$link"
    if [ -f "$record" ]; then
        rm -rf "$(cat "$record")"
        rm -f "$record"
    fi
}

case $action in
    map)
        unmap
        folder=$(mktemp -d "${TMPDIR:-/tmp}/orvela-drive-$letter.XXXXXX")
        echo "$folder" > "$record"
        [ -z "${4:-}" ] || "$4" "$folder"
        ln -s "$folder" "$link"
        echo "drive $letter: -> $folder"
        ;;
    unmap) unmap ;;
    *) echo "usage: $0 map|unmap STATE_DIR LETTER" >&2; exit 2 ;;
esac
