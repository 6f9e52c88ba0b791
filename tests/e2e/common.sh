# What the window tests share: a work folder, a virtual X display on a free
# number, polling, starting the game and finding its window, screenshots.
# A test sources this with `vorn` and `helper` set; it then calls
# start_display, which exits 77 when no virtual display can be started.
set -uo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-e2e-XXXXXX")
log=$work/test.log
xvfb_pid=
vorn_pid=
# The game records every battle into the user's data folder, and keeps its
# settings and progress in the user's folders: here, the test's own.
export XDG_DATA_HOME=$work/xdg
export XDG_CONFIG_HOME=$work/config
export XDG_STATE_HOME=$work/state
# The sound goes nowhere, wherever the tests run; a test that listens
# names another driver.
export SDL_AUDIODRIVER=dummy

say() { echo "$(basename "$0" .sh): $*" | tee -a "$log"; }
fail() {
    say "FAIL: $*"
    say "files in $work"
    exit 1
}
cleanup() {
    [ -n "$vorn_pid" ] && kill "$vorn_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
# At the end of a test that passed: the pictures stay for a look when asked
# for.
passed() {
    say "passed"
    if [ -n "${VORN_E2E_KEEP:-}" ]; then
        say "pictures in $work"
    else
        rm -rf "$work"
    fi
    exit 0
}

# Polls `cmd` every 0.1 s until it succeeds or `secs` seconds have passed.
wait_for() {
    local secs=$1
    shift
    local tries=$((secs * 10))
    while [ $tries -gt 0 ]; do
        "$@" >>"$log" 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# ---- A virtual display on a free number ---------------------------------
# The server picks the number itself and names it on a descriptor, so that
# test runs side by side never share a display.
start_display() {
    for tool in Xvfb xdotool xwd /usr/bin/convert; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh test installs it)"
    done
    local display=
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$work/display" ]; then
            display=:$(head -1 "$work/display")
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$display" ] && ! wait_for 5 env DISPLAY="$display" xdotool getmouselocation; then
        display=
    fi
    if [ -z "$display" ]; then
        echo "$(basename "$0" .sh): SKIP: Xvfb cannot start a virtual display here (see $work/xvfb.log)"
        exit 77
    fi
    export DISPLAY=$display
    say "virtual display $DISPLAY"
}

# ---- The game ------------------------------------------------------------
run=0
window=
game=
# Starts the game in a data folder, with the given options; its output goes
# to $game.out and $game.err, its status to $game.status when it ends.
launch() {
    local dir=$1
    shift
    run=$((run + 1))
    game=$work/run$run
    (
        cd "$dir" || exit
        SDL_VIDEODRIVER=x11 "$vorn" "$@" >"$game.out" 2>"$game.err" &
        echo $! >"$game.pid"
        wait $!
        echo $? >"$game.status"
    ) &
    wait_for 5 test -s "$game.pid" || fail "the game did not start"
    vorn_pid=$(cat "$game.pid")
}
# The game's window, by its class (its title may be UTF-8, which xdotool
# does not read).
find_window() { window=$(xdotool search --onlyvisible --class '^vorn$' | head -1) && [ -n "$window" ]; }
# The window's title.
title() { "$helper" title "$window"; }
window_or_end() { find_window || test -s "$game.status"; }
# Waits for the window of the game just launched; sets wx, wy, ww, wh.
await_window() {
    window=
    wait_for 15 window_or_end
    [ -n "$window" ] || fail "the window did not open: $(cat "$game.out" "$game.err")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
    say "run $run: window $window at $wx,$wy, $ww x $wh"
}
# Waits for the game to end by itself (at most `secs` seconds).
await_end() {
    wait_for "$1" test -s "$game.status" || fail "the game did not end within $1 s"
    vorn_pid=
}

shots=0
# Takes a screenshot of the whole screen into $shot (a PPM file).
screenshot() {
    shots=$((shots + 1))
    shot=$work/shot-$shots-$1.ppm
    xwd -root -silent >"$work/shot.xwd" && /usr/bin/convert "xwd:$work/shot.xwd" "$shot"
    local status=$?
    rm -f "$work/shot.xwd"
    return $status
}
# Keeps the window's part of the last screenshot as a PNG, for people.
keep_picture() {
    /usr/bin/convert "$shot" -crop "${ww}x${wh}+${wx}+${wy}" +repage "${shot%.ppm}.png"
}
# The window point over game pixel (x, y), at 3 window pixels a game pixel.
at() { echo $((wx + 3 * $1 + 1)) $((wy + 3 * $2 + 1)); }
