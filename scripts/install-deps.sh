#!/usr/bin/env bash
# Installs the Debian packages Quibzy builds and runs with, only those that are missing.
# As root it runs apt-get itself; otherwise it prints the command to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-sil-andika fonts-dejavu-core
  librsvg2-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libglib2.0-dev
  xvfb xauth xdotool xclip valgrind libgl1-mesa-dri libegl-mesa0
  x11-utils x11-apps openbox wmctrl
  gettext
  clang libclang-rt-14-dev clang-format python3
  dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils
)
# `--web`: also what the browser build and its tests need (make web, make web-test).
if [[ ${1:-} == --web ]]; then
  packages+=(emscripten node-acorn chromium libstb-dev tcl dpkg-dev)
  # Node.js and npm (for puppeteer-core) from Debian, unless the machine has them already from
  # elsewhere, whose nodejs Debian's npm would fight with.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

# The browser build compiles some libraries from Debian's source packages, so apt needs deb-src
# lines: as root, one is added beside each deb line of the configured mirrors (same URIs, suites
# and components) when there is none.
have_deb_src() {
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list ||
    grep -rqs '^deb-src' /etc/apt/sources.list.d/
}
if [[ ${1:-} == --web ]] && ! have_deb_src && [[ $(id -u) -eq 0 ]]; then
  added=/etc/apt/sources.list.d/quibzy-deb-src.sources
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # deb822 stanzas: keep the ones whose Types name deb, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
  done >"$added"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/quibzy-deb-src.list
  fi
  echo "Added deb-src lines for the configured Debian mirrors: $added"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

command=(apt-get install -y --no-install-recommends "${missing[@]}")
if [[ $(id -u) -ne 0 ]]; then
  echo "Quibzy needs these Debian packages: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get update && sudo ${command[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
"${command[@]}"
