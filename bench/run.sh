#!/usr/bin/env bash
# ZeL's first benchmark. Builds, in this run and with the same flags, ZeL and
# a floor program (a bare Qt Widgets window with one one-second timer), then
# measures both under an X server of its own and prints medians:
#   1. the time from exec to the main window being mapped;
#   2. resident memory three seconds after the start (VmRSS, VmHWM);
#   3. CPU time and wake-ups over 30 idle seconds, ZeL running all ten
#      countdowns of its window (read back from its kept-countdowns file
#      before the measure), the floor its one timer;
#   4. how late, against the wall clock, countdowns of 0:00:10, 0:01:00 and
#      0:02:00 end (the moment the window's code plays the end cue);
#   5. how late the end of a countdown reaches the player on the real path:
#      the installed program, its sound module playing into a PulseAudio
#      null sink of its own, its message box, the clock started by the
#      Return key as the X server saw it (bench/endwatch.cpp); without a
#      window manager, then under openbox and under mutter (WMS).
# Not a test: nothing here runs under ctest or CI.
#   Usage: bash bench/run.sh        (RUNS=N for more or fewer start-ups)
#          ENDS_ONLY=1 bash bench/run.sh     (the end on the real path alone)
#          CPU_ONLY=1 bash bench/run.sh      (the idle CPU and wake-ups alone)
#          AGAINST=DIR bash bench/run.sh     (the end also for the source tree
#                                             in DIR, in turns with this one)
#          RT=1 bash bench/run.sh            (the servers, the window manager
#                                             and the programs measured at a
#                                             real-time priority, as root)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/out/bench}
runs=${RUNS:-9}
idle=${IDLE_SECONDS:-30}
ends_only=${ENDS_ONLY:-0}
cpu_only=${CPU_ONLY:-0}
wms=${WMS-none openbox mutter}
against=${AGAINST:-}
# On a machine busy with other work, the scheduler's delays outweigh what is
# measured: RT=1 runs the X server, the audio server, the window manager and
# the measured programs (and what they start) under SCHED_FIFO, so that they
# run as on an idle machine. The builds keep their ordinary priority.
rt=()
[ "${RT:-0}" = 1 ] && rt=(chrt -f 1)

for tool in Xvfb xdotool cmake pulseaudio pactl xprop; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done

echo "== building ZeL and the floor (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF \
  -DZEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d)
xvfb_pid='' pulse_pid='' wm_pid='' bus_pid='' pids=()
stop() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_wm
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
# A window manager on the run's X server, as a desktop has one, until
# stop_wm: openbox with its own default settings, or mutter (GNOME's, a
# compositing manager) with a D-Bus session bus of its own.
start_wm() {
  case "$1" in
    none) return 0 ;;
    openbox) "${rt[@]}" openbox --sm-disable >"$work/wm.log" 2>&1 </dev/null & ;;
    mutter)
      : >"$work/bus"
      dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 </dev/null &
      bus_pid=$!
      for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
      DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus") \
        "${rt[@]}" mutter --x11 --replace --sm-disable >"$work/wm.log" 2>&1 </dev/null &
      ;;
    *) echo "bench: no such window manager: $1" >&2; return 1 ;;
  esac
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "bench: $1 did not start" >&2
  cat "$work/wm.log" >&2
  return 1
}
stop_wm() {
  [ -n "$wm_pid" ] || return 0
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=''
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null || true
    wait "$bus_pid" 2>/dev/null || true
    bus_pid=''
  fi
  # The manager's check window goes with it: the next one starts afresh.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || break
    sleep 0.1
  done
}
trap stop EXIT
trap 'exit 130' INT TERM

# A portable folder as a player has it, with a parameter file that puts the
# window at (100, 100) and turns the end messages and sounds on.
cmake --install "$build" --component portable --prefix "$work/zel" >/dev/null
printf '%s\r\n' '120:45|300:612|455:230|610:508' \
  '240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: ' \
  '1500:1500:0:1:1|13380:300:0:1:1|9030:300:0:1000:0' >"$work/zel/zel.prm"
