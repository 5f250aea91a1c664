#!/usr/bin/env bash
# The soak: ZeL's main window with all ten countdowns restarted as they end,
# SOAK_HOURS simulated hours (24) with the ticks driven as fast as they go,
# then SOAK_REAL_SECONDS (600) on the window's own timers, under an X server
# and a PulseAudio of its own (the cues play through the real sound path
# into a null sink). Prints the count of ends of each countdown against the
# expected count and the memory slope of each phase; fails when an end was
# lost or doubled. Not a test: nothing here runs under ctest or CI.
#   Usage: bash bench/soak.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/out/bench}
hours=${SOAK_HOURS:-24}
real=${SOAK_REAL_SECONDS:-600}

for tool in Xvfb cmake pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done

echo "== building the soak (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF \
  -DZEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target zel_soak -j"$(nproc)" >/dev/null

work=$(mktemp -d)
pids=()
stop() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run HOME=$work
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm \
  --load="module-native-protocol-unix" --load="module-null-sink sink_name=zelnull" \
  >"$work/pulse.log" 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "soak: PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }
pactl set-default-sink zelnull

out=$build/soak.txt
echo "== $hours simulated hours, then $real real seconds ($DISPLAY, $(nproc) cores); samples in $out"
status=0
"$build/zel_soak" --hours "$hours" --real-seconds "$real" >"$out" 2>"$build/soak.err" || status=$?
grep -v '^sample' "$out"
# The memory at the start and end of each phase.
awk '$1 == "sample" && $2 != "phase" { if (!($2 in first)) first[$2] = $5; last[$2] = $5 }
     END { for (p in first) printf "rss %s: %d KiB first, %d KiB last\n", p, first[p], last[p] }' "$out"
exit "$status"
