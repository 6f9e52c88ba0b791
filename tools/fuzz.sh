#!/usr/bin/env bash
# Fuzzes every input the game reads with its libFuzzer target
# (build-fuzz/fuzz/fuzz_<name>, under ASan and UBSan).
#
#   tools/fuzz.sh [SECONDS] [JOBS] [NAME...]
#                                    the long run by hand: each target (or
#                                    the ones named) for SECONDS (default 600)
#                                    with JOBS processes (default 8, -fork),
#                                    then the new inputs that reach further
#                                    are merged into its seeds,
#                                    tests/fuzz/corpus/<name>/
#   tools/fuzz.sh --check            what ./check runs: each target alone for
#                                    15 seconds, side by side, at most as
#                                    many at once as there are cores,
#                                    nothing merged
#
# A crash, a leak, a sanitizer's report or an input that takes more than 2
# seconds stops that target and fails the run; the input is left in
# build-fuzz/crashes/. Replay one with build-fuzz/fuzz/fuzz_<name> FILE; once
# mended, keep it in tests/fuzz/regressions/<name>/, where the unit tests
# replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    seconds=15
    jobs=1
else
    seconds=${1:-600}
    jobs=${2:-8}
    shift $(($# < 2 ? $# : 2))
fi
only=("$@")
case "$seconds$jobs" in *[!0-9]*) echo "usage: $0 [SECONDS] [JOBS] | --check" >&2; exit 2 ;; esac

# Absolute paths: the targets work in a folder of their own while an input
# runs, and that is where libFuzzer stands when it writes a crash's input.
build=$PWD/build-fuzz
cmake -S . -B "$build" -DVORN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_WERROR="${VORN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$build/crashes" "$build/logs"

# The targets' work folders and libFuzzer's own go in one folder, in memory
# where there is room for it, removed at the end: a process stopped by a
# crash or a timeout leaves its folder behind.
shm=/dev/shm
[ -w "$shm" ] || shm=$build
export TMPDIR
TMPDIR=$(mktemp -d "$shm/vorn-fuzz-run.XXXXXX")
trap 'rm -rf "$TMPDIR"' EXIT

# One target's run; its line for the summary goes into $build/logs/NAME.result,
# which begins with "ok" or "FAILED".
fuzz_one() {
    local exe=$1 name=$2
    local corpus=$build/corpus/$name
    mkdir -p "$corpus"
    local seeds=("$PWD/tests/fuzz/corpus/$name")
    [ -d "tests/fuzz/regressions/$name" ] && seeds+=("$PWD/tests/fuzz/regressions/$name")
    # An input may take 2 seconds: a battle's 60 passes, under the
    # sanitizers and the coverage counters, take a few tenths of that, also
    # where a crowd chases foes it cannot reach.
    local timeout=2
    local options=(-max_total_time="$seconds" -timeout="$timeout" -detect_leaks=1 -print_final_stats=1
                   -artifact_prefix="$build/crashes/$name-")
    case $name in
        script|battle) options+=(-dict="$PWD/fuzz/script.dict") ;;
        replay) options+=(-dict="$PWD/fuzz/replay.dict") ;;
        tmx) options+=(-dict="$PWD/fuzz/tmx.dict") ;;
        json) options+=(-dict="$PWD/fuzz/json.dict") ;;
        stored) options+=(-dict="$PWD/fuzz/toml.dict") ;;
    esac
    # With -fork a timeout or running out of memory is counted and its input
    # kept, and the run goes on; a crash stops it.
    [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
    local log=$build/logs/$name.log result=$build/logs/$name.result
    local status=0
    "$exe" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
    # The last status line: "#RUNS ..."; with -fork it also counts the
    # inputs that ran out of memory, took too long or crashed.
    local runs faults
    runs=$(grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    faults=$(grep -aoE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 | grep -oE '[0-9/]+$' || true)
    case $faults in ''|0/0/0) ;; *) [ "$status" -ne 0 ] || status=1 ;; esac
    if [ "$check" -eq 0 ]; then
        "$exe" -merge=1 "$PWD/tests/fuzz/corpus/$name" "$corpus" >"$build/logs/$name-merge.log" 2>&1 || true
    fi
    if [ "$status" -ne 0 ]; then
        {
            echo "FAILED fuzz_$name: FAILED (status $status${faults:+, oom/timeout/crash $faults}), see $log"
            grep -aE 'ERROR|SUMMARY|fuzz [a-z]+:|Test unit written|deadly|timeout' "$log" | head -20
        } >"$result"
        return
    fi
    echo "ok fuzz_$name: ${runs:-?} runs, $(( ${runs:-0} / seconds )) a second" >"$result"
}

names=()
for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    name=${exe##*/fuzz_}
    if [ "$check" -eq 0 ] && [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
        continue
    fi
    names+=("$name")
    rm -f "$build/logs/$name.result"
    if [ "$check" -eq 1 ]; then
        # Side by side, each still alone on a core of its own, so that its
        # 2-second timeout means what it means alone.
        while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
        echo "== fuzz_$name: ${seconds}s"
        fuzz_one "$exe" "$name" &
    else
        echo "== fuzz_$name: ${seconds}s, $jobs job(s)"
        fuzz_one "$exe" "$name"
    fi
done
wait

failed=()
summary=()
for name in "${names[@]}"; do
    result=$build/logs/$name.result
    line=$(head -n 1 "$result" 2>/dev/null || echo "FAILED fuzz_$name: no result")
    summary+=("${line#* }")
    if [ "${line%% *}" != ok ]; then
        failed+=("$name")
        tail -n +2 "$result" 2>/dev/null || true
    fi
done

printf '%s\n' "${summary[@]}"
echo "fuzz: $((${#summary[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}; the inputs are in build-fuzz/crashes/" >&2
    exit 1
fi