zel="$work/zel/zel"
# Another source tree to compare the end with (an earlier commit, say), built
# and installed the same way; its runs take turns with this tree's.
if [ -n "$against" ]; then
  echo "== building the tree to compare with, $against, in $build-against"
  cmake -S "$against" -B "$build-against" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build-against" -j"${JOBS:-$(nproc)}" --target zel >/dev/null
  cmake --install "$build-against" --component portable --prefix "$work/against" >/dev/null
  cp "$work/zel/zel.prm" "$work/against/zel.prm"
fi
floor="$build/bench/zel_floor"
watch="$build/bench/zel_startwatch"
lateness="$build/bench/zel_lateness"
endwatch="$build/bench/zel_endwatch"

"${rt[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# An audio server of its own for the whole run, as a desktop has one: a null
# sink (16-bit stereo at 44.1 kHz) that every program here plays into.
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse" HOME="$work"
"${rt[@]}" pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm \
  --load="module-native-protocol-unix" \
  --load="module-null-sink sink_name=zelnull format=s16le rate=44100 channels=2" \
  >"$work/pulse.log" 2>&1 </dev/null &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "bench: PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }
pactl set-default-sink zelnull
echo "== X server $DISPLAY, $(nproc) cores, $runs start-ups of each program"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }

if [ "$ends_only" != 1 ]; then
# 1 and 2: start-up and memory, the programs taking turns.
[ "$cpu_only" = 1 ] && runs=0
: >"$work/floor.start" >"$work/text.start" >"$work/zel.start"
for i in $(seq "$runs"); do
  "$watch" 3 "$floor" >>"$work/floor.start" 2>/dev/null
  "$watch" 3 "$floor" --text >>"$work/text.start" 2>/dev/null
  "$watch" 3 "$zel" >>"$work/zel.start" 2>/dev/null
done
for f in floor text zel; do
  for c in 1 2 3; do awk -v c=$c '{ print $c }' "$work/$f.start" | median; done | paste -sd' ' >"$work/$f.med"
done
read -r floor_map floor_rss floor_hwm <"$work/floor.med"
read -r text_map text_rss text_hwm <"$work/text.med"
read -r zel_map zel_rss zel_hwm <"$work/zel.med"

