#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as the committed
# .clang-format says: clang-format --dry-run --Werror on each, so a file that
# would change fails the check and the lines are shown. The files are those git
# tracks; outside a git checkout, those of the source folders.
#   Usage: bash scripts/check_format.sh [clang-format]
# To format the tree instead: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
format=${1:-clang-format-14}
cd "$here"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find app attack bench core countdown fuzz params tests transport \
    -name '*.cpp' -o -name '*.h' | sort)
fi
((${#files[@]})) || { echo "no C++ file found under $here" >&2; exit 1; }
"$format" --dry-run --Werror --style=file "${files[@]}"
echo "${#files[@]} files match .clang-format"
