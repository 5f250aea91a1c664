#!/usr/bin/env bash
# Fuzzes every reader of outside text: builds the targets of fuzz/ with clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (any report stops
# a target), then runs each for the given seconds, side by side, starting from
# its seed corpus in fuzz/corpus/<target>/. Not part of the test run.
#   Usage: bash scripts/fuzz.sh [seconds]     (default 60 each)
#   FUZZ_BUILD=dir   build folder (out/fuzz)
#   FUZZ_TARGETS="paramfile timetext"   only these targets
#   FUZZ_JOBS=N      targets running at once (the number of cores)
#   FUZZ_FORK=N      N processes for each target (libFuzzer's -fork), for
#                    the slower targets such as paramfile
# New inputs that reach new code go to FUZZ_BUILD/corpus/<target>/; an input
# that makes a target fail goes to FUZZ_BUILD/findings/<target>/, and the run
# ends with a non-zero status. Replay one with: FUZZ_BUILD/fuzz/fuzz_<target> FILE
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD:-$here/out/fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}

bash "$here/scripts/install_packages.sh" cmake make clang libfuzzer-14-dev libclang-rt-14-dev \
  qt6-base-dev locales

echo "== building the fuzz targets in $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZEL_FUZZ=ON -DZEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)" >/dev/null

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for d in "$here"/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen
# The C library's locale of a French desktop (a decimal comma), which the
# program runs under: made here, since few machines have it installed.
mkdir -p "$build/locale"
french=()
if [ -d "$build/locale/fr_FR.UTF-8" ] ||
  localedef -i fr_FR -f UTF-8 "$build/locale/fr_FR.UTF-8" >/dev/null 2>&1; then
  french=(env LOCPATH="$build/locale" LC_ALL=fr_FR.UTF-8)
else
  echo "fuzz: no French locale (localedef failed); the targets run in the C locale" >&2
fi

run() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1/
  mkdir -p "$corpus" "$findings"
  # The first folder takes the new inputs; the shipped seeds stay as they are.
  "${french[@]}" "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 ${FUZZ_FORK:+-fork=$FUZZ_FORK} \
    -artifact_prefix="$findings" "$corpus" "$here/fuzz/corpus/$t" >"$build/$t.log" 2>&1
}

echo "== ${#targets[@]} targets, $seconds s each, $jobs at a time"
pids=() names=()
status=0
wait_one() {
  local pid=${pids[0]} name=${names[0]}
  pids=("${pids[@]:1}") names=("${names[@]:1}")
  if wait "$pid"; then result=ok; else result=FAILED; status=1; fi
  runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$build/$name.log")
  # With -fork the count is on the progress lines ("#12345: cov: ...").
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$build/$name.log" | tail -n1 | tr -d '#')
  printf '  %-16s %-7s %12s executions   (log: %s)\n' "$name" "$result" "${runs:-?}" "$build/$name.log"
}
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  run "$t" &
  pids+=($!) names+=("$t")
  ((${#pids[@]} < jobs)) || wait_one
done
while ((${#pids[@]})); do wait_one; done
if ((status)); then
  echo "Findings (the inputs that failed) are in $build/findings/." >&2
fi
exit "$status"
