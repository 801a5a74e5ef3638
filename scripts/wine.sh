#!/usr/bin/env bash
# Runs a Windows program in the project's own Wine prefix, so that nobody's settings or banks are touched.
# Without a display it gets a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${QVL_WINEPREFIX:-$root/build/wine} WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
mkdir -p "$WINEPREFIX"
if [[ -z ${DISPLAY:-} ]]; then
  # Wine's background programs must end before their display does.
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash -c 'wine "$@"; status=$?; wineserver -k; exit $status' - "$@"
fi
exec wine "$@"
