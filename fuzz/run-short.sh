#!/usr/bin/env bash
# CI's fuzz pass: every target for a short, fixed time (20 s each).
set -euo pipefail
exec "$(dirname "$0")/run.sh" "${MORVANE_FUZZ_SECONDS:-20}"
