#!/usr/bin/env bash
# Set-up, build, then start ZeL from the build folder (zel.prm and sons/ beside it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
BUILD=$build "$here/scripts/setup.sh"
exec "$build/zel"
