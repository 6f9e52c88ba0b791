#!/usr/bin/env bash
# Records the default battle played in the window (select, add to the
# selection, move, attack, scroll, Esc), replays it headless and in the
# window at 16 times the speed: all three traces are the same.
#
#   replay_test.sh VORN VORN_E2E VORN_SIM DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
data=$(realpath "$4")
source "$(dirname "$0")/common.sh"
start_display

replay=$work/battle.vreplay
# Game pixel of the hot spot's pointer position for view square (col, row).
square() { at $((88 + $1 * 20 + 6)) $((10 + $2 * 20 + 6)); }
click() {
    xdotool mousemove $(square "$1" "$2")
    sleep 0.1
    xdotool click 1
    sleep 0.1
}

# ---- Played and recorded ----------------------------------------------------
launch "$data" --seed 5 --record "$replay" --trace "$work/played.trace"
await_window
xdotool mousemove $(at 160 120)
sleep 0.3
# The caster on (5, 3), then with Left Shift the one on
# (4, 4); M and a square to walk to.
click 5 3
xdotool keydown Shift_L
click 4 4
xdotool keyup Shift_L
xdotool key m
sleep 0.1
click 1 1
# The caster on (2, 6) attacks towards (1, 9).
click 2 6
xdotool key a
sleep 0.1
click 1 9
# The view scrolls east with the arrow key and back with the mini-map.
xdotool mousemove $(at 200 200)
xdotool keydown Right
sleep 0.3
xdotool keyup Right
xdotool mousemove $(at 13 10)
xdotool click 1
sleep 0.2
xdotool mousemove $(at 200 200)
sleep 0.2
xdotool key Escape
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status"): $(cat "$game.err")"
grep -q '^# ended esc$' "$replay" || fail "the replay was not completed: $(tail -3 "$replay")"
grep -q "^vorn: replay saved in $replay$" "$game.err" || fail "the game did not say where the replay went"
last=$(sed -n 's/^# last pass //p' "$replay")
say "played $last passes, $(grep -c '^[0-9]' "$replay") events recorded"

# The orders took: two selected, a unit walking, one chasing, the view moved.
grep -q "selected 2 " "$work/played.trace" || fail "no two units were selected"
awk '$1 == "guy" && $4 == 1 && $8 == 1 { w = 1 } $1 == "guy" && $4 == 1 && $8 == 3 { c = 1 } END { exit !(w && c) }' \
    "$work/played.trace" || fail "no unit was sent walking and attacking"
grep -Eq '^[0-9]+ press right$' "$replay" || fail "the arrow key was not recorded"

# ---- Replayed headless ------------------------------------------------------
"$sim" --data "$data" --replay "$replay" --trace "$work/headless.trace" >>"$log" 2>&1 ||
    fail "vorn-sim did not replay it"
cmp -s "$work/played.trace" "$work/headless.trace" || fail "the headless replay differs from the battle played"

# ---- Replayed in the window, at 16 times the speed ---------------------------
launch "$data" --replay "$replay" --trace "$work/watched.trace"
await_window
xdotool mousemove $(at 160 120)
sleep 0.2
xdotool key KP_Add KP_Add KP_Add KP_Add
wait_for 10 eval 'title | grep -q " — 16×$"' || fail "the speed did not go to 16×: $(title)"
wait_for 30 eval 'title | grep -q "— pass $last / $last —"' || fail "the replay did not reach its end: $(title)"
# The last picture stays until a key.
find_window && ! test -s "$game.status" || fail "the window went at the end of the replay"
xdotool key x
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the viewer ended with status $(cat "$game.status"): $(cat "$game.err")"
cmp -s "$work/played.trace" "$work/watched.trace" || fail "the replay watched differs from the battle played"

passed
