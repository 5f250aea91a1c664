#!/usr/bin/env bash
# Set-up, build, then every test: the GoogleTest suites headless
# (offscreen platform) and the real-window tests under their own Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
BUILD=$build "$here/scripts/setup.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" </dev/null
