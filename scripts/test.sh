#!/usr/bin/env bash
# Set-up, build, then every test, twice: in the normal build (BUILD, default
# build/) and in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (BUILD_ASAN, default build-asan/, clang), where any report fails its test.
# The GoogleTest suites run headless (offscreen platform), the real-window
# tests under their own Xvfb. Before them the Windows program is built and
# packed (scripts/windows.sh, in BUILD_WINDOWS, default build-windows/); the
# normal run tests its zip under Wine (ctest -L wine). All runs go to the
# end; any failing fails.
# The sanitizer build also builds the benchmark's programs, which no test
# runs, so that they keep compiling as the program changes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
build_asan=${BUILD_ASAN:-$here/build-asan}
BUILD=$build "$here/scripts/setup.sh"

status=0
build_windows=${BUILD_WINDOWS:-$here/build-windows}
echo "== the Windows program: $build_windows"
started=$(date +%s)
# The script removes the zip as it starts and makes it last: a zip there
# after its success is this run's.
zip=
if BUILD_WINDOWS=$build_windows bash "$here/scripts/windows.sh"; then
  zip=$(ls "$build_windows"/ZeL-*-win64.zip)
  echo "the Windows program took $(($(date +%s) - started)) s"
else
  echo "the Windows program could not be made: no test under Wine" >&2
  status=1
fi
cmake -S "$here" -B "$build" -DZEL_WINDOWS_ZIP="$zip" >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "== the normal build: $build"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" </dev/null) ||
  status=1

echo "== the sanitizer build: $build_asan"
cmake -S "$here" -B "$build_asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DZEL_SANITIZE=ON -DZEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_asan" -j"$(nproc)"
(cd "$build_asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" </dev/null) ||
  status=1
exit "$status"
