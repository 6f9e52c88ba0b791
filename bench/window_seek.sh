#!/usr/bin/env bash
# The replay viewer's End and Home in the window, on a virtual X display: a
# ten-minute battle (the default battle with the computer's side switched
# off, 36 000 passes) is opened, paused, sent to its end with End and back
# to its start with Home, ROUNDS times; each way is timed from the key to the
# title that names the pass arrived at (polled every few milliseconds, so
# the figures hold to about 10 ms).
#
#   bench/window_seek.sh BUILD [ROUNDS]
#
# BUILD is a build folder with hosts/window/vorn and its data.
set -uo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-5}
vorn=$build/hosts/window/vorn
data=$build/data
[ -x "$vorn" ] || { echo "$0: no vorn in $build" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-seek-XXXXXX")
xvfb_pid= vorn_pid=
cleanup() {
    [ -n "$vorn_pid" ] && kill "$vorn_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy

replay=$work/long.vreplay
{
    echo "# vorn replay 1"
    echo "# seed 1"
    for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
        echo "# data $f $(sha256sum "$data/$f" | cut -d' ' -f1)"
    done
    echo "# program written by the benchmark"
    echo "1 type i"
    echo "# last pass 36000"
} >"$replay"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "$0: no virtual display" >&2; exit 2; }
export DISPLAY=:$(head -1 "$work/display")

# The window's titles as they change, each with the time it came.
titles=$work/titles
: >"$titles"
follow_titles() {
    xprop -spy -id "$window" _NET_WM_NAME | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$titles"
}
# The time of the first title after `since` that matches; waits at most 20 s.
title_after() {
    local since=$1 pattern=$2
    for _ in $(seq 2000); do
        local at
        at=$(awk -v since="$since" -v p="$pattern" '$1 > since && $0 ~ p { print $1; exit }' "$titles")
        [ -n "$at" ] && { echo "$at"; return 0; }
        sleep 0.01
    done
    echo "$0: no title matched $pattern: $(tail -1 "$titles")" >&2
    exit 1
}

(cd "$data" && SDL_VIDEODRIVER=x11 exec "$vorn" --replay "$replay" >/dev/null 2>&1) &
vorn_pid=$!
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --class '^vorn$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.02
done
[ -n "$window" ] || { echo "$0: the window did not open" >&2; exit 1; }
follow_titles &
# Playing: the first unseen run is over.
title_after 0 'pass [1-9][0-9]* / 36000' >/dev/null
xdotool mousemove --window "$window" 200 200
xdotool key space
title_after 0 'paused' >/dev/null
for _ in $(seq "$rounds"); do
    t0=$EPOCHREALTIME
    xdotool key End
    t1=$(title_after "$t0" 'pass 36000 / 36000')
    sleep 0.2
    t2=$EPOCHREALTIME
    xdotool key Home
    t3=$(title_after "$t2" 'pass 0 / 36000')
    printf 'end %.3f s  start %.3f s\n' "$(echo "$t1 - $t0" | bc)" "$(echo "$t3 - $t2" | bc)"
    sleep 0.2
done
