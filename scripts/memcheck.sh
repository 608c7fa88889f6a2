#!/usr/bin/env bash
# Plays a headless autoplay game under valgrind's memcheck and fails on any invalid memory
# access, use of uninitialised memory or definite leak (tests/valgrind.supp lists the system
# libraries' own leaks).
# Usage: memcheck.sh QUIBZY GAME_SECONDS
set -euo pipefail
quibzy=$1
seconds=$2
suppressions="$(cd "$(dirname "$0")/.." && pwd)/tests/valgrind.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A first run without valgrind fills the cache folder (under --data-dir) with the rendered
# sounds and the art check, so the checked run reads them back instead of redoing that work,
# which memcheck makes fifty times slower.
"$quibzy" --headless --seed 3 --quit-after 0.1 --data-dir "$work/data" 2>"$work/warm-up.log"

start=$(date +%s)
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
  --suppressions="$suppressions" --log-file="$work/memcheck.log" \
  "$quibzy" --headless --seed 3 --autoplay --quit-after "$seconds" --data-dir "$work/data" \
  --events "$work/events.jsonl" 2>"$work/game.log" || status=$?
elapsed=$(($(date +%s) - start))

grep -E "definitely lost:|ERROR SUMMARY:" "$work/memcheck.log" | sed 's/^==[0-9]*== //'
echo "memcheck: ${seconds} s of game in ${elapsed} s"
if [[ $status -ne 0 ]] || ! grep -q '"event":"quit"' "$work/events.jsonl"; then
  echo "memcheck: the game failed (exit code $status); the whole report:"
  cat "$work/memcheck.log" "$work/game.log"
  exit 1
fi
