#!/usr/bin/env bash
# scripts/windows.sh with a cache folder it cannot use (a file in its place,
# a folder under a file) stops at that step with a message saying so, and
# leaves no zip and no installer, not even those of an earlier run.
#   Usage: bad_cache.sh SOURCE_FOLDER
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
touch "$work/a-file"
zip=$(sed -nE 's/^project\(ZeL VERSION ([0-9.]+).*/ZeL-\1-win64.zip/p' "$source/CMakeLists.txt")
installer=${zip%.zip}-setup.exe
for cache in "$work/a-file" "$work/a-file/zel"; do
  mkdir -p "$work/build"
  echo "an earlier zip" >"$work/build/$zip"
  echo "an earlier installer" >"$work/build/$installer"
  ZEL_CACHE=$cache BUILD_WINDOWS=$work/build bash "$source/scripts/windows.sh" \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL: $cache was taken as a cache folder"; failed=1
  elif ! grep -q "failed at the step: the cache folder: .*$cache" "$work/err"; then
    echo "FAIL: $cache: the message does not name the step:"; cat "$work/err"; failed=1
  elif [ -e "$work/build/$zip" ]; then
    echo "FAIL: $cache: a zip is left"; failed=1
  elif [ -e "$work/build/$installer" ]; then
    echo "FAIL: $cache: an installer is left"; failed=1
  else
    echo "ok: $cache: $(cat "$work/err")"
  fi
done
exit "$failed"
