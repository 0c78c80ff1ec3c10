#!/usr/bin/env bash
# Runs a Windows program of the build inside the test session's Wine prefix
# and X server (see session.sh). ORVELA_WINE_STATE names the session.
set -uo pipefail
: "${ORVELA_WINE_STATE:?the Wine test session is not set}"
# shellcheck disable=SC1091
. "$ORVELA_WINE_STATE/env"
# Wine may start helper processes (the desktop, services) that live on after
# the program; they inherit its output, so that goes to a file rather than
# to the caller's pipe, which would otherwise stay open.
# The file stays behind in logs/, so a run that is killed on a time-out
# still shows how far it got.
mkdir -p "$ORVELA_WINE_STATE/logs"
output=$ORVELA_WINE_STATE/logs/$(basename "$1" .exe).log
wine "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
exit $status
