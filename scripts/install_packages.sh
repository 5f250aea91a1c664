#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing (as root, with
# apt-get); runs apt-get update only when something is. One apt-get at a time
# on a machine shared by several builds (flock, where there is one).
#   Usage: bash scripts/install_packages.sh PACKAGE...
set -euo pipefail

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run this script as root, or install them with apt-get." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
lock=()
command -v flock >/dev/null && lock=(flock /tmp/zel-apt.lock)
"${lock[@]}" sh -c 'apt-get update -qq &&
  apt-get install -y -qq --no-install-recommends "$@" >/dev/null' apt "${missing[@]}"
