#!/usr/bin/env bash
# Watches a replay of the default battle in the window and goes about in it
# while paused: Home, Right and Right again (forward, played unseen), Left
# (back, from the start), a click on the time bar, End. After each, the
# title names the pass, and the window shows the runner's picture of that
# pass with the time bar over it, pixel for pixel; at the end the banner
# tells how the battle ended.
#
#   seek_test.sh VORN VORN_E2E VORN_SIM DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
data=$(realpath "$4")
source "$(dirname "$0")/common.sh"
start_display

# The default battle left alone, as a replay written by hand.
replay=$work/alone.vreplay
last=1463
{
    echo "# vorn replay 1"
    echo "# seed 9"
    for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
        echo "# data $f $(sha256sum "$data/$f" | cut -d' ' -f1)"
    done
    echo "# program written by the test"
    echo "# last pass $last"
    echo "# ended computer won"
} >"$replay"

# The passes to go to: a click on column 200 of the bar goes to the pass
# that the bar puts there.
click_x=200
clicked=$("$helper" bar-pass $click_x $last)
passes="0 600 1200 $clicked"
shot_args=()
for p in $passes; do shot_args+=(--shot "$p:$work/sim-$p.png"); done
"$sim" --data "$data" --replay "$replay" --trace "$work/sim.trace" "${shot_args[@]}" >>"$log" 2>&1 ||
    fail "vorn-sim does not play the replay"
for p in $passes; do /usr/bin/convert "$work/sim-$p.png" "$work/sim-$p.ppm" || fail "cannot convert the runner's picture"; done
# The first blow: the first pass after which a unit has less health than
# it began with.
blow=$(awk '$1 == "pass" { p = $2 } $1 == "guy" { if (p == 0) h[$2] = $9; else if ($9 < h[$2]) { print p; exit } }' \
    "$work/sim.trace")
[ -n "$blow" ] || fail "no blow fell in the battle"
say "the first blow fell in pass $blow; a click on column $click_x goes to pass $clicked"

launch "$data" --replay "$replay"
await_window
xdotool mousemove $(at 160 120)
name="vorn — replay alone — pass"
shows_title() { [ "$(title)" = "$name $1" ]; }
expect_title() { wait_for 10 shows_title "$1" || fail "the title is '$(title)', not '$name $1'"; }

wait_for 10 eval 'title | grep -Eq " — pass [1-9][0-9]* / '$last' — 1×$"' || fail "the replay does not play: $(title)"
xdotool key space
wait_for 10 eval 'title | grep -q " — paused$"' || fail "Space did not pause: $(title)"

# The window's picture of pass $1 is the runner's, with the bar over it;
# the bar marks the first blow once the viewer has come to it.
far=$(title | sed -n 's/^.* — pass \([0-9]*\) \/ .*$/\1/p')
shows_pass() {
    screenshot "pass-$1" || return 1
    "$helper" viewer "$shot" "$wx" "$wy" "$ww" "$wh" "$work/sim-$1.ppm" "$1" $last "$([ "$far" -ge "$blow" ] && echo "$blow" || echo -1)"
}
expect_pass() {
    [ "$1" -le "$far" ] || far=$1
    expect_title "$1 / $last — 1× — paused"
    wait_for 5 shows_pass "$1" || fail "after $2 the window does not show the runner's pass $1 with the bar"
    keep_picture
    say "$2: pass $1, the runner's picture"
}

xdotool key Home
expect_pass 0 "Home"
xdotool key Right
expect_pass 600 "Right"
xdotool key Right
expect_pass 1200 "Right again"
xdotool key Left
expect_pass 600 "Left, back from the start"
xdotool mousemove $(at $click_x 235)
sleep 0.2
xdotool click 1
xdotool mousemove $(at 160 120)
expect_pass "$clicked" "a click on the bar"

# End: the last pass, with how the battle ended over the map view.
xdotool key End
expect_title "$last / $last — 1× — paused"
sleep 0.3
"$sim" --data "$data" --replay "$replay" --shot "$last:$work/sim-end.png" >>"$log" 2>&1
/usr/bin/convert "$work/sim-end.png" "$work/sim-end.ppm" || fail "cannot convert the runner's last picture"
shows_end() {
    screenshot end || return 1
    "$helper" viewer "$shot" "$wx" "$wy" "$ww" "$wh" "$work/sim-end.ppm" $last $last "$blow" banner
}
wait_for 5 shows_end || fail "the end shows no banner over the last pass"
keep_picture
say "End: the banner over the last pass"

# Home goes back from the end; Esc leaves.
xdotool key Home
expect_title "0 / $last — 1× — paused"
xdotool key Escape
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the viewer ended with status $(cat "$game.status"): $(cat "$game.err")"

passed