# 3: CPU and wake-ups over idle seconds. The floor and ZeL run side by side
# (and, with AGAINST, the floor and the other tree's ZeL, in turns); ZeL is
# given its ten countdowns through the real pointer and keyboard, and they
# are read back from its kept-countdowns file before the measure.
# CPU time of all the process's threads, in nanoseconds (schedstat is finer
# than the clock ticks of /proc/PID/stat).
cpu_ns() {
  local total=0 run _
  for f in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$f" && total=$((total + run))
  done
  echo "$total"
}
# Wake-ups of all the process's threads: each time one went to sleep and was
# woken again (its voluntary context switches).
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n + 0 }'
}
# Whether the kept-countdowns file lists the ten countdowns typed as running:
# the eight city boxes from 1:00:00, the gold stopwatch (15 minutes) and the
# free countdown from 0:50:00 (each line keeps the seconds left when it was
# written: the free countdown's once its message is given).
ten_running() {
  [ -f "$1" ] || return 1
  awk '($1 ~ /^T[0-7]$/ && $3 > 3590 && $3 <= 3600) || ($1 == "Or" && $3 > 890 && $3 <= 900) ||
       ($1 == "Libre" && $3 > 2990 && $3 <= 3000) { n[$1] = 1 }
       END { c = 0; for (k in n) c++; exit c == 10 ? 0 : 1 }' "$1"
}
# Gives a ZeL just started the ten countdowns.
give_ten() {
  local pid=$1 i x y
  for _ in $(seq 100); do
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
    sleep 0.1
  done
  sleep 0.5
  # The eight city boxes, at (100, 100) + their place; then gold and free.
  for i in 0 1 2 3 4 5 6 7; do
    x=$((100 + (i % 2 == 0 ? 36 : 112) + 28)) y=$((100 + 20 + 20 * (i / 2) + 8))
    xdotool mousemove "$x" "$y" click 1
    xdotool type --delay 5 "1:00:00"
    xdotool key Return
  done
  xdotool mousemove 132 109 click 1
  xdotool mousemove 152 109 click 1
  sleep 0.5
  xdotool type --delay 5 "0:50:00" && xdotool key Return
  sleep 0.5
  xdotool type --delay 5 "fin" && xdotool key Return
  xdotool mousemove 600 600
}
cpu_rounds=${CPU_ROUNDS:-3}
cpu_trees=zel
[ -n "$against" ] && cpu_trees="zel against"
echo "== CPU: $cpu_rounds rounds of $idle idle seconds"
for r in $(seq "$cpu_rounds"); do
  for tree in $cpu_trees; do
    program=$zel dir=$work/zel
    [ "$tree" = against ] && program=$work/against/zel dir=$work/against
    ok=''
    for attempt in 1 2 3; do
      # Each round starts afresh: countdowns kept from an earlier round would
      # come back running, and the clicks would stop them.
      rm -f "$dir/zel.decomptes"
      "$floor" 2>/dev/null & fp=$!
      "$program" 2>/dev/null & zp=$!
      pids=("$fp" "$zp")
      give_ten "$zp"
      for _ in $(seq 50); do ten_running "$dir/zel.decomptes" && break; sleep 0.1; done
      if ten_running "$dir/zel.decomptes"; then ok=1; break; fi
      echo "bench: round $r ($tree), attempt $attempt: not all ten countdowns run; again" >&2
      cat "$dir/zel.decomptes" >&2 2>/dev/null || true
      kill "$fp" "$zp"; wait "$fp" "$zp" 2>/dev/null || true
      pids=()
    done
    [ -n "$ok" ] || { echo "bench: the ten countdowns could not be given" >&2; exit 1; }
    sleep 1
    f0=$(cpu_ns "$fp") z0=$(cpu_ns "$zp") fw0=$(wakeups "$fp") zw0=$(wakeups "$zp")
    sleep "$idle"
    f1=$(cpu_ns "$fp") z1=$(cpu_ns "$zp") fw1=$(wakeups "$fp") zw1=$(wakeups "$zp")
    # Still all ten at the end of the measure.
    ten_running "$dir/zel.decomptes" || { echo "bench: a countdown stopped during the measure" >&2; exit 1; }
    kill "$fp" "$zp"; wait "$fp" "$zp" 2>/dev/null || true
    pids=()
    awk -v a="$f0" -v b="$f1" -v s="$idle" 'BEGIN { printf "%.3f\n", (b - a) / 1e6 / s }' >>"$work/floor.cpu.$tree"
    awk -v a="$z0" -v b="$z1" -v s="$idle" 'BEGIN { printf "%.3f\n", (b - a) / 1e6 / s }' >>"$work/$tree.cpu"
    awk -v a="$fw0" -v b="$fw1" -v s="$idle" 'BEGIN { printf "%.2f\n", (b - a) / s }' >>"$work/floor.wake.$tree"
    awk -v a="$zw0" -v b="$zw1" -v s="$idle" 'BEGIN { printf "%.2f\n", (b - a) / s }' >>"$work/$tree.wake"
  done
done
floor_cpu=$(median <"$work/floor.cpu.zel")
zel_cpu=$(median <"$work/zel.cpu")
floor_wake=$(median <"$work/floor.wake.zel")
zel_wake=$(median <"$work/zel.wake")

