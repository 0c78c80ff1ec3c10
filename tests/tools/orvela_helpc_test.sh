#!/usr/bin/env bash
# End-to-end cases of orvela-helpc: both outputs from the real help source,
# and the faults that must end with their exit code and message and leave no
# output behind.
#   orvela_helpc_test.sh PATH_TO_ORVELA_HELPC PATH_TO_HELP_SOURCE
set -uo pipefail
tool=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

fail() {
    failed=$((failed + 1))
    echo "FAIL $*"
}

# expect_fault NAME STATUS FRAGMENT OUTPUT ARGS...: the exit status, the
# fragment on stderr, and neither OUTPUT nor a leftover part file.
expect_fault() {
    local name=$1 wanted=$2 fragment=$3 output=$4 status
    shift 4
    "$tool" "$@" >/dev/null 2>"$work/errors"
    status=$?
    if [ "$status" -ne "$wanted" ] || ! grep -qF -- "$fragment" "$work/errors"; then
        fail "$name: exit $status, stderr [$(cat "$work/errors")], wanted $wanted and [$fragment]"
    elif [ -e "$output" ] || [ -e "$output.part" ]; then
        fail "$name: left $output behind"
    else
        passed=$((passed + 1))
    fi
}

# The real source: a help file (by its magic) and a contents file, which
# name each other by the output's base name.
if "$tool" "$source" --hlp "$work/guide.hlp" && "$tool" "$source" --cnt "$work/guide.cnt"; then
    magic=$(od -An -tx1 -N4 "$work/guide.hlp" | tr -d ' ')
    [ "$magic" = "3f5f0300" ] && passed=$((passed + 1)) || fail "help file magic $magic"
    grep -qa "guide.cnt" "$work/guide.hlp" && passed=$((passed + 1)) || fail "the help file does not name guide.cnt"
    [ "$(head -n 1 "$work/guide.cnt")" = $':Base guide.hlp\r' ] && passed=$((passed + 1)) ||
        fail "contents file starts with [$(head -n 1 "$work/guide.cnt")]"
else
    fail "the real source does not compile"
fi

printf '@title T\nText first\n' > "$work/bad.help"
expect_fault "source fault" 1 "bad.help:2: text before the first topic" "$work/bad.hlp" "$work/bad.help" --hlp "$work/bad.hlp"
expect_fault "source fault, contents" 1 "bad.help:2:" "$work/bad.cnt" "$work/bad.help" --cnt "$work/bad.cnt"
expect_fault "missing source" 2 "cannot read" "$work/none.hlp" "$work/none.help" --hlp "$work/none.hlp"
expect_fault "unknown kind" 2 "unknown output kind" "$work/x.rtf" "$source" --rtf "$work/x.rtf"
expect_fault "missing output" 2 "usage:" "$work/x" "$source" --hlp
expect_fault "unwritable output" 2 "cannot write" "$work/no/dir/x.hlp" "$source" --hlp "$work/no/dir/x.hlp"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
