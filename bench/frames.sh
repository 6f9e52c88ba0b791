#!/usr/bin/env bash
# The figures of frames and waste, for two Release builds side by side, the
# runs of the one and the other taken in turn so that the machine's moods
# fall on both alike:
#
#   one-core frames  vorn-sim --timedemo on one core and on two, on the
#                    maze and the long way round with 1000 units
#                    (big_battle_bench's battles, 600 passes, their walker
#                    walking), and vorn-pacing on one core with the battle
#                    left alone
#   seek             seek_bench (the viewer's way to the end of a ten-minute
#                    battle, without a window) and the window's End
#   lab              vorn-lab's plans a second on one core
#   rest             the share of a core each screen at rest takes in the
#                    window
#
#   bench/frames.sh BEFORE AFTER [ROUNDS]
#
# BEFORE and AFTER are Release build folders; ROUNDS (default 3) runs of
# each. The processors named by CORES (default 2,3) are the ones and twos
# the runs are pinned to with taskset.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BEFORE AFTER [ROUNDS]" >&2; exit 2; }
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
rounds=${3:-3}
cores=${CORES:-2,3}
one=${cores%%,*}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-frames-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$after/bench/big_battle_bench" --write-data "$work/big" >/dev/null || exit 1
replay_of() {   # DIR: the battle's script as a replay of 600 passes
    local d=$1 f
    echo "# vorn replay 1"
    echo "# seed 1"
    for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
        echo "# data $f $(sha256sum "$d/$f" | cut -d' ' -f1)"
    done
    echo "# program written by the benchmark"
    grep -v '^#' "$d/input.txt" | awk '$1 <= 600'
    echo "# last pass 600"
}
for b in maze-1000 longway-1000; do replay_of "$work/big/$b" >"$work/$b.vreplay"; done

both() {   # LABEL COMMAND...: the command with BUILD set to each build in turn
    local label=$1
    shift
    for r in $(seq "$rounds"); do
        for side in before after; do
            local build
            build=$([ $side = before ] && echo "$before" || echo "$after")
            printf '%-6s %-28s %s\n' "$side" "$label" "$(BUILD=$build "$@" 2>&1 | tail -1)"
        done
    done
}

echo "== frames"
for b in maze-1000 longway-1000; do
    timedemo() {
        taskset -c "$1" "$BUILD/hosts/headless/vorn-sim" --data "$work/big/$b" --replay "$work/$b.vreplay" --timedemo |
            grep timedemo | sed 's/.*passes\/s, //'
    }
    both "$b one core" timedemo "$one"
    both "$b two cores" timedemo "$cores"
    pacing() { (cd "$work/big/$b" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy taskset -c "$one" \
        "$BUILD/tools/pacing/vorn-pacing" --passes 600 | tail -1); }
    both "$b pacing, one core" pacing
done

echo "== seek"
seek() { taskset -c "$one" "$BUILD/bench/seek_bench" --benchmark_filter=OfATenMinute | grep -o 'seconds_to_the_end=[^ ]*'; }
both "seek_bench" seek
window_end() { "$here/window_seek.sh" "$BUILD" 3 | awk '{ print $2 }' | sort -n | tr '\n' ' '; }
both "window End, 3 times (s)" window_end

echo "== lab"
lab() {
    local t0 t1
    t0=$(date +%s.%N)
    taskset -c "$one" "$BUILD/tools/lab/vorn-lab" --data "$BUILD/data" --jobs 1 --plans 40 \
        "$BUILD/data/vornmap.map" >/dev/null 2>&1
    t1=$(date +%s.%N)
    echo "$(echo "240 / ($t1 - $t0)" | bc -l | cut -c1-5) plans/s"
}
both "vorn-lab, one core" lab

echo "== rest"
for side in before after; do
    build=$([ $side = before ] && echo "$before" || echo "$after")
    "$here/window_rest.sh" "$build" 3 | sed "s/^/$side   /"
done
