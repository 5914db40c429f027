#!/usr/bin/env bash
# The whole test suite built with g++ under AddressSanitizer and UndefinedBehaviorSanitizer
# (the windows on Qt's offscreen platform). Any report ends its test with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${MORVANE_ASAN_BUILD:-build-asan}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_UI=ON -DMORVANE_TESTS=ON \
  -DMORVANE_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
