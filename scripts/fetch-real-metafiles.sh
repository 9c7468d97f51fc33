#!/usr/bin/env bash
# Fetches the real metafiles that the tree does not keep (their licences are
# GPL or LGPL: test data of libemf2svg, libUEMF, libEMF, Inkscape and Calligra) from
# Debian's source packages, for a comparison run outside CI
# (scripts/compare-metafiles.py). The files the tree keeps are in
# tests/data/metafiles/real/ with their licences in LICENSES.md there.
#
#   scripts/fetch-real-metafiles.sh [DEST]     (default /tmp/metafiles-real)
#
# Needs deb-src entries for the running suite (apt-get source) and dpkg-dev.
# DEST/<package>/<folder>/ gets the files, DEST/<package>/SOURCE the package
# version and licence.
set -euo pipefail

dest=${1:-/tmp/metafiles-real}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"

# package | licence | folders inside the source tree whose metafiles are taken
# (a folder ending in /damaged is copied to a "damaged-" folder: files made
# to break readers, which must not crash but may be refused)
packages=(
  "libemf2svg|GPL-2|tests/resources/emf tests/resources/emf-corrupted/damaged"
  "libuemf|GPL-2|."
  "libemf|GPL-2 / LGPL-2.1|tests/emfs"
  "inkscape|GPL-2+|testfiles/cli_tests/testcases"
  "calligra|GPL-2+ and LGPL-2+|libs/vectorimage/libemf/tests"
)

cd "$work"
for entry in "${packages[@]}"; do
  IFS='|' read -r pkg licence folders <<<"$entry"
  echo "== $pkg"
  # Only the upstream tarball is needed: a missing Debian part is no loss.
  apt-get source --download-only "$pkg" >/dev/null 2>&1 || true
  if ! compgen -G "$pkg"'_*.orig.tar.*' >/dev/null; then
    echo "  no source tarball of $pkg: skipped" >&2
    continue
  fi
  for tarball in "$pkg"_*.orig.tar.*; do
    mkdir -p "src-$pkg"
    tar -xf "$tarball" -C "src-$pkg" --wildcards --no-anchored '*.emf' '*.wmf' '*.EMF' '*.WMF' 2>/dev/null || true
  done
  top=$(find "src-$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
  version=$(ls "$pkg"_*.orig.tar.* | head -n1 | sed -e "s/^${pkg}_//" -e 's/\.orig\.tar\..*$//')
  for folder in $folders; do
    damaged=0
    if [[ $folder == */damaged ]]; then damaged=1; folder=${folder%/damaged}; fi
    name=$(basename "$folder")
    [[ $name == . ]] && name=top
    ((damaged)) && name="damaged-$name"
    mkdir -p "$dest/$pkg/$name"
    find "$top/$folder" -maxdepth 1 -type f \( -iname '*.emf' -o -iname '*.wmf' \) -exec cp {} "$dest/$pkg/$name/" \;
  done
  printf 'Debian source package %s %s\nLicence: %s\n' "$pkg" "$version" "$licence" >"$dest/$pkg/SOURCE"
  rm -rf "src-$pkg" "$pkg"_*
done
find "$dest" -type f \( -iname '*.emf' -o -iname '*.wmf' \) | wc -l | xargs echo "metafiles in $dest:"
