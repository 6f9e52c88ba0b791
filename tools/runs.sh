#!/usr/bin/env bash
# Plays a fixed set of battles headless and keeps their traces and pictures
# in one folder, so that a change that must not alter the battle or the
# screen can be checked byte for byte:
#
#   tools/runs.sh build /tmp/before      # before the change
#   tools/runs.sh build /tmp/after       # after it
#   tools/runs.sh --compare /tmp/before /tmp/after
#
# BUILD is a build folder with vorn-sim, its data and big_battle_bench (the
# big battles are left out when the benchmarks were not built). RUNS=quick
# leaves out the long battles. The runs are made in OUT, so that their
# messages name their files alike wherever OUT is.
set -euo pipefail
if [ $# -eq 3 ] && [ "$1" = --compare ]; then
    # Byte for byte, but for the folders' own names in the messages, and
    # for the runner's line of how the battle went (and the blank lines
    # between messages), which tells what the trace shows: runs kept before
    # the runner said it compare with runs after.
    a=$(cd "$2" && pwd)
    b=$(cd "$3" && pwd)
    messages() { sed "s|$1|OUT|g" "$2" | grep -Ev '^$|^vorn-sim: (victory|defeat|battle ended) after [0-9]+:[0-9]{2}, at pass [0-9]+ '; }
    report=$(for f in "$a"/* "$b"/*; do
        n=$(basename "$f")
        if [ ! -e "$a/$n" ] || [ ! -e "$b/$n" ]; then
            echo "only in one: $n"
        elif [[ "$n" == *.err || "$n" == *.out ]]; then
            cmp -s <(messages "$a" "$a/$n") <(messages "$b" "$b/$n") || echo "differs: $n"
        else
            cmp -s "$a/$n" "$b/$n" || echo "differs: $n"
        fi
    done | sort -u)
    [ -z "$report" ] && { echo "the same"; exit 0; }
    echo "$report"
    exit 1
fi
[ $# -eq 2 ] || { echo "usage: $0 BUILD OUT" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
sim=$(ls "$build"/tools/sim/vorn-sim "$build"/hosts/headless/vorn-sim 2>/dev/null | head -n 1 || true)
[ -x "$sim" ] || { echo "$0: no vorn-sim in $build" >&2; exit 2; }
data=$build/data
quick=${RUNS:-}

run() {   # NAME ARGS...: trace, pictures and the exit status of one run
    local name=$1
    shift
    local status=0
    (cd "$out" && "$sim" "$@" --trace "$name.trace" >"$name.out" 2>"$name.err") || status=$?
    echo "$status" >"$out/$name.status"
}

shots() {   # the shot options for passes 0, 1 and each of the given passes
    local name=$1
    shift
    local p
    printf -- '--shot 0:%s ' "$name-0.png"
    for p in "$@"; do printf -- '--shot %s:%s ' "$p" "$name-$p.png"; done
}

for seed in 1 2 3; do
    # shellcheck disable=SC2046
    run default-$seed --data "$data" --seed "$seed" --passes 2500 $(shots default-$seed 1 700 1303 2500)
done
# shellcheck disable=SC2046
run scripted --data "$data" --seed 7 --passes 900 --input "$here/tests/web/battle.script" \
    $(shots scripted 30 46 120 300 600 900)
for map in "$data"/battles/*.map; do
    b=$(basename "$map" .map)
    # shellcheck disable=SC2046
    run battle-$b --data "$data" --map "$map" --seed 1 --passes 3000 $(shots battle-$b 500 3000)
done
bench=$build/bench/big_battle_bench
if [ -z "$quick" ] && [ -x "$bench" ]; then
    "$bench" --write-data "$out/big" >/dev/null
    for d in "$out"/big/*/; do
        b=$(basename "$d")
        [ -f "$d/input.txt" ] || continue
        # shellcheck disable=SC2046
        run big-$b --data "$d" --seed 1 --passes 600 --input "$d/input.txt" $(shots big-$b 300 600)
    done
    rm -rf "$out/big"
fi
echo "runs written to $out"
