#!/usr/bin/env bash
# The checks a distribution packager would make, run by CI after `make test`:
#  1. plain `cmake -B DIR -DCMAKE_BUILD_TYPE=Release` builds (CMake's own -O3 flags, warnings not
#     fatal) with g++ and with clang must build the program without a warning (the whole suite
#     runs under Debian's flags in 4);
#  2. the g++ build is installed in Debian's games layout and in a /usr-style layout, each into
#     a temporary prefix other than the configured one; the installed program, started from
#     another folder, plays a headless game to its result screen with every sprite and sound,
#     names no build folder, and with its assets moved away exits non-zero saying where it
#     looked; the installed metainfo and desktop entry pass their validators;
#  3. (as root) the Debian package from `make deb` is installed with dpkg, plays a game from
#     /usr and is removed without a trace;
#  4. `make deb` itself builds with dpkg-buildflags, runs the whole suite, and runs lintian.
# Usage: scripts/packaging-check.sh [--no-deb]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "packaging-check: $*" >&2
  exit 1
}

# Builds TARGETS in DIR with a plain configure; fails on any compiler warning.
plain_build() {
  local dir=$1 compiler=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
  if ! cmake --build "$dir" -j "$jobs" --target "$@" >"$dir/build.log" 2>&1; then
    cat "$dir/build.log"
    fail "the plain $compiler build failed"
  fi
  if grep -q 'warning:' "$dir/build.log"; then
    grep -A4 'warning:' "$dir/build.log"
    fail "the plain $compiler build gave warnings"
  fi
  echo "$compiler: $* built without a warning"
}

# The sprite and sound counts a run prints, as "N sprites, M sounds".
counts() { sed -n 's/.*assets: \([0-9]*\) sprites in [0-9]* ms, \([0-9]*\) sounds.*/\1 sprites, \2 sounds/p' "$1"; }

# A headless timed game played by the computer, started from an empty folder.
play() {
  local program=$1 dir=$2
  mkdir -p "$dir"
  (cd "$dir" && XDG_CACHE_HOME="$dir/cache" "$program" --headless --seed 7 --panel TimeModePanel \
    --autoplay --quit-after 75 --data-dir "$dir/data" --events "$dir/events.jsonl" 2>"$dir/stderr")
}

check_install() {
  local build=$1 prefix=$2 bindir=$3 datadir=$4 expected=$5
  cmake --install "$build" --prefix "$prefix" >/dev/null
  local program=$prefix/$bindir/quibzy assets=$prefix/$datadir/quibzy/assets
  local run=$work/run-$(basename "$prefix")
  [[ -x "$program" && -f "$assets/art/manifest.json" ]] || fail "$prefix: program or assets missing"
  play "$program" "$run" || fail "$program: the game failed: $(cat "$run/stderr")"
  grep -q '"event":"panel_opened","panel":"GameOverPanel"' "$run/events.jsonl" ||
    fail "$program: the game did not reach its result screen"
  [[ "$(counts "$run/stderr")" == "$expected" ]] ||
    fail "$program: loaded $(counts "$run/stderr") instead of $expected"
  ! grep -q '"level":"\(warning\|error\)"' "$run/events.jsonl" || fail "$program: warnings logged"
  ! strings "$program" | grep -qF -e "$root" -e "$build" || fail "$program names a build folder"
  for size in 48 64 128 256; do
    local png=$prefix/share/icons/hicolor/${size}x$size/apps/org.quibzy.Quibzy.png
    [[ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" == "$(printf '%08x%08x' "$size" "$size")" ]] ||
      fail "$png is not $size px square"
  done
  [[ -f $prefix/share/icons/hicolor/scalable/apps/org.quibzy.Quibzy.svg ]] || fail "no SVG icon"
  [[ -f $prefix/share/man/man6/quibzy.6 ]] || fail "no manual page"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.quibzy.Quibzy.metainfo.xml"
  desktop-file-validate "$prefix/share/applications/org.quibzy.Quibzy.desktop"
  mv "$assets" "$assets.away"
  local code=0
  (cd "$run" && "$program" --headless --quit-after 1 2>"$run/missing") || code=$?
  [[ $code -ne 0 ]] || fail "$program: started without its assets"
  grep -qF "$assets" "$run/missing" || fail "$program: the message names no place: $(cat "$run/missing")"
  mv "$assets.away" "$assets"
  echo "installed in $prefix ($bindir, $datadir): a whole game with $expected; without assets: $(cat "$run/missing")"
}

echo "== plain Release builds with g++ and clang"
rm -rf build/plain-gcc build/plain-clang
plain_build build/plain-gcc g++ quibzy quibzy_icons
plain_build build/plain-clang clang++ quibzy

echo "== installs"
play "$root/build/plain-gcc/quibzy" "$work/run-build-tree" || fail "the build tree's game failed"
expected=$(counts "$work/run-build-tree/stderr")
[[ "$expected" =~ ^[1-9][0-9]*\ sprites,\ [1-9][0-9]*\ sounds$ ]] ||
  fail "the build tree's game loaded '$expected'"
cmake build/plain-gcc -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games >/dev/null
cmake --build build/plain-gcc -j "$jobs" --target quibzy quibzy_icons >/dev/null
check_install build/plain-gcc "$work/games" games share/games "$expected"
cmake build/plain-gcc -DCMAKE_INSTALL_BINDIR=bin -DCMAKE_INSTALL_DATADIR=share >/dev/null
cmake --build build/plain-gcc -j "$jobs" --target quibzy quibzy_icons >/dev/null
check_install build/plain-gcc "$work/usr" bin share "$expected"

[[ "${1:-}" == "--no-deb" ]] && exit 0

echo "== the Debian package"
make --no-print-directory deb
deb=$(ls build/deb/quibzy_*.deb)
if [[ $(id -u) -ne 0 ]]; then
  echo "not root: the package is not installed"
  exit 0
fi
dpkg -i "$deb"
files=$(dpkg -L quibzy)
/usr/games/quibzy --version
play /usr/games/quibzy "$work/run-deb" || fail "the packaged game failed: $(cat "$work/run-deb/stderr")"
[[ "$(counts "$work/run-deb/stderr")" == "$expected" ]] || fail "the packaged game loaded $(counts "$work/run-deb/stderr")"
grep -q '"panel":"GameOverPanel"' "$work/run-deb/events.jsonl" || fail "no result screen"
dpkg --purge quibzy
# Files the package owned, and folders of its own, still there (an if, so that a path that is
# gone ends the loop with status 0 under set -e).
left=$(while IFS= read -r path; do
  if [[ -e "$path" && ! -d "$path" ]] || [[ -d "$path" && "$path" == *quibzy* ]]; then
    echo "$path"
  fi
done <<<"$files")
[[ -z "$left" ]] || fail "dpkg -r left: $left"
echo "the package installed, played a game from /usr/games and left nothing behind"
