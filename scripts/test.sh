#!/usr/bin/env bash
# Set-up, build, then every test, twice: in the normal build (BUILD, default
# build/) and in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (BUILD_ASAN, default build-asan/, clang), where any report fails its test.
# The GoogleTest suites run headless (offscreen platform), the real-window
# tests under their own Xvfb. Both runs go to the end; either failing fails.
# The sanitizer build also builds the benchmark's programs, which no test
# runs, so that they keep compiling as the program changes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
build_asan=${BUILD_ASAN:-$here/build-asan}
BUILD=$build "$here/scripts/setup.sh"

status=0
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
