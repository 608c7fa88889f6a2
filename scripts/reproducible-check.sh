#!/usr/bin/env bash
# Builds the program twice with a plain Release configure, from copies of this tree in two
# different folders, installs both under the same prefix and checks that the installed programs
# are the same bytes and name neither folder: no build path is baked into the program.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for copy in a/src b/a/longer/path/src; do
  mkdir -p "$work/$copy"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [[ -e "$file" ]] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$work/$copy"
  (cd "$work/$copy" &&
    cmake -B build -DCMAKE_BUILD_TYPE=Release -DQUIBZY_TESTS=OFF -DQUIBZY_BENCHMARKS=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null &&
    cmake --build build -j "$jobs" --target quibzy quibzy_icons >/dev/null &&
    DESTDIR="$work/$copy-installed" cmake --install build >/dev/null)
done
a=$work/a/src-installed/usr/bin/quibzy
b=$work/b/a/longer/path/src-installed/usr/bin/quibzy
! strings "$a" | grep -qF "$work" || { echo "the program names its build folder"; exit 1; }
cmp "$a" "$b" || { echo "the two builds differ"; exit 1; }
echo "the two installed programs are identical ($(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16)...)"
