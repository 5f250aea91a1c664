#!/usr/bin/env bash
# Builds ZeL for Windows on this Linux machine and makes the portable zip and
# the installer:
#   bash scripts/windows.sh
# Installs what is missing (as root, with apt-get), fetches Debian's own Qt
# source package (the host Qt's version) with apt-get source, builds that Qt
# for Windows once with the mingw-w64 compilers into a cache folder that
# outlives the build folder, then cross-builds zel.exe and packs the zip with
# cpack, and the installer with makensis (assets/windows/zel.nsi). With Qt in
# the cache, only ZeL is built.
#
#   ZEL_CACHE      the cache folder (default: ~/.cache/zel)
#   BUILD_WINDOWS  the build folder (default: build-windows, as the CMake
#                  preset "windows" has it; the picture tool in its host/)
#   JOBS           parallel jobs (default: the number of processors)
#
# Writes BUILD_WINDOWS/ZeL-<version>-win64-setup.exe, then
# BUILD_WINDOWS/ZeL-<version>-win64.zip. Any step that fails stops the script
# with a message naming it, and leaves neither.
set -eEuo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel}
build=${BUILD_WINDOWS:-$here/build-windows}
jobs=${JOBS:-$(nproc)}

version=$(sed -nE 's/^project\(ZeL VERSION ([0-9.]+).*/\1/p' "$here/CMakeLists.txt")
zip_name=ZeL-$version-win64.zip
zip=$build/$zip_name
installer=$build/ZeL-$version-win64-setup.exe
# A run that fails leaves no zip and no installer, not even the last ones.
rm -f "$zip" "$installer"

step=
trap 'echo "windows.sh: failed at the step: $step" >&2; rm -f "$zip" "$installer"' ERR
fail() {
  echo "windows.sh: failed at the step: $step: $*" >&2
  trap - ERR
  rm -f "$zip" "$installer"
  exit 1
}
begin() {
  step=$1
  echo "== $step"
}

begin "install the packages"
packages=(
  # the cross compilers (posix thread model, as Qt's MinGW builds use), the build tools
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build perl
  # apt-get source and dpkg-source
  dpkg-dev
  # the host Qt: its tools (moc, rcc, uic) build the Windows Qt and ZeL; its
  # SVG module renders the pictures
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev g++
  # the installer
  nsis
)
bash "$here/scripts/install_packages.sh" "${packages[@]}"

qt_version=$(dpkg-query -W -f='${source:Version}' libqt6core6)
qt_upstream=${qt_version%%+*}
# grep reads the whole list (no -m1): a reader that stops early would end
# dpkg -L with a broken pipe, and that counts as a failure here.
host_config=$(dpkg -L qt6-base-dev | grep '/cmake/Qt6/Qt6Config.cmake$') ||
  fail "the host Qt's CMake files are not where qt6-base-dev puts them"
host_cmake=$(dirname "$(dirname "${host_config%%$'\n'*}")")

begin "the cache folder"
mkdir -p "$cache" 2>/dev/null || fail "cannot make $cache (set ZEL_CACHE to another folder)"
[ -d "$cache" ] && [ -w "$cache" ] || fail "$cache is not a writable folder (set ZEL_CACHE to another folder)"
qt=$cache/qt-$qt_upstream-mingw-w64
stamp=$qt/zel-complete

# The Windows Qt: shared (LGPL), the modules ZeL uses (Core, Gui, Widgets,
# the windows platform plugin and the style plugin), and for its tests that
# run on Windows (scripts/windows_tests.sh) Qt Test and the offscreen
# platform plugin, nothing else. Debian's
# tarball drops wintab.h, hence no tablet events; without OpenGL, no
# choice of OpenGL library at run time either.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
)
# The stamp, written last, holds what was built: a cache without it, or
# with other contents, is built again from nothing.
stamp_text="qt6-base $qt_version ${qt_options[*]}"

