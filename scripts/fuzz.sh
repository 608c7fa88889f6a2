#!/usr/bin/env bash
# Fuzzes every parser of outside input: `scripts/fuzz.sh SECONDS` builds the fuzz preset, runs
# each target once over its committed corpus (the regression check), then fuzzes it for SECONDS
# seconds on a scratch copy of that corpus, so the committed corpus never grows by itself.
# Fails if any target crashes; prints one line per target with its executions. A crashing
# input is kept as build/fuzz/findings/<target>/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
targets=(key_value_store game_settings art_manifest score input_script message_catalog)
build=build/fuzz
corpus=tests/fuzz/corpus
max_len=8192

cmake --preset fuzz >/dev/null
cmake --build "$build" --target quibzy_fuzz -j "${JOBS:-$(nproc)}"

# The targets write scratch files; memory keeps that cheap and off the disk.
scratch=$(mktemp -d "$([[ -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/quibzy-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# A fuzz run writes its crashing inputs here (-artifact_prefix) for the report.
findings=$build/findings
failed=0
summary=()
for target in "${targets[@]}"; do
  binary=$build/tests/fuzz/${target}_fuzz
  log=$scratch/$target.log
  mkdir -p "$findings/$target" "$scratch/corpus/$target"
  # Inputs longer than the fuzzing length limit (deeply nested regression inputs) are only
  # run in the check below: libFuzzer would cut them short, and they slow every mutation.
  find "$corpus/$target" -type f -size -$((max_len + 1))c -exec cp {} "$scratch/corpus/$target/" \;

  if ! "$binary" -timeout=10 "$corpus/$target"/* >"$log" 2>&1; then
    cat "$log"
    summary+=("$target: FAILED on its committed corpus")
    failed=1
    continue
  fi

  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
           -print_final_stats=1 -artifact_prefix="$findings/$target/")
  case $target in
    game_settings | art_manifest) options+=(-dict=tests/fuzz/json.dict) ;;
  esac
  if "$binary" "${options[@]}" "$scratch/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    summary+=("$target: $runs executions in ${seconds} s, no crash")
  else
    tail -n 60 "$log"
    summary+=("$target: CRASHED, input kept in $findings/$target/")
    failed=1
  fi
done

printf '%s\n' "${summary[@]}"
exit "$failed"
