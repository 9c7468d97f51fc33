#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need,
# and the packages named as arguments (what a script needs beyond them,
# e.g. scripts/run-benchmarks.sh's vim and xterm). Safe to run again: it
# does nothing when all of them are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  # the platform's input context (the compose table read at idle)
  qt6-base-private-dev
  qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev
  libqt6printsupport6
  libgl-dev libjpeg-dev libgif-dev libpng-dev libjpeg-turbo-progs
  # the metafile player (platform/metafile): cairo, text through
  # fontconfig and FreeType
  libcairo2-dev libfontconfig-dev libfreetype-dev
  clang libclang-rt-14-dev
  qt6-translations-l10n
  fonts-liberation fonts-dejavu-core fonts-wine
  xvfb xauth xdotool xclip imagemagick python3 x11-utils
  # a keyboard layout with dead keys for the end-to-end tests (setxkbmap)
  x11-xkb-utils
  # the tray's end-to-end group (tests/e2e/tray_test.py): a window
  # manager and a system tray
  openbox trayer
  poppler-utils
  # reading and toggling the lock keys on X11 (optional at build time)
  libx11-dev libxtst-dev
  "$@"
)

# The comparison of real metafiles with LibreOffice, run by hand outside CI
# (scripts/compare-metafiles.py, scripts/fetch-real-metafiles.sh).
if [ "${1:-}" = "--metafile-comparison" ]; then
  packages+=(libreoffice-draw python3-uno python3-numpy python3-pil dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# On a machine that has just booted another apt (unattended upgrades, the
# package index timer) may hold one of apt's locks. apt itself waits only
# for dpkg's lock (DPkg::Lock::Timeout); the package lists' and the
# archives' locks fail at once, so those are tried again until the same
# time has passed.
lock_timeout=${APT_LOCK_TIMEOUT:-600}
apt_get() {
  local err rc deadline=$((SECONDS + lock_timeout))
  err=$(mktemp)
  while :; do
    $SUDO apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@" 2>"$err" && { rm -f "$err"; return 0; }
    rc=$?
    if grep -q "Could not get lock" "$err" && [ "$SECONDS" -lt "$deadline" ]; then
      echo "setup-deps: waiting for another apt to finish..." >&2
      sleep 5
      continue
    fi
    cat "$err" >&2
    rm -f "$err"
    return "$rc"
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
