#!/usr/bin/env bash
# Installs what ZeL needs on Debian 12 (as root, with apt-get), then
# configures and builds it in BUILD (default: build). Installs only what is
# missing; runs apt-get update only when something is.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}

packages=(
  # build; clang and its sanitizer runtime for the sanitizer build (scripts/test.sh)
  cmake make g++ pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev libgl-dev libpulse-dev
  # build: xcb's headers, for the urgent mark in the X11 window's hints
  libxcb1-dev
  # run: the platform plugins, SVG pictures, sound (the audio server's client
  # library), a Verdana-like font
  qt6-qpa-plugins libqt6svg6 libpulse0 fonts-dejavu-core
  # tests: GoogleTest, a real X server with a window manager for the window tests, sound checks
  googletest libgtest-dev xvfb xauth openbox xdotool x11-utils imagemagick
  # tests: the window managers and compositors of the desktops players use (GNOME's
  # mutter, KDE's KWin in X11 mode, weston with XWayland), their session bus, two
  # monitors (xrandr), and Qt's Wayland platform plugin for the player who chooses it
  mutter kwin-x11 weston xwayland dbus-daemon x11-xserver-utils qt6-wayland
  pulseaudio pulseaudio-utils sox
  # tests: the number rules under a C library locale with a decimal comma (made with localedef)
  locales
  # the Debian package (cpack -G DEB: dpkg-shlibdeps) and its checks
  dpkg-dev lintian desktop-file-utils appstream
  # the Windows program (scripts/windows.sh): the cross compilers, Ninja, apt-get
  # source (dpkg-dev, above); its tests under Wine, message boxes read through
  # the clipboard
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix ninja-build perl
  wine wine64 xclip
  # the Windows installer (makensis), and its tests: the resources of zel.exe
  # (its icon frames, its version) read back with wrestool and icotool
  nsis icoutils
  # tests: every C++ file formatted as .clang-format says (scripts/check_format.sh)
  clang-format-14 git
  # tests: desktop notices on a private session bus, to a fake service of the
  # tests and to a real one (dunst), watched with dbus-monitor
  dbus dbus-bin dunst
  # tests: the tray icon in a tray of the older kind (XEmbed), trayer's panel
  trayer
  # the benchmark (bench/run.sh): its end-of-countdown watch talks to PulseAudio
  # (libpulse-dev, above), and measures under openbox and under mutter (above), on a
  # D-Bus bus of its own
)

bash "$here/scripts/install_packages.sh" "${packages[@]}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
