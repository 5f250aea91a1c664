#!/usr/bin/env bash
# Runs a test program the way a player runs ZeL: as an ordinary user, for
# whom file permissions hold. Under root (as CI runs) it drops to the user
# nobody, with the group users as a second group; where root may mount one,
# it also gives the program a small file system of its own to fill
# (ZEL_SMALL_FS), in a mount namespace that goes away with it.
# Usage: as_player.sh PROGRAM [ARGS...]
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi

program=$1
shift
scratch=$(mktemp -d /tmp/zel-player.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir -m 700 "$scratch/home" "$scratch/small"
chown nobody:nogroup "$scratch/home" "$scratch/small"

groups=--clear-groups
getent group users >/dev/null && groups=--groups=users
player=(setpriv --reuid=nobody --regid=nogroup "$groups" --)
# The build folder may sit where nobody cannot reach it: then a copy runs.
if ! "${player[@]}" test -x "$program"; then
  cp "$program" "$scratch/"
  program=$scratch/$(basename "$program")
  chmod 755 "$program"
fi

export HOME=$scratch/home TMPDIR=$scratch/home
if unshare --mount --propagation private true 2>/dev/null; then
  set +e
  unshare --mount --propagation private -- bash -c '
    small=$1
    shift
    if mount -t tmpfs -o "size=64k,mode=0755,uid=$(id -u nobody),gid=$(id -g nobody)" \
      zel-small "$small" 2>/dev/null
    then export ZEL_SMALL_FS=$small
    fi
    exec "$@"' bash "$scratch/small" "${player[@]}" "$program" "$@"
  status=$?
  set -e
else
  set +e
  "${player[@]}" "$program" "$@"
  status=$?
  set -e
fi
exit "$status"
