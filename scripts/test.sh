#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the windows on Qt's offscreen
# platform). Further suites (sanitizers, fuzzing) run when their scripts are present.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j "$jobs"
for extra in scripts/test-sanitized.sh fuzz/run-short.sh; do
  if [ -x "$extra" ]; then
    "$extra"
  fi
done
