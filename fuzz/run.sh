#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in a tree of their own and runs each for the given time, several at once.
# Usage: fuzz/run.sh SECONDS [target...]     (all targets when none is named)
# The working corpora and any findings stay in $MORVANE_FUZZ_BUILD (build-fuzz):
# corpus/<target>, artifacts/<target>, logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [target...]}
shift
build=${MORVANE_FUZZ_BUILD:-build-fuzz}

scripts/install-deps.sh clang libclang-rt-14-dev llvm
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_UI=OFF -DMORVANE_TESTS=OFF -DMORVANE_FUZZ=ON -DMORVANE_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target morvane_fuzzers -j "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=()
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = fuzz_input ] || targets+=("$name")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$build/logs"
run_one() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "fuzz/seeds/$t" >"$build/logs/$t.log" 2>&1
}

# As many at once as there are cores.
jobs=$(nproc)
declare -A pid_of
failed=()
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  run_one "$t" &
  pid_of[$t]=$!
done
for t in "${targets[@]}"; do
  if ! wait "${pid_of[$t]}"; then failed+=("$t"); fi
done

for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  printf '%-22s %6ss  runs %-12s %s\n' "$t" "$seconds" "${runs:-?}" "${cov:-}"
done
if ((${#failed[@]})); then
  for t in "${failed[@]}"; do
    echo "== $t found a fault; input in $build/artifacts/$t/; end of its log:"
    tail -40 "$build/logs/$t.log"
  done
  exit 1
fi