if [ "$(cat "$stamp" 2>/dev/null)" != "$stamp_text" ]; then
  source_dir=$cache/qt6-base-$qt_version
  if [ ! -f "$source_dir/zel-unpacked" ]; then
    begin "the deb-src entry"
    if ! grep -qsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources &&
      ! grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
      [ "$(id -u)" -eq 0 ] || fail "no deb-src entry in the apt sources: run as root to add one"
      # The source entries of the machine's own binary ones: same
      # addresses, suites, components and keys.
      entries=$(awk '
        /^[[:space:]]*$/ { if (keep) print ""; keep = 0; next }
        /^Types:/ { keep = ($0 ~ /(^|[[:space:]])deb([[:space:]]|$)/); if (keep) print "Types: deb-src"; next }
        keep && /^(URIs|Suites|Components|Signed-By):/ { print }
        END { if (keep) print "" }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
      if [ -f /etc/apt/sources.list ]; then
        entries+=$'\n'$(sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list)
      fi
      [ -n "${entries//[[:space:]]/}" ] || fail "no apt source to copy a deb-src entry from"
      if grep -q '^Types:' <<<"$entries"; then
        grep -v '^deb-src ' <<<"$entries" >/etc/apt/sources.list.d/zel-sources.sources
      fi
      if grep -q '^deb-src ' <<<"$entries"; then
        grep '^deb-src ' <<<"$entries" >/etc/apt/sources.list.d/zel-sources.list
      fi
      lock=()
      command -v flock >/dev/null && lock=(flock /tmp/zel-apt.lock)
      "${lock[@]}" apt-get update -qq || fail "apt-get update"
    fi

    begin "download qt6-base $qt_version"
    download=$cache/download
    rm -rf "$download" "$source_dir"
    mkdir -p "$download"
    (cd "$download" && apt-get source -qq --download-only "qt6-base=$qt_version") ||
      fail "apt-get source qt6-base=$qt_version"
    rm -rf "$source_dir.part"
    dpkg-source -x --no-copy "$download"/qt6-base_*.dsc "$source_dir.part" >"$cache/unpack.log" 2>&1 ||
      fail "dpkg-source could not unpack qt6-base (see $cache/unpack.log)"
    touch "$source_dir.part/zel-unpacked"
    mv "$source_dir.part" "$source_dir"
    rm -rf "$download"
  fi

  begin "build Qt $qt_upstream for Windows"
  qt_build=$cache/qt-build
  rm -rf "$qt" "$qt_build"
  started=$(date +%s)
  cmake -G Ninja -S "$source_dir" -B "$qt_build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    "${qt_options[@]}" >"$cache/qt-configure.log" 2>&1 ||
    fail "Qt's configure (see $cache/qt-configure.log)"
  cmake --build "$qt_build" -j"$jobs" >"$cache/qt-build.log" 2>&1 ||
    fail "Qt's build (see $cache/qt-build.log)"
  cmake --install "$qt_build" >"$cache/qt-install.log" 2>&1 ||
    fail "Qt's install (see $cache/qt-install.log)"
  # Qt's licence texts (but the commercial one) and the notices of the
  # third-party code it bundles, for the zip.
  mkdir -p "$qt/licences/3rdparty"
  find "$source_dir/LICENSES" -name '*.txt' ! -name 'LicenseRef-*' -exec cp {} "$qt/licences/" \;
  for dir in "$source_dir"/src/3rdparty/*/; do
    notices=$(find "$dir" -maxdepth 2 -type f \( -name qt_attribution.json -o -iname 'LICEN[CS]E*' \
      -o -iname 'COPYING*' \) | sort)
    [ -n "$notices" ] || continue
    mkdir -p "$qt/licences/3rdparty/$(basename "$dir")"
    while read -r notice; do
      cp "$notice" "$qt/licences/3rdparty/$(basename "$dir")/"
    done <<<"$notices"
  done
  echo "$stamp_text" >"$stamp"
  # The built Qt is all that is needed from now on.
  rm -rf "$qt_build" "$source_dir"
  echo "Qt built in $(($(date +%s) - started)) s into $qt"
fi

begin "the picture tool"
host=$build/host
cmake -S "$here/tools/pictures" -B "$host" -DCMAKE_BUILD_TYPE=Release >/dev/null ||
  fail "configure the picture tool"
cmake --build "$host" -j"$jobs" >/dev/null || fail "build the picture tool"

begin "build zel.exe"
cmake -G Ninja -S "$here" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DZEL_BUILD_TESTS=OFF -DZEL_PICTURE_TOOL="$host/zel_pictures" \
  -DZEL_QT_LICENCES="$qt/licences" >/dev/null ||
  fail "configure ZeL for Windows"
cmake --build "$build" -j"$jobs" || fail "build ZeL for Windows"

begin "the installer"
# The installed layout staged as the installer lays it down, and the
# uninstaller's list of exactly those files, then their folders, deepest
# first ("$" doubled, as NSIS strings want it).
stage=$build/installer
rm -rf "$stage"
cmake --install "$build" --component installer --prefix "$stage/files" --strip >/dev/null ||
  fail "stage the installed layout"
[ -f "$stage/files/bin/zel.exe" ] && [ -f "$stage/files/share/zel/zel.prm" ] ||
  fail "the installed layout lacks bin/zel.exe or share/zel/zel.prm"
(
  cd "$stage/files"
  find . -type f | LC_ALL=C sort | sed -E 's|^\./||; s|/|\\|g; s|\$|$$|g; s|.*|Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | LC_ALL=C sort -r | sed -E 's|^\./||; s|/|\\|g; s|\$|$$|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$stage/remove.nsh"
quad=$version
while [ "$(tr -cd . <<<"$quad" | wc -c)" -lt 3 ]; do quad+=.0; done
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_QUAD="$quad" \
  -DSTAGE="$stage/files" -DICON="$build/app/zel.ico" -DREMOVE="$stage/remove.nsh" \
  -DOUTFILE="$installer" "$here/assets/windows/zel.nsi" >"$stage/makensis.log" 2>&1 ||
  fail "makensis (see $stage/makensis.log)"
[ -f "$installer" ] || fail "makensis made no installer"
rm -rf "$stage/files"
echo "Made $installer"

begin "the zip"
packing=$build/packing
rm -rf "$packing"
(cd "$build" && cpack -G ZIP -B "$packing" >/dev/null) || fail "cpack -G ZIP"
made=("$packing"/*.zip)
[ -f "${made[0]}" ] || fail "cpack made no zip"
mv "${made[0]}" "$zip"
rm -rf "$packing"
echo "Made $zip"
