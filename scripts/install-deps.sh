#!/usr/bin/env bash
# Installs, with apt-get, whichever of the project's Debian packages are missing.
# Usage: scripts/install-deps.sh [extra package...]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  qt6-tools-dev qt6-l10n-tools  # Qt6LinguistTools: lupdate, and lrelease for the window's English
  qt6-translations-l10n  # Qt's own texts (file dialogs, buttons) in Chinese
  libexif-dev
  libproj-dev proj-data
  proj-bin  # cs2cs and projinfo: the tests' independent reference only
  libgtest-dev libgmock-dev
  fonts-wqy-microhei
  xvfb xauth xdotool
  help2man dpkg-dev file lintian desktop-file-utils
  libimage-exiftool-perl  # the geotagging tests' independent reader, never the program's
  dosfstools  # mkfs.vfat: the vfat card image that the in-place geotagging must refuse (tests)
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