# 4: lateness. Five windows side by side with precise timers, two with
# coarse ones for comparison; each runs four countdowns at once.
if [ "$cpu_only" != 1 ]; then
echo "== lateness: 0:00:10, 0:01:00 and 0:02:00 countdowns (about two minutes)"
for r in 1 2 3 4 5; do "$lateness" >"$work/late.$r" 2>/dev/null & pids+=($!); done
for r in 1 2; do "$lateness" --coarse >"$work/coarse.$r" 2>/dev/null & pids+=($!); done
wait "${pids[@]}" || true
pids=()
fi
late() { cat "$work"/$1.* 2>/dev/null | awk -v n="$2" '$1 == n { print $3 }' | median; }

fi

# 5: the end on the real path, under each window manager of WMS. Each run
# starts the installed program, ends a countdown of 0:00:04 in its box T(0)
# once (the first end since it started) and twice more (later ends, the same
# cue again), and closes it.
end_runs=${END_RUNS:-7}
[ "$cpu_only" = 1 ] && wms=''
for wm in $wms; do
  echo "== the end of a countdown on the real path, window manager: $wm; $end_runs runs of the installed program"
  start_wm "$wm"
  for r in $(seq "$end_runs"); do
    # Each run starts afresh: no countdown kept from an earlier run to take up.
    rm -f "$work/zel/zel.decomptes"
    "${rt[@]}" "$endwatch" --seconds 4 --later 2 --sink zelnull "$work/zel/sons/fc1.wav" "$zel" >>"$work/ends.$wm" 2>/dev/null || true
    [ -n "$against" ] || continue
    rm -f "$work/against/zel.decomptes"
    "${rt[@]}" "$endwatch" --seconds 4 --later 2 --sink zelnull "$work/against/sons/fc1.wav" "$work/against/zel" >>"$work/ends.against.$wm" 2>/dev/null || true
  done
  stop_wm
done

if [ "$ends_only" != 1 ]; then
echo
echo "ZeL against the floor that shows text (zel_floor --text: ZeL's eight text boxes and twelve labels), medians"
printf '  %-36s %9s %9s %7s %12s\n' "" "floor" "ZeL" "ratio" "target"
printf '  %-36s %9s %9s %7s %12s\n' "exec to window mapped (ms)" "$text_map" "$zel_map" "$(ratio "$zel_map" "$text_map")" "<= 1.20"
printf '  %-36s %9s %9s %7s %12s\n' "VmRSS after 3 s (kB)" "$text_rss" "$zel_rss" "$(ratio "$zel_rss" "$text_rss")" "<= 1.15"
printf '  %-36s %9s %9s %7s %12s\n' "VmHWM after 3 s (kB)" "$text_hwm" "$zel_hwm" "$(ratio "$zel_hwm" "$text_hwm")" "<= 1.15"
echo
echo "The same against the bare floor (a window with one timer and no text), for reference"
printf '  %-36s %9s %9s %7s\n' "exec to window mapped (ms)" "$floor_map" "$zel_map" "$(ratio "$zel_map" "$floor_map")"
printf '  %-36s %9s %9s %7s\n' "VmRSS after 3 s (kB)" "$floor_rss" "$zel_rss" "$(ratio "$zel_rss" "$floor_rss")"
printf '  %-36s %9s %9s %7s\n' "VmHWM after 3 s (kB)" "$floor_hwm" "$zel_hwm" "$(ratio "$zel_hwm" "$floor_hwm")"
echo
echo "Idle with ten countdowns running, side by side with the bare floor (one timer), per second, medians"
printf '  %-36s %9s %9s %7s %12s\n' "" "floor" "ZeL" "ratio" "target"
printf '  %-36s %9s %9s %7s %12s\n' "CPU (ms/s)" "$floor_cpu" "$zel_cpu" "$(ratio "$zel_cpu" "$floor_cpu")" "ZeL <= 1"
printf '  %-36s %9s %9s %7s %12s\n' "wake-ups (/s)" "$floor_wake" "$zel_wake" "$(ratio "$zel_wake" "$floor_wake")" "ZeL <= 2"
if [ -n "$against" ]; then
  printf '  %-36s %9s %9s %7s\n' "the other tree: CPU (ms/s)" "$(median <"$work/floor.cpu.against")" "$(median <"$work/against.cpu")" \
    "$(ratio "$(median <"$work/against.cpu")" "$(median <"$work/floor.cpu.against")")"
  printf '  %-36s %9s %9s %7s\n' "the other tree: wake-ups (/s)" "$(median <"$work/floor.wake.against")" "$(median <"$work/against.wake")" \
    "$(ratio "$(median <"$work/against.wake")" "$(median <"$work/floor.wake.against")")"
