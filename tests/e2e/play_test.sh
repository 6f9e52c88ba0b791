#!/usr/bin/env bash
# Plays the game in its window on a virtual X display: selects the
# swordsman, orders him to walk, checks the screen, scrolls the view with an
# arrow key and ends the game with Esc.
#
#   play_test.sh VORN VORN_E2E
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here. On a fault, or with VORN_E2E_KEEP set, it
# leaves its screenshots and logs in a directory it names.
set -uo pipefail

vorn=$(realpath "$1")
helper=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-e2e-XXXXXX")
log=$work/test.log
xvfb_pid=
vorn_pid=

say() { echo "play_test: $*" | tee -a "$log"; }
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

for tool in Xvfb xdotool xwd /usr/bin/convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh test installs it)"
done

# ---- A virtual display on a free number ---------------------------------
# The server picks the number itself and names it on a descriptor, so that
# test runs side by side never share a display.
display=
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
    echo "play_test: SKIP: Xvfb cannot start a virtual display here (see $work/xvfb.log)"
    exit 77
fi
export DISPLAY=$display
say "virtual display $DISPLAY"

# ---- The game ------------------------------------------------------------
mkdir "$work/data" && "$helper" data "$work/data" 2>>"$log" || fail "cannot write the data files"

run=0
window=
# Starts the game in a data folder.
launch() {
    run=$((run + 1))
    game=$work/run$run
    (
        cd "$1" || exit
        SDL_VIDEODRIVER=x11 "$vorn" >"$game.out" 2>"$game.err" &
        echo $! >"$game.pid"
        wait $!
        echo $? >"$game.status"
    ) &
    wait_for 5 test -s "$game.pid" || fail "the game did not start"
    vorn_pid=$(cat "$game.pid")
}
# Starts the game in the test's data folder and waits for its first frame.
start_game() {
    launch "$work/data"
    window=
    wait_for 15 window_or_end
    [ -n "$window" ] || fail "the window did not open: $(cat "$game.out" "$game.err")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
    say "run $run: window $window at $wx,$wy, $ww x $wh"
    [ "$ww" -eq 960 ] && [ "$wh" -eq 720 ] || fail "the window is $ww x $wh, not 960 x 720"
    wait_for 10 shows ready || fail "the first frame did not show"
}
find_window() { window=$(xdotool search --onlyvisible --name '^vorn$' | head -1) && [ -n "$window" ]; }
window_or_end() { find_window || test -s "$game.status"; }
# Waits for the game to end by itself; then it must have printed the count
# line and ended with status 0, and its window must be gone.
game_ends() {
    wait_for 10 test -s "$game.status" || fail "the game did not end $1"
    vorn_pid=
    local status out
    status=$(cat "$game.status")
    out=$(cat "$game.out")
    [ "$status" -eq 0 ] || fail "the game ended $1 with status $status: $out $(cat "$game.err")"
    [ "$out" = "Number of guys = 2" ] || fail "the game ended $1 printing '$out', not 'Number of guys = 2'"
    ! find_window || fail "the window stayed open after the game ended $1"
}

shots=0
# Takes a screenshot and asks the helper whether the game shows a state.
shows() {
    shots=$((shots + 1))
    local base=$work/shot-$shots-$1
    xwd -root -silent >"$base.xwd" && /usr/bin/convert "xwd:$base.xwd" "$base.ppm" || return 1
    rm -f "$base.xwd"
    "$helper" look "$base.ppm" "$wx" "$wy" "$ww" "$wh" "$1"
    local status=$?
    # Keep a picture of what was seen, for people.
    [ $status -eq 0 ] && /usr/bin/convert "$base.ppm" -crop "${ww}x${wh}+${wx}+${wy}" +repage "$base.png"
    rm -f "$base.ppm"
    return $status
}
# The window point over game pixel (x, y), at 3 window pixels a game pixel.
at() { echo $((wx + 3 * $1 + 1)) $((wy + 3 * $2 + 1)); }

# ---- Select, order, scroll, Esc -----------------------------------------
start_game

# The pointer over the window gives it the keyboard. The computer side
# stands still for this test: I switches its target choice off.
xdotool mousemove $(at 160 120)
sleep 0.2
xdotool key i

# Select the swordsman on square (1, 5): the pointer's hot spot lies 4
# pixels right of and below its position. A press held over a few passes.
xdotool mousemove $(at 114 116)
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
wait_for 5 shows selected || fail "the swordsman was not selected"

# M, then a click on the empty square (10, 5), then the pointer out of his
# way. The click's press and release come together, within one pass.
xdotool key m
sleep 0.1
xdotool mousemove $(at 290 116)
xdotool click 1
xdotool mousemove $(at 200 200)
wait_for 5 shows walking || fail "the swordsman did not set out"

# Hold Right: the view scrolls east while the key is down.
xdotool keydown Right
wait_for 5 shows scrolled
scrolled=$?
xdotool keyup Right
[ $scrolled -eq 0 ] || fail "the view did not scroll while Right was held"

# Esc ends the game.
xdotool key Escape
game_ends "on Esc"

# ---- The close button ---------------------------------------------------
start_game
"$helper" close "$window" >>"$log" 2>&1
case $? in
    0) game_ends "on closing its window" ;;
    3) say "the helper cannot close windows here; closing not tried" ;;
    *) fail "cannot ask the window to close" ;;
esac

# ---- A fatal error ---------------------------------------------------------
# Without its map the game stops once the window is open: the window closes,
# the message goes to the terminal, status 255.
mkdir "$work/nomap" && cp "$work/data"/* "$work/nomap" && rm "$work/nomap/vornmap.map"
launch "$work/nomap"
wait_for 10 test -s "$game.status" || fail "the game did not stop without its map"
vorn_pid=
[ "$(cat "$game.status")" -eq 255 ] || fail "without its map the game ended with status $(cat "$game.status")"
[ "$(cat "$game.out")" = "Error opening map file." ] || fail "without its map the game printed '$(cat "$game.out")'"
! find_window || fail "the window stayed open after the fatal error"

say "passed"
# The pictures stay for a look when asked for.
if [ -n "${VORN_E2E_KEEP:-}" ]; then
    say "pictures in $work"
else
    rm -rf "$work"
fi
exit 0
