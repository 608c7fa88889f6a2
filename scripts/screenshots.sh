#!/usr/bin/env bash
# Renders the screenshots the AppStream metainfo shows from the game itself, headless and
# seeded, into packaging/screenshots/: the home screen, a timed round played by the computer,
# and that round's result screen. The computer player leaves the result screen at once, so the
# round is recorded to its end and replayed without it, with the pictures taken on the way.
# Usage: scripts/screenshots.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/quibzy}")
out=$(realpath packaging)/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
run() {
  XDG_CACHE_HOME="$work/cache" "$program" --headless --seed 7 --screen 540x960 \
    --data-dir "$work/data" "$@"
}
printf '4 screenshot %s\n' "$out/home.png" >"$work/home.txt"
run --script "$work/home.txt" --quit-after 4.5
# The round ends at 69.3 s of game time and its result screen has faded in by 76 s.
run --panel TimeModePanel --autoplay --record "$work/round.txt" --quit-after 70
printf '24 screenshot %s\n76 screenshot %s\n' "$out/timed-round.png" "$out/result.png" |
  sort -n -s -k1,1 - "$work/round.txt" >"$work/replay.txt"
rm -rf "$work/data"
run --panel TimeModePanel --script "$work/replay.txt" --quit-after 76.2
ls -l "$out"
