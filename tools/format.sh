#!/usr/bin/env bash
# Formats the tree's C++ by .clang-format:
#   tools/format.sh           formats every tracked .cpp and .h in place
#   tools/format.sh --check   changes nothing; names the files that are not
#                             formatted and fails when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
    bad=()
    for f in "${files[@]}"; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done
    [ ${#bad[@]} -eq 0 ] && exit 0
    echo "not formatted (run tools/format.sh): ${bad[*]}" >&2
    exit 1
fi
clang-format -i "${files[@]}"
