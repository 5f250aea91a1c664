#!/usr/bin/env bash
# Runs a test program against a real X server of its own, with a window
# manager, the program on Qt's xcb platform, and everything stopped
# afterwards, whatever the outcome. Needs no display and no standard input.
#   Usage: [ZEL_DESKTOP=NAME] run.sh PROGRAM [ARGS...]
# ZEL_XVFB_SCREEN: the Xvfb's screen, 1280x1024x24 unless given.
# ZEL_DESKTOP: openbox (the default), mutter or kwin (each in its X11 mode on
# an Xvfb, with a session bus of its own), or weston (a headless Wayland
# compositor whose XWayland is the X server; WAYLAND_DISPLAY is set too).
# The program learns which from ZEL_DESKTOP; when the desktop cannot start on
# this machine it is run all the same with ZEL_DESKTOP_FAILED saying why, and
# its desktop tests skip.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
desktop=${ZEL_DESKTOP:-openbox}
tools=(xdotool xprop xwininfo xdpyinfo)
case "$desktop" in
  openbox) tools+=(Xvfb openbox) ;;
  mutter) tools+=(Xvfb mutter dbus-daemon) ;;
  kwin) tools+=(Xvfb kwin_x11 dbus-daemon) ;;
  weston) tools+=(weston Xwayland) ;;
  *) echo "run.sh: unknown desktop $desktop" >&2; exit 1 ;;
esac
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid='' wm_pid='' bus_pid='' test_pid=''
stop() {
  local status=$?
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
failed=''

# Waits up to ten seconds for a window manager to say it runs on $DISPLAY.
wm_runs() {
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

if [ "$desktop" = weston ]; then
  # Weston starts its XWayland at the first X client and says on which display.
  # Its pixman renderer and debug protocols let weston-screenshooter take the
  # screen, Wayland windows too.
  weston --debug --use-pixman --backend=headless-backend.so --xwayland --socket=zel-wayland \
    --width=1280 \
    --height=1024 --idle-time=0 >"$work/wm.log" 2>&1 </dev/null &
  wm_pid=$!
  for _ in $(seq 150); do
    grep -q 'xserver listening on display' "$work/wm.log" && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/wm.log" | head -n1)
  if [ -n "$number" ]; then
    export DISPLAY=":$number" WAYLAND_DISPLAY=zel-wayland
    wm_runs || failed="weston's XWayland shows no window manager"
  else
    failed="weston did not start: $(tail -n3 "$work/wm.log" | tr '\n' ' ')"
  fi
else
  # Xvfb picks a free display and writes its number once it accepts clients;
  # -noreset: a server whose last client leaves resets, and refuses the
  # clients that come meanwhile (the window manager after the check below).
  Xvfb -displayfd 3 -screen 0 "${ZEL_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  # Nothing starts on it before the server answers its clients.
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { echo "run.sh: the Xvfb on $DISPLAY does not answer" >&2; exit 1; }
  if [ "$desktop" != openbox ]; then
    # GNOME's and KDE's window managers want a session bus: a private one.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" \
      >/dev/null 2>&1 </dev/null &
    bus_pid=$!
    for _ in $(seq 100); do
      [ -s "$work/bus" ] && break
      sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
  fi
  case "$desktop" in
    openbox) wm=(openbox --sm-disable --config-file "$here/openbox-rc.xml") ;;
    mutter) wm=(mutter --x11 --replace --sm-disable) ;;
    kwin) wm=(kwin_x11 --replace) ;;
  esac
  "${wm[@]}" >"$work/wm.log" 2>&1 </dev/null &
  wm_pid=$!
  if ! wm_runs; then
    # openbox is the base of every window test: it must run.
    [ "$desktop" = openbox ] && { cat "$work/wm.log" "$work/xvfb.log" >&2; exit 1; }
    failed="$desktop did not start: $(tail -n3 "$work/wm.log" | tr '\n' ' ')"
  fi
fi

echo "run.sh: X server $DISPLAY with $desktop${failed:+ (failed: $failed)}"
export ZEL_DESKTOP=$desktop
[ -n "$failed" ] && export ZEL_DESKTOP_FAILED=$failed
export QT_QPA_PLATFORM=xcb
# In the background, so that a signal (ctest's time limit) stops everything
# at once instead of waiting for a program that hangs.
"$@" </dev/null &
test_pid=$!
wait "$test_pid"
