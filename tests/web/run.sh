#!/usr/bin/env bash
# Runs the browser tests: serves the built site with the test scripts beside it on loopback and
# drives Debian's headless Chromium through puppeteer-core (from the npm registry).
set -euo pipefail
cd "$(dirname "$0")"
[[ -d node_modules/puppeteer-core ]] || npm install --no-audit --no-fund --silent
root=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$root"' EXIT
cp -r ../../build/web/site/. "$root/"
cp ./*.script "$root/"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$root" "$port" >/dev/null 2>&1 &
server=$!
# The server is up once it takes a connection (a busy machine starts Python slowly).
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
node browser_test.js "http://127.0.0.1:$port/" "$PWD/../../build/release/quibzy" \
  "$PWD/../../build/web/test-output" "$server"
