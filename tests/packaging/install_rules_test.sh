#!/usr/bin/env bash
# cmake --install of the build into a fresh prefix: everything in place, both programs run
# from there. Usage: install_rules_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
export MORVANE_SOURCE=$2
. "$MORVANE_SOURCE/tests/packaging/installed_files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
check_installed_tree "$work/prefix" "$work"
echo "installed tree: all checks passed"
