#!/usr/bin/env bash
# Installs what is missing, builds, and starts Morvane; its arguments go to the window
# (scripts/start.sh --lang en).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF >/dev/null
cmake --build build --target P_Morvane morvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Morvane on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a build/P_Morvane "$@"
fi
exec build/P_Morvane "$@"
