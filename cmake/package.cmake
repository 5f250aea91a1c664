# Packages made by cpack from the install rules: a Debian package of the
# system layout (cpack -G DEB in the build folder), a zip of the portable
# folder on Windows. The Windows installer is made by makensis from the
# component "installer" (assets/windows/zel.nsi, scripts/windows.sh), not by
# cpack: the zip holds the portable folder alone.
set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VENDOR "ZeL")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "companion for a browser strategy game: countdowns, attacks, transports")
set(CPACK_PACKAGE_DESCRIPTION
    "ZeL is a small desktop companion for a browser-based medieval strategy game.
The player types or pastes what the game shows; ZeL keeps time and does the
arithmetic: construction and training countdowns for four cities, a gold
stopwatch and a free countdown, an attack planner that says which wave to
launch first, and a transport calculator for resources and supply wagons.
Its interface is in French; each player's settings live in ~/.config/zel.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL portable)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zel_1.0_amd64.deb
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEL_MAINTAINER}")
  # misc, not games: Debian keeps that section for programs in /usr/games.
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies come from the libraries the program and its sound
  # module link (dpkg-shlibdeps, from dpkg-dev): the module plays the cues
  # through libpulse0, the audio server's client library (PulseAudio's, which
  # PipeWire's pulse server serves too). The program asks for Qt's xcb platform plugin
  # wherever there is an X display (XWayland too): on Debian 12 that plugin
  # and the libraries it needs come with libqt6gui6 itself (qt6-qpa-plugins
  # holds only the VNC one), named here so that it stays a dependency even
  # if the program stopped linking the library. The Wayland plugin, for a
  # player who chooses it or has no X, is only suggested: there the strip can
  # be neither placed nor kept on top.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
