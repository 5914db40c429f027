#!/usr/bin/env bash
# Renders the README's pictures (docs/*.png) from the program as it is built now: the main
# window after a fast read of examples/flight, the settings dialog previewing that log, the
# About box, and the flight-check window on examples/check-flight.
# On a display with a window manager the dialogs keep their frames; without a display it
# runs under xvfb-run, with openbox to draw the frames when it is installed.
# Usage: tools/render-pictures.sh [BUILD_DIR] [OUT_DIR]     (defaults: build-test, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
# Openbox draws the dialogs' frames under Xvfb; only the pictures need it.
scripts/install-deps.sh openbox
build=${1:-build-test}
out=${2:-docs}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4 --target render_pictures
run=("$build/tools/render_pictures" "$out" examples/flight/flight.log examples/check-flight/flight.log)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${run[@]}"
else
  # Openbox, when it is installed, draws the dialogs' frames on the X server of its own.
  xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    wm=""
    if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
    status=0
    "$@" || status=$?
    [ -z "$wm" ] || kill "$wm"
    exit "$status"' render-pictures "${run[@]}"
fi
