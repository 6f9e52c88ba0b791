#!/usr/bin/env bash
# Watches a replay of the default battle in the window and works the
# viewer's keys: pause, one pass at a time, the speeds and their ends,
# starting again, and the end. Every check reads a pass number or a speed
# from the window's title or from the trace, never the clock.
#
#   viewer_test.sh VORN VORN_E2E VORN_SIM DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
data=$(realpath "$4")
source "$(dirname "$0")/common.sh"
start_display

# The default battle left alone, as a replay written by hand: its seed, its
# data, no input, the end where the computer wins.
replay=$work/alone.vreplay
{
    echo "# vorn replay 1"
    echo "# seed 9"
    for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
        echo "# data $f $(sha256sum "$data/$f" | cut -d' ' -f1)"
    done
    echo "# program written by the test"
    echo "# last pass 1463"
    echo "# ended computer won"
} >"$replay"
"$sim" --data "$data" --replay "$replay" --trace "$work/headless.trace" >>"$log" 2>&1 ||
    fail "vorn-sim does not play the replay"

launch "$data" --replay "$replay" --trace "$work/watched.trace"
await_window
xdotool mousemove $(at 160 120)
name="vorn — replay alone — pass"
# The title shows exactly this.
shows_title() { [ "$(title)" = "$name $1" ]; }
expect_title() { wait_for 10 shows_title "$1" || fail "the title is '$(title)', not '$name $1'"; }
pass_now() { title | sed -n 's/^.* — pass \([0-9]*\) \/ .*$/\1/p'; }

wait_for 10 eval 'title | grep -Eq " — pass [1-9][0-9]* / 1463 — 1×$"' || fail "the replay does not play: $(title)"

# Space pauses; "." steps one pass at a time.
xdotool key space
wait_for 10 eval 'title | grep -q " — paused$"' || fail "Space did not pause: $(title)"
p=$(pass_now)
say "paused at pass $p"
xdotool key period
expect_title "$((p + 1)) / 1463 — 1× — paused"
xdotool key period
expect_title "$((p + 2)) / 1463 — 1× — paused"
p=$((p + 2))

# The speeds, up to 16× and no further, down to ¼× and no further.
xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add
xdotool key KP_Subtract
expect_title "$p / 1463 — 8× — paused"
xdotool key minus minus minus minus minus minus
xdotool key plus
expect_title "$p / 1463 — ½× — paused"
xdotool key KP_Subtract
expect_title "$p / 1463 — ¼× — paused"

# Home starts again, still paused; Space goes on at ¼×, then up to 16×.
xdotool key Home
expect_title "0 / 1463 — ¼× — paused"
xdotool key space
wait_for 10 eval 'title | grep -Eq " — pass [1-9][0-9]* / 1463 — ¼×$"' || fail "the replay did not go on: $(title)"
xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
wait_for 30 shows_title "1463 / 1463 — 16×" || fail "the replay did not reach its end: $(title)"

# The last picture stays until a click.
find_window && ! test -s "$game.status" || fail "the window went at the end"
xdotool click 1
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the viewer ended with status $(cat "$game.status"): $(cat "$game.err")"
# Two runs: the one watched, the one after Home.
[ "$(cat "$game.out")" = "Number of guys = 45
Number of guys = 45" ] || fail "the viewer printed '$(cat "$game.out")'"

# The trace: the first run up to the pass it was paused on, then the whole
# battle again, each pass as the runner plays it.
{
    awk -v stop=$((p + 1)) '$1 == "pass" && $2 == stop { exit } { print }' "$work/headless.trace"
    cat "$work/headless.trace"
} >"$work/expected.trace"
cmp -s "$work/expected.trace" "$work/watched.trace" || fail "the passes watched are not the battle's"

passed