fi
echo "  (ten countdowns read back from the kept-countdowns file before and after each measure;"
echo "   wake-ups: voluntary context switches of all the process's threads)"
echo
echo "End of a countdown against the wall clock, ms late (median; target: 0:01:00 within 50)"
printf '  %-28s %10s %10s\n' "" "precise" "coarse"
printf '  %-28s %10s %10s\n' "city box, 0:00:10" "$(late late fc1)" "$(late coarse fc1)"
printf '  %-28s %10s %10s\n' "city box, 0:01:00" "$(late late ff1)" "$(late coarse ff1)"
printf '  %-28s %10s %10s\n' "city box, 0:02:00" "$(late late fc2)" "$(late coarse fc2)"
printf '  %-28s %10s %10s\n' "free countdown, 0:01:00" "$(late late FinLibre)" "$(late coarse FinLibre)"
echo
fi
[ -n "$wms" ] || exit 0
echo "End of a 0:00:04 countdown on the real path, ms after its deadline (Return key + 4 s),"
echo "medians of $end_runs first ends and $((2 * end_runs)) later ends; target: box within 5 and stream within 3"
# Column c of the lines starting with kind, as a median.
ends() { awk -v k="$2" -v c="$3" '$1 == k && $c != "-" { print $c }' "$work/ends.$1" | median; }
rows=$wms
[ -n "$against" ] && rows=$(for wm in $wms; do echo "$wm against.$wm"; done)
for wm in $rows; do
  missing=$(awk '($1 == "first" || $1 == "later") && ($2 == "-" || $3 == "-" || $4 == "-")' "$work/ends.$wm" | wc -l)
  exits=$(awk '$1 == "exit" { print $2 $3 }' "$work/ends.$wm" | sort | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
  case "$wm" in
    none) title="without a window manager" ;;
    against.none) title="the other tree, without one" ;;
    against.*) title="the other tree, under ${wm#against.}" ;;
    *) title="under $wm" ;;
  esac
  printf '  %-34s %10s %10s %10s\n' "$title" "box mapped" "stream" "sound"
  printf '  %-34s %10s %10s %10s\n' "first end since the program started" "$(ends "$wm" first 2)" "$(ends "$wm" first 3)" "$(ends "$wm" first 4)"
  printf '  %-34s %10s %10s %10s\n' "later end (the same cue again)" "$(ends "$wm" later 2)" "$(ends "$wm" later 3)" "$(ends "$wm" later 4)"
  printf '  %-34s %10s\n' "sink's own start-up delay" "$(awk '$1 == "sink" && $2 != "-" { print $2 }' "$work/ends.$wm" | median)"
  printf '  %-34s %10s\n' "a plain window mapped (the floor)" "$(awk '$1 == "wm" && $2 != "-" { print $2 }' "$work/ends.$wm" | median)"
  echo "  (X server clock against ours: $(awk '$1 == "xclock" { print $2 }' "$work/ends.$wm" | median) ms;"
  echo "   ends with an event missing: $missing; program exits: ${exits:-none})"
  # Which event those ends missed ("-": box, stream or sound never seen).
  awk '($1 == "first" || $1 == "later") && ($2 == "-" || $3 == "-" || $4 == "-") { print "   missing in: " $0 }' "$work/ends.$wm"
done
echo "  (box mapped: the MapNotify of the box, of its frame under a window manager; the sink's"
echo "   delay: from a new stream to its first sound at the sink, for a client that writes at once;"
echo "   a plain window: from the watch's own map request of a window to its MapNotify on the root)"
