#!/usr/bin/env bash
# Set-up, build, then every test, twice: in the normal build (BUILD, default
# build/) and in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (BUILD_ASAN, default build-asan/, clang), where any report fails its test.
# The GoogleTest suites run headless (offscreen platform), the real-window
# tests under their own Xvfb. Before them the Windows program is built and
# packed (scripts/windows.sh, in BUILD_WINDOWS, default build-windows/), and
# the test programs that run on Windows are built (scripts/windows_tests.sh,
# in BUILD_WINDOWS/tests); the normal run tests the zip and runs those
# programs under Wine (ctest -L wine). All runs go to the end; any failing
# fails.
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
windows_tests=
if BUILD_WINDOWS=$build_windows bash "$here/scripts/windows.sh"; then
  zip=$(ls "$build_windows"/ZeL-*-win64.zip)
  echo "the Windows program took $(($(date +%s) - started)) s"
  started=$(date +%s)
  if BUILD_WINDOWS=$build_windows bash "$here/scripts/windows_tests.sh"; then
    windows_tests=$build_windows/tests/windows-tests
    echo "the Windows test programs took $(($(date +%s) - started)) s"
  else
    echo "the Windows test programs could not be made: they do not run under Wine" >&2
    status=1
  fi
else
  echo "the Windows program could not be made: no test under Wine" >&2
  status=1
fi
cmake -S "$here" -B "$build" -DZEL_WINDOWS_ZIP="$zip" -DZEL_WINDOWS_TESTS="$windows_tests" >/dev/null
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
