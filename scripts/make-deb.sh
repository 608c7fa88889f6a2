#!/usr/bin/env bash
# Builds the Debian package from the working tree with dpkg-buildpackage and debian/: a copy of
# the sources (committed or not, without build/) is built in build/deb/src with Debian's flags
# (dpkg-buildflags), runs the whole test suite there, and the package lands in build/deb/, where
# lintian checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
out=build/deb
src="$out/src/quibzy-$version"
rm -rf "$out"
mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [[ -e "$file" ]] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$src"
fi
export DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
(cd "$src" && dpkg-buildpackage -us -uc -b)
shopt -s nullglob
mv "$out"/src/*.deb "$out"/src/*.ddeb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/
deb=$(ls "$out"/quibzy_"$version"_*.deb)
echo "== $deb: $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --info "$deb" | grep -E '^ (Depends|Installed-Size):'
echo "== lintian"
lintian --info --fail-on error "$deb"
echo "lintian: no errors"
