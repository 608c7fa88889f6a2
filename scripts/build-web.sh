#!/usr/bin/env bash
# Builds the browser version into build/web/site: index.html, quibzy.js, quibzy.wasm, the packed
# assets (quibzy.data), the manifest, the service worker and the icon; any static web server
# can host the folder. Needs the native release build (it exports the pictures and compiles the
# catalogues).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
export EMCC_CORES=${EMCC_CORES:-$jobs}
# Pictures are rasterised for 0.75 device pixels per canvas unit: sharp on phones and tablets
# and small to download.
scale=${WEB_ART_SCALE:-0.75}

bash scripts/install-deps.sh --web
export EM_CONFIG
EM_CONFIG=$(bash scripts/web-deps.sh | tail -n 1)
export NODE_PATH=/usr/share/nodejs

art=build/web-art
rm -rf "$art"
width=$(python3 -c "print(round(1080 * $scale))")
height=$(python3 -c "print(round(1920 * $scale))")
build/release/quibzy --screen "${width}x${height}" --export-art "$art"

emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIBZY_WEB_ART="$PWD/$art" -DQUIBZY_WEB_LOCALE="$PWD/build/release/locale" \
  >build/web-configure.log
cmake --build build/web -j "$jobs"

site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp build/web/quibzy.js build/web/quibzy.wasm build/web/quibzy.data "$site/"
cp app/web/index.html app/web/manifest.webmanifest "$site/"
cp assets/icon.svg "$site/icon.svg"
version=$(cat "$site"/quibzy.* app/web/index.html | sha256sum | cut -c1-16)
sed "s/@QUIBZY_WEB_VERSION@/$version/" app/web/sw.js >"$site/sw.js"
echo "web: $site ($(du -sh "$site" | cut -f1), version $version)"
