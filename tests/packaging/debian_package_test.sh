#!/usr/bin/env bash
# The Debian package: made by cpack in the build folder, passed by lintian without an error,
# its control fields, its files (stripped programs, compressed manual pages), and, extracted
# with dpkg-deb -x, both programs run from it, with the settings going to the user's folder
# while the package's bin folder is read-only as an installed one is.
# Usage: debian_package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
export MORVANE_SOURCE=$2
version=$3
. "$MORVANE_SOURCE/tests/packaging/installed_files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)
deb=$build/morvane_${version}_$arch.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$build"/*.deb 2>&1)"

# lintian: errors fail the test; the rest is shown.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Maintainer)" = "Morvane contributors <morvane@example.org>" ] || fail "Maintainer: $(field Maintainer)"
field Depends | grep -q 'libqt6widgets6' || fail "Depends, found from the programs, lacks Qt: $(field Depends)"
field Depends | grep -q 'libexif' || fail "Depends lacks libexif: $(field Depends)"
field Depends | grep -q 'libproj' || fail "Depends lacks PROJ, which the program loads when it converts: $(field Depends)"
field Recommends | grep -q 'qt6-translations-l10n' || fail "Recommends lacks Qt's Chinese texts: $(field Recommends)"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "no long description"

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in morvane P_Morvane; do
    file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$root/usr/bin/$program")"
done
[ -f "$root/usr/share/bash-completion/completions/morvane" ] || fail "no completion"
! find "$root/usr/share/man" -name '*.1' | grep -q . || fail "an uncompressed manual page"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
check_installed_tree "$root/usr" "$work"

# The package's bin folder read-only, as /usr/bin is to its user: in a mount namespace of
# its own where this machine allows one (root), else without write bits (any other user).
readonly_run() {
    if [ "$(id -u)" -eq 0 ]; then
        unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$root/usr/bin" "$@"
    else
        chmod a-w "$root/usr/bin"
        local s=0
        "$@" || s=$?
        chmod u+w "$root/usr/bin"
        return $s
    fi
}
if [ "$(id -u)" -eq 0 ] && ! unshare -m true 2>/dev/null; then
    echo "no mount namespace here: the read-only run is left out"
else
    rm -rf "$XDG_CONFIG_HOME" "$root/usr/bin/P_Morvane.ini"
    out=$(readonly_run "$root/usr/bin/morvane" -q "$MORVANE_SOURCE/examples/flight/flight.log" 2>"$work/err") ||
        fail "morvane from a read-only folder: $(cat "$work/err")"
    [ "$(printf '%s\n' "$out" | grep -ci '\.jpg    ')" -eq 6 ] || fail "morvane printed: $out"
    [ -f "$XDG_CONFIG_HOME/morvane/P_Morvane.ini" ] || fail "no settings in $XDG_CONFIG_HOME/morvane"
    [ ! -e "$root/usr/bin/P_Morvane.ini" ] || fail "settings written beside the program"
    rm -rf "$XDG_CONFIG_HOME"
    status=0
    readonly_run env QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/P_Morvane" >"$work/window.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "P_Morvane from a read-only folder ended with $status: $(cat "$work/window.log")"
    [ -f "$XDG_CONFIG_HOME/morvane/P_Morvane.ini" ] || fail "the window wrote no settings in $XDG_CONFIG_HOME/morvane"
fi
echo "Debian package $deb: all checks passed"
