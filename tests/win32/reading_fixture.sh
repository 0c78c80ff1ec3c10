#!/usr/bin/env bash
# Fills a folder with the trees that the folder reader must survive, made
# on the Linux side because Wine cannot make links: symbolic links back to
# the folder itself, to a parent, to the drive root (the folder itself is
# mapped as a drive), to a sibling; names that the ANSI code page cannot
# spell; and a chain of folders deeper than the ANSI path limit.
#   reading_fixture.sh FOLDER
set -euo pipefail
cd "$1"

mkdir -p loops/real/sub loops/twice/c loops/up/inner
ln -s . loops/self
ln -s . loops/twice/a
ln -s . loops/twice/b
ln -s real loops/sibling
ln -s .. loops/up/inner/back
ln -s .. loops/drive
ln -s nowhere loops/dangling

# U+0101 reads as "a" in a best-fit ANSI listing; U+4E2D U+6587 as "??";
# U+00E9 is in the code page.
mkdir -p names/a/inside $'names/\xc4\x81/other' $'names/\xe4\xb8\xad\xe6\x96\x87/deep' $'names/\xc3\xa9/in'

# Ten levels of 29-character names: the ninth passes the 259 characters
# that an ANSI path may have.
path=long
for _ in $(seq 10); do
    path=$path/abcdefghijklmnopqrstuvwxyz012
done
mkdir -p "$path"
