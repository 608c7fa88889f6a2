#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what .clang-format makes of it, naming the
# files; `clang-format -i FILE` fixes one.
set -euo pipefail
clang_format=${1:-clang-format}
mapfile -t sources < <(find app bench game platform tests tools -name '*.cpp' -o -name '*.h' | sort)
"$clang_format" --dry-run --Werror "${sources[@]}"
echo "${#sources[@]} sources formatted"
