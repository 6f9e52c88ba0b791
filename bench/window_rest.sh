#!/usr/bin/env bash
# How much of a processor the window takes while its picture stands still,
# on a virtual X display: the title screen, the banner after a battle, a
# battle's pause and its help, and the statistics after the banner. Each is
# left alone for SECONDS seconds and the game's processor time over them
# (user and system, from /proc) is told as a share of one core.
#
#   bench/window_rest.sh BUILD [SECONDS]
#
# BUILD is a build folder with hosts/window/vorn and its data.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-4}
vorn=$build/hosts/window/vorn
data=$build/data
[ -x "$vorn" ] || { echo "$0: no vorn in $build" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-rest-XXXXXX")
xvfb_pid= vorn_pid=
cleanup() {
    [ -n "$vorn_pid" ] && kill "$vorn_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "$0: no virtual display" >&2; exit 2; }
export DISPLAY=:$(head -1 "$work/display")

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$vorn_pid/stat"; }
# The share of a core that the game took over the next $seconds seconds.
at_rest() {
    sleep 1
    local t0 t1
    t0=$(cpu_ticks)
    sleep "$seconds"
    t1=$(cpu_ticks)
    # SHOTS=DIR keeps a picture of each screen, to see what was measured.
    if [ -n "${SHOTS:-}" ]; then
        mkdir -p "$SHOTS"
        xwd -root -silent | /usr/bin/convert xwd:- "$SHOTS/$(echo "$1" | tr -c 'a-z\n' '-').png"
    fi
    printf '%-34s %5.1f %% of a core\n' "$1" "$(echo "($t1 - $t0) * 100 / $ticks / $seconds" | bc -l)"
}

(cd "$data" && SDL_VIDEODRIVER=x11 exec "$vorn" --menu --no-record >/dev/null 2>&1) &
vorn_pid=$!
window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --class '^vorn$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.02
done
[ -n "$window" ] || { echo "$0: the window did not open" >&2; exit 1; }
xdotool mousemove --window "$window" 10 10
at_rest "the title screen"
# The first battle, paused, then its help.
xdotool key Return
sleep 1
xdotool key p
at_rest "a battle's pause"
xdotool key F1
at_rest "the help"
xdotool key F1 p
# Left with Esc: the banner, then its statistics.
xdotool key Escape
at_rest "the banner after a battle"
xdotool key s
at_rest "the statistics"
