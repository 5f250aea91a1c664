#!/usr/bin/env bash
# Runs a Windows test program under Wine, in a fresh Wine prefix of its own,
# removed afterwards, with no X server: the tests run on Qt's offscreen
# platform, and Wine's own windows (a message-only window) on its null
# display driver. The fonts are the system's DejaVu, as the Linux tests'.
# Its status is the program's: any failing case fails it.
#   Usage: run_under_wine.sh PROGRAM.exe [ARGS...]
set -euo pipefail
for tool in wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null; then
    echo "run_under_wine.sh: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done
[ -f "$1" ] || { echo "run_under_wine.sh: no program $1 (scripts/windows_tests.sh builds it)" >&2; exit 1; }

work=$(mktemp -d)
stop() {
  local status=$?
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

# No window, no installer of Mono or Gecko (not needed), no debug output.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$work
unset DISPLAY WAYLAND_DISPLAY
started=$(date +%s)
wineboot --init >"$work/wineboot.log" 2>&1 ||
  { echo "run_under_wine.sh: wineboot failed" >&2; cat "$work/wineboot.log" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$work/wineboot.log" 2>&1 ||
  { echo "run_under_wine.sh: the null display driver could not be chosen" >&2; exit 1; }
wineserver -w
echo "run_under_wine.sh: Wine prefix made in $(($(date +%s) - started)) s"

export QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu
wine "$@" </dev/null
