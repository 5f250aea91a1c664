#!/usr/bin/env bash
# Checks that a cue really sounds: a private PulseAudio with a null sink,
# a recording of its monitor while the probe plays cues through Qt
# Multimedia, and the recording's peak level; and that the probe, which ends
# while its cues still sound, exits cleanly.
set -u
probe=$1
assets=$2

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run HOME=$work
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm \
  --load="module-native-protocol-unix" --load="module-null-sink sink_name=zelnull" \
  >"$work/pulse.log" 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start"; cat "$work/pulse.log"; exit 1; }
pactl set-default-sink zelnull

# Raw samples, so that the recording's length and level can be read while it
# grows; with a short latency the server hands them over as the sink plays
# them (by default it holds up to two seconds of them, which a recorder
# stopped early never gets).
rate=44100
recording() { sox -t raw -r $rate -e signed -b 16 -c 2 "$work/rec.raw" -n stat 2>&1; }
before=$(date +%s%N)
parecord -d zelnull.monitor --raw --format=s16le --rate=$rate --channels=2 --latency-msec=20 \
  >"$work/rec.raw" </dev/null &
pids+=($!)
# The probe starts once the recording is connected (slow on a loaded machine).
for _ in $(seq 200); do [ -n "$(pactl list short source-outputs 2>/dev/null)" ] && break; sleep 0.05; done
[ -n "$(pactl list short source-outputs 2>/dev/null)" ] || { echo "the recording did not start"; exit 1; }

mkdir -p "$work/app"
ln -s "$assets/sons" "$work/app/sons"
# The probe must end by itself with status 0: a crash on the way out (a
# signal, or PulseAudio's "Assertion ... failed") is a failure.
timeout 20 env QT_QPA_PLATFORM=offscreen "$probe" "$work/app" </dev/null 2>"$work/probe.err"
status=$?
cat "$work/probe.err" >&2
if [ "$status" -ne 0 ]; then
  echo "probe failed with status $status"; exit 1
fi
if grep -q "Assertion" "$work/probe.err"; then
  echo "probe hit an assertion on its way out"; exit 1
fi
ended=$(date +%s%N)
# The recorder stops once the recording holds the sound, or once it holds all
# that the sink played until the probe ended (from before the recorder
# started, so nothing the probe played is left out): whatever the sink plays
# reaches the recording some time after, later still on a loaded machine.
run=$(awk -v a="$before" -v b="$ended" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
peak=0 seconds=0
for _ in $(seq 300); do
  stat=$(recording)
  peak=$(awk '/Maximum amplitude/ {print $3}' <<<"$stat")
  seconds=$(awk '/Length/ {print $3}' <<<"$stat")
  awk -v p="${peak:-0}" -v s="${seconds:-0}" -v r="$run" 'BEGIN { exit !(p > 0.1 || s >= r) }' &&
    break
  sleep 0.05
done
kill "${pids[1]}" 2>/dev/null; wait "${pids[1]}" 2>/dev/null

echo "recorded ${seconds}s of the ${run}s from the recorder's start to the probe's end, peak amplitude ${peak}"
if ! awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.1) }'; then
  awk -v s="${seconds:-0}" -v r="$run" 'BEGIN { exit !(s < r) }' &&
    echo "the recording never caught up with the sink"
  echo "no sound reached the sink"; exit 1
fi
echo "1 passed, 0 failed"
