#!/usr/bin/env bash
# Builds the test programs that run on Windows (the rules', the fuzz
# corpora's, the core's and those of the Windows calls) with the cross
# compilers and the Windows Qt of scripts/windows.sh, and GoogleTest from the
# sources Debian's googletest package ships:
#   bash scripts/windows_tests.sh        (after scripts/windows.sh)
# ZEL_CACHE, BUILD_WINDOWS and JOBS as scripts/windows.sh has them. Writes
# the programs, with Qt's libraries, the offscreen platform plugin and the
# MinGW runtime beside them, into BUILD_WINDOWS/tests/windows-tests/; the
# test command runs each under Wine (tests/windows).
set -eEuo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel}
build=${BUILD_WINDOWS:-$here/build-windows}
jobs=${JOBS:-$(nproc)}
tests=$build/tests

step=
trap 'echo "windows_tests.sh: failed at the step: $step" >&2' ERR
fail() {
  echo "windows_tests.sh: failed at the step: $step: $*" >&2
  trap - ERR
  exit 1
}
begin() {
  step=$1
  echo "== $step"
}

begin "install the packages"
bash "$here/scripts/install_packages.sh" googletest

begin "the Windows Qt"
qt_upstream=$(dpkg-query -W -f='${source:Version}' libqt6core6)
qt_upstream=${qt_upstream%%+*}
qt=$cache/qt-$qt_upstream-mingw-w64
[ -f "$qt/zel-complete" ] || fail "no Windows Qt in $qt: run scripts/windows.sh first"
[ -d "$qt/lib/cmake/Qt6Test" ] || fail "the Windows Qt in $qt has no Qt Test: run scripts/windows.sh"
host_config=$(dpkg -L qt6-base-dev | grep '/cmake/Qt6/Qt6Config.cmake$') ||
  fail "the host Qt's CMake files are not where qt6-base-dev puts them"
host_cmake=$(dirname "$(dirname "${host_config%%$'\n'*}")")
[ -x "$build/host/zel_pictures" ] || fail "no picture tool in $build/host: run scripts/windows.sh first"

begin "build the Windows test programs"
cmake -G Ninja -S "$here" -B "$tests" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DZEL_BUILD_TESTS=ON -DZEL_GOOGLETEST_SOURCE=/usr/src/googletest \
  -DZEL_PICTURE_TOOL="$build/host/zel_pictures" >/dev/null ||
  fail "configure the tests for Windows"
cmake --build "$tests" -j"$jobs" --target zel_windows_tests || fail "build the tests for Windows"
echo "Made the Windows test programs in $tests/windows-tests"
