#!/usr/bin/env bash
# The program's notice reaches a real notification service: on an X server
# of its own (Xvfb, openbox) and a private session bus, dunst shows the
# notice of the countdowns that ended while ZeL was closed; closing ZeL's box
# takes it off again; a notice without a box is an ordinary one, and a click
# on it brings ZeL forward. dbus-monitor and dunst's own count and history
# say so.
# Needs no display and no standard input.
#   Usage: dunst.sh PROGRAM [SCREENSHOT.png]
set -euo pipefail

program=$1
shot=${2:-}
for tool in Xvfb xdpyinfo openbox dbus-daemon dbus-send dbus-monitor dunst dunstctl xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "dunst.sh: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
pids=()
stop() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Waits up to ten seconds for a command to succeed.
until_ok() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "dunst.sh: gave up waiting for: $*" >&2
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 </dev/null &
pids+=($!)
until_ok test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
# The window manager only once the server answers its clients.
until_ok xdpyinfo
openbox --sm-disable >"$work/openbox.log" 2>&1 </dev/null &
pids+=($!)
until_ok sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# A bus of its own, without the system's service files: dunst is started
# here, not by the bus.
mkdir "$work/bus"
cat >"$work/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/address" \
  >"$work/bus.log" 2>&1 </dev/null &
pids+=($!)
until_ok test -s "$work/address"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

dbus-monitor "interface='org.freedesktop.Notifications'" >"$work/monitor.log" 2>&1 </dev/null &
pids+=($!)

cat >"$work/dunstrc" <<'EOF'
[global]
    font = DejaVu Sans 11
    width = 420
    height = 200
    origin = top-right
    offset = 20x150
    frame_width = 2
    icon_position = left
    max_icon_size = 64
[urgency_critical]
    background = "#2b2b2b"
    foreground = "#ffffff"
    frame_color = "#d03030"
    timeout = 0
EOF
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 </dev/null &
pids+=($!)
has_service() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'true'
}
until_ok has_service

# The settings of the build, and a gold stopwatch that ended while the
# program was closed (started an hour ago, 15 minutes long).
cp "$(dirname "$program")/zel.prm" "$work/zel.prm"
started=$(($(date +%s) * 1000 - 3600 * 1000))
printf 'ZeL décomptes 1\nOr %s 900\nfin\n' "$started" >"$work/zel.decomptes"

QT_QPA_PLATFORM=xcb "$program" --settings "$work/zel.prm" >"$work/zel.log" 2>&1 </dev/null &
zel_pid=$!
pids+=("$zel_pid")

displayed() { [ "$(dunstctl count displayed)" -ge 1 ]; }
until_ok displayed
until_ok grep -q 'Fin du chronomètre pour la récolte d' "$work/monitor.log"
if [ -n "$shot" ]; then
  sleep 0.5 # dunst draws its window after it counts the notice
  import -window root "$shot"
  echo "dunst.sh: screenshot in $shot"
fi

# What the program sent, as the bus carried it.
for expected in 'string "ZeL"' 'string "Fin du chronomètre pour la récolte d' \
  'string "urgency"' 'byte 2' 'string "suppress-sound"' 'boolean true' \
  'string "desktop-entry"'; do
  grep -qF "$expected" "$work/monitor.log" ||
    { echo "dunst.sh: the notice lacks: $expected" >&2; exit 1; }
done

# The player closes ZeL's box, once it has the focus: the notice goes too.
box_active() {
  xprop -id "$(xdotool getactivewindow)" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG
}
until_ok box_active
xdotool key Return
until_ok grep -q 'member=CloseNotification' "$work/monitor.log"
gone() { [ "$(dunstctl count displayed)" -eq 0 ]; }
until_ok gone
dunstctl history >"$work/history.json"
grep -q 'Fin du chronomètre pour la récolte d' "$work/history.json" ||
  { echo "dunst.sh: dunst's history lacks the notice" >&2; cat "$work/history.json" >&2; exit 1; }
grep -q '"ZeL"' "$work/history.json" ||
  { echo "dunst.sh: dunst's history does not name ZeL" >&2; exit 1; }
kill -0 "$zel_pid" # still running after its box closed
# Run from the build folder, the program has no installed icon: it sends
# its picture.
grep -qF 'string "image-data"' "$work/monitor.log" ||
  { echo "dunst.sh: the notice of a portable program lacks its picture" >&2; exit 1; }
kill "$zel_pid"
wait "$zel_pid" 2>/dev/null || true
echo "dunst.sh: dunst showed the notice and took it off with the box"

# Installed, with its icon in the icon theme beside it: the notice names
# the icon instead of carrying it.
app_id=io.github.zel_compagnon.ZeL
mkdir -p "$work/prefix/bin" "$work/prefix/share/icons/hicolor/scalable/apps"
cp "$program" "$work/prefix/bin/zel"
cp "$(dirname "$0")/../../assets/pictures/icon.svg" \
  "$work/prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
