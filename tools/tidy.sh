#!/usr/bin/env bash
# Runs clang-tidy 14 by .clang-tidy over the project's own files, each as
# the native build compiles it (BUILD/compile_commands.json), JOBS at once
# (default: every core):
#   tools/tidy.sh [BUILD]           tells every finding (BUILD: build/)
#   tools/tidy.sh --check [BUILD]   the same, quietly, and fails on any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json: configure $build first" >&2; exit 2; }
jobs=${JOBS:-$(nproc)}
# The project's own sources; what the build generates is left out.
files="^$(pwd)/(kit|game|session|hosts|tools|tests|bench|fuzz)/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# A run stuck on a lost worker fails after 20 minutes rather than holding
# the check (the whole tree takes about five on two cores).
timeout --kill-after=30 1200 run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$jobs" -quiet "$files" >"$log" 2>&1 || status=$?
if [ "$status" -eq 124 ]; then
    echo "tidy: clang-tidy had not ended after 20 minutes" >&2
    exit 1
fi
if [ "$check" -eq 0 ]; then
    cat "$log"
    exit "$status"
fi
# The findings, each once (a header's are told by every file that includes it).
findings=$(sed -E 's/\x1b\[[0-9;]*m//g; s#/[^/]+/\.\./#/#g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u || true)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    if [ -n "$findings" ]; then echo "$findings"; else cat "$log"; fi
    echo "tidy: $(printf '%s\n' "$findings" | grep -c . || true) findings (tools/tidy.sh $build tells them in full)" >&2
    exit 1
fi
echo "tidy: no findings"
