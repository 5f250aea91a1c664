#!/usr/bin/env bash
# Runs the Windows program's test program with what Wine needs around it: a
# private PulseAudio with a null sink (the cues are recorded from its
# monitor), a fresh Wine prefix of its own, made ahead of the first test,
# then the real X server of tests/x11/run.sh (Xvfb and openbox). Everything
# is stopped and removed afterwards.   Usage: run.sh PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine wineboot wineserver winepath pulseaudio pactl parec sox xclip import script wrestool icotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
pulse_pid=''
stop() {
  local status=$?
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && wait "$pulse_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$work/pulse"
export PULSE_RUNTIME_PATH=$work/pulse PULSE_SERVER=unix:$work/pulse/native
HOME=$work pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm \
  --load="module-native-protocol-unix socket=$work/pulse/native" \
  --load="module-null-sink sink_name=zelnull rate=44100 channels=2" \
  --load="module-always-sink" >"$work/pulse.log" 2>&1 </dev/null &
pulse_pid=$!
for _ in $(seq 200); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { echo "run.sh: PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }
pactl set-default-sink zelnull
export ZEL_SINK_MONITOR=zelnull.monitor

# A prefix of its own, made before the X server exists: no window, no
# installer of Mono or Gecko (not needed), no debug output.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$work
started=$(date +%s)
env -u DISPLAY wineboot --init >"$work/wineboot.log" 2>&1 ||
  { echo "run.sh: wineboot failed" >&2; cat "$work/wineboot.log" >&2; exit 1; }
wineserver -w
echo "run.sh: Wine prefix made in $(($(date +%s) - started)) s"
export ZEL_WINE_WORK=$work

bash "$here/../x11/run.sh" "$@"
