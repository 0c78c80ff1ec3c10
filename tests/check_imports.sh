#!/usr/bin/env bash
# Checks that a built program is a 32-bit GUI PE and imports only DLLs that
# every Windows has.
set -euo pipefail
program=$1
allowed="kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll advapi32.dll winmm.dll msvcrt.dll"
dump=$(i686-w64-mingw32-objdump -p "$program")
grep -q 'file format pei-i386' <<<"$dump" || { echo "$program: not a PE32 i386 image"; exit 1; }
grep -Eq '^Subsystem\s+00000002' <<<"$dump" || { echo "$program: not a Windows GUI program"; exit 1; }
status=0
while read -r dll; do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    if [[ " $allowed " != *" $lower "* ]]; then
        echo "$program imports $dll, which not every Windows has"
        status=1
    else
        echo "imports $dll"
    fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
exit $status
