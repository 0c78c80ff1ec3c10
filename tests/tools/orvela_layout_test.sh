#!/usr/bin/env bash
# End-to-end cases of orvela-layout: worked layouts compared line by line,
# and bad inputs that must end with exit code 2 and name the line.
#   orvela_layout_test.sh PATH_TO_ORVELA_LAYOUT
set -uo pipefail
tool=$1
passed=0
failed=0
T=$'\t'

# expect_output NAME "ARGS" INPUT EXPECTED
expect_output() {
    local name=$1 args=$2 input=$3 expected=$4 actual status
    # shellcheck disable=SC2086
    actual=$(printf '%s' "$input" | "$tool" $args 2>&1)
    status=$?
    if [ "$status" -eq 0 ] && [ "$actual" == "$expected" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name (exit $status)"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/    /'
    fi
}

# expect_error NAME "ARGS" INPUT FRAGMENT: exit code 2, FRAGMENT on stderr,
# nothing on stdout.
expect_error() {
    local name=$1 args=$2 input=$3 fragment=$4 output errors status
    errors=$(mktemp)
    # shellcheck disable=SC2086
    output=$(printf '%s' "$input" | "$tool" $args 2>"$errors")
    status=$?
    if [ "$status" -eq 2 ] && [ -z "$output" ] && grep -qF -- "$fragment" "$errors"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name: exit $status, stdout [$output], stderr [$(cat "$errors")], wanted [$fragment]"
    fi
    rm -f "$errors"
}

# textHeight 13: sideMargin 20, boxRise 54. Three boxes of width 32 pack as
# 52 x 71 each: two side by side in front, one behind.
expect_output "three small boxes" "" \
"0${T}20${T}root
1${T}28${T}a
1${T}28${T}b
1${T}28${T}c
" \
"0 0 0 104 163 116 0 524 0 root
1 0 0 20 17 32 0 532 0 a
1 52 0 20 17 32 0 532 1 b
1 0 71 20 17 32 0 532 2 c"

# Widths 100, 60, 60 stand one behind the other, widest first; the two
# narrow ones keep their listing order.
expect_output "wide and narrow stacked" "" \
"0${T}10${T}root
1${T}56${T}narrow1
1${T}96${T}wide
1${T}56${T}narrow2
" \
"0 0 0 120 234 132 0 514 0 root
1 0 0 20 17 100 0 600 0 wide
1 0 71 20 17 60 0 560 1 narrow1
1 0 142 20 17 60 0 560 2 narrow2"

# One child: the area is the child plus its margins, plus the front strip.
expect_output "single child" "" \
"0${T}5${T}root
1${T}40${T}only
" \
"0 0 0 64 92 76 0 509 0 root
1 0 0 20 17 44 0 544 0 only"

# A front face of 536 pixels carries a second copy of a name 0 wide.
expect_output "label repeated" "" \
"0${T}0${T}r
1${T}500${T}big
" \
"0 0 0 524 92 536 1 504 0 r
1 0 0 20 17 504 0 1004 0 big"

expect_output "root alone" "" \
"0${T}3${T}C:\\
" \
"0 0 0 20 17 32 0 507 0 C:\\"

# textHeight 11: sideMargin 18, boxRise 48. A collapsed folder keeps its
# children in the input; they are listed, not laid out. Names may have
# blanks; CRLF line ends are accepted.
expect_output "collapsed subtree, text height 11" "--text-height 11" \
"0${T}10${T}root"$'\r'"
1${T}56${T}n 1${T}c"$'\r'"
2${T}5${T}x
3${T}5${T}y y
2${T}5${T}z
1${T}40${T}last
" \
"0 0 0 78 151 90 0 514 0 root
1 0 0 20 17 60 0 560 0 n 1
2 - - - - - - - - x
3 - - - - - - - - y y
2 - - - - - - - - z
1 0 65 20 17 44 0 544 1 last"

expect_output "text height as one argument" "--text-height=11" \
"0${T}5${T}root
1${T}40${T}only
" \
"0 0 0 62 86 74 0 509 0 root
1 0 0 20 17 44 0 544 0 only"

expect_error "depth jumps two levels" "" "0${T}1${T}r
1${T}1${T}a
3${T}1${T}b
" "line 3"
expect_error "second root" "" "0${T}1${T}r
1${T}1${T}a
0${T}1${T}s
" "line 3: a second root"
expect_error "first line not the root" "" "1${T}1${T}a
" "line 1"
expect_error "depth not a number" "" "0${T}1${T}r
x${T}1${T}a
" "line 2: depth \"x\""
expect_error "width not a number" "" "0${T}12px${T}r
" "line 1: name width \"12px\""
expect_error "negative width" "" "0${T}1${T}r
1${T}-3${T}a
" "line 2: name width \"-3\""
expect_error "too few fields" "" "0${T}1${T}r
1 1 a
" "line 2"
expect_error "unknown fourth field" "" "0${T}1${T}r
1${T}1${T}a${T}x
" "line 2: the fourth field"
expect_error "empty name" "" "0${T}1${T}r
1${T}1${T}
" "line 2: the name is empty"
expect_error "no input" "" "" "no input"
expect_error "blank line" "" "0${T}1${T}r

1${T}1${T}a
" "line 2"
expect_error "bad text height" "--text-height abc" "0${T}1${T}r
" "--text-height"
expect_error "unknown option" "--fast" "0${T}1${T}r
" "unknown argument"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
