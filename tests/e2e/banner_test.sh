#!/usr/bin/env bash
# A battle of two swordsmen that is over in a few seconds, played in the
# window: when a side is wiped out the window stays with a banner over the
# last frame, and a key closes it.
#
#   banner_test.sh VORN VORN_E2E VORN_SIM
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
source "$(dirname "$0")/common.sh"
start_display

# The data folder holds the swordsmen far apart; the duel's map is a file
# of its own beside it, named by --map from where the game starts.
mkdir "$work/data" "$work/duel" && "$helper" data "$work/data" 2>>"$log" && "$helper" data "$work/duel" duel 2>>"$log" &&
    mv "$work/duel/vornmap.map" "$work/duel.map" || fail "cannot write the data files"
replay=$work/duel.vreplay
launch "$work" --data data --map duel.map --seed 1 --record "$replay"
await_window

# The recording is complete when the battle is over, before the banner.
wait_for 20 grep -q '^# ended' "$replay" || fail "the battle did not end: $(cat "$game.err")"
last=$(sed -n 's/^# last pass //p' "$replay")
say "the battle ended after pass $last: $(grep '^# ended' "$replay")"

# The last frame as the game drew it, from the replay.
"$sim" --data "$work/data" --map "$work/duel.map" --replay "$replay" --shot "$last:$work/last.png" >>"$log" 2>&1 ||
    fail "the replay does not play headless"
/usr/bin/convert "$work/last.png" "$work/last.ppm" || fail "cannot convert the last frame"

# A second later the window is still there, showing the banner over that
# frame.
sleep 1
find_window && ! test -s "$game.status" || fail "the window went when the battle ended"
screenshot banner || fail "no screenshot"
"$helper" banner "$shot" "$wx" "$wy" "$ww" "$wh" "$work/last.ppm" >>"$log" 2>&1 ||
    fail "no banner over the last frame: $(tail -1 "$log")"
keep_picture

# A key closes it; the game ends as it always does.
xdotool mousemove $(at 160 120)
sleep 0.2
xdotool key space
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status")"
[ "$(cat "$game.out")" = "Number of guys = 2" ] || fail "the game printed '$(cat "$game.out")'"
! find_window || fail "the window stayed after the key"
expected="vorn: the data folder has no sounds/ and no music/: the game is silent
vorn: defeat after 0:02 — 0 of your 1 units and 1 of the computer's 1 are left
vorn: replay saved in $replay"
[ "$(cat "$game.err")" = "$expected" ] || fail "the game said '$(cat "$game.err")', not '$expected'"

passed