printf 'ZeL décomptes 1\nOr %s 900\nfin\n' "$started" >"$work/zel.decomptes"
seen=$(wc -l <"$work/monitor.log")
second() { tail -n +"$((seen + 1))" "$work/monitor.log"; }
QT_QPA_PLATFORM=xcb "$work/prefix/bin/zel" --settings "$work/zel.prm" >"$work/zel2.log" 2>&1 \
  </dev/null &
zel_pid=$!
pids+=("$zel_pid")
until_ok sh -c "tail -n +$((seen + 1)) '$work/monitor.log' | grep -q 'int32 -1'"
second | grep -A3 'member=Notify' | grep -qF "string \"$app_id\"" ||
  { echo "dunst.sh: the installed program's notice does not name its icon" >&2; exit 1; }
if second | grep -qF 'string "image-data"'; then
  echo "dunst.sh: the installed program's notice carries a picture besides" >&2
  exit 1
fi
kill "$zel_pid"
wait "$zel_pid" 2>/dev/null || true
echo "dunst.sh: the installed program names its icon"

# A gold stopwatch that ends two seconds after the start, while another
# window has the focus (the browser, for a player): ZeL's window asks for
# the player, and the notice comes without a box.
urgent() {
  for id in $(xdotool search --pid "$1" --name '^ZeL$'); do
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && return 0
  done
  return 1
}
dunstctl close-all
printf 'ZeL décomptes 1\nOr %s 900\nfin\n' "$(($(date +%s) * 1000 - 898 * 1000))" \
  >"$work/zel.decomptes"
seen=$(wc -l <"$work/monitor.log")
QT_QPA_PLATFORM=xcb "$program" --settings "$work/zel.prm" >"$work/zel4.log" 2>&1 </dev/null &
zel_pid=$!
pids+=("$zel_pid")
until_ok xdotool search --onlyvisible --pid "$zel_pid" --name '^ZeL$'
xmessage -name browser 'a browser' >"$work/xmessage.log" 2>&1 </dev/null &
pids+=($!)
until_ok xdotool search --onlyvisible --name '^browser$'
until_ok urgent "$zel_pid"
until_ok sh -c "tail -n +$((seen + 1)) '$work/monitor.log' | grep -q 'Fin du chronomètre'"
until_ok displayed
if [ -n "$shot" ]; then
  sleep 0.5
  import -window root "${shot%.png}_focus_elsewhere.png"
  echo "dunst.sh: screenshot in ${shot%.png}_focus_elsewhere.png"
fi
# That notice has no box to take it off: an ordinary one that expires, and
# a click on it (dunst's default action) brings the strip forward.
notice=$(second | awk '/member=Notify$/ { on = 1; next } /^[a-z]/ { on = 0 } on')
for expected in 'string "default"' 'string "Afficher"' 'byte 1' 'int32 10000'; do
  grep -qF "$expected" <<<"$notice" ||
    { echo "dunst.sh: the gold stopwatch's notice lacks: $expected" >&2; exit 1; }
done
if grep -qF 'byte 2' <<<"$notice"; then
  echo "dunst.sh: the gold stopwatch's notice is critical" >&2
  exit 1
fi
strip_active() {
  local active
  active=$(xdotool getactivewindow)
  [ "$(xdotool getwindowpid "$active")" = "$zel_pid" ] &&
    [ "$(xdotool getwindowname "$active")" = ZeL ]
}
if strip_active; then
  echo "dunst.sh: the strip had the focus before the click on the notice" >&2
  exit 1
fi
dunstctl action 0
until_ok grep -q 'member=ActionInvoked' "$work/monitor.log"
until_ok strip_active
kill "$zel_pid"
wait "$zel_pid" 2>/dev/null || true
echo "dunst.sh: an end while another window had the focus marked ZeL's window urgent," \
  "and a click on its notice brought the strip forward"

# A session bus that is not there (its socket gone): the box comes as
# before, at once. (With no address at all, the bus library may start a bus
# of its own for the X display, for Qt's own use; ZeL's notices never do.)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus/gone"
printf 'ZeL décomptes 1\nOr %s 900\nfin\n' "$started" >"$work/zel.decomptes"
QT_QPA_PLATFORM=xcb "$program" --settings "$work/zel.prm" >"$work/zel3.log" 2>&1 </dev/null &
zel_pid=$!
pids+=("$zel_pid")
boxes() { [ "$(xdotool search --onlyvisible --pid "$zel_pid" --name '^ZeL$' | wc -l)" -ge 2 ]; }
until_ok boxes
echo "dunst.sh: without a session bus the end shows its box alone"
