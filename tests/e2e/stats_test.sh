#!/usr/bin/env bash
# The statistics of a battle in the window: a duel of two swordsmen is over
# in a few seconds; a click on the banner's line (or S) shows the
# statistics screen, R there writes the report beside the replay and says
# where, another key goes back to the banner. Then the replay, watched to
# its end: S shows the same statistics there.
#
#   stats_test.sh VORN VORN_E2E
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
source "$(dirname "$0")/common.sh"
start_display

mkdir "$work/data" "$work/duel" && "$helper" data "$work/data" 2>>"$log" && "$helper" data "$work/duel" duel 2>>"$log" &&
    mv "$work/duel/vornmap.map" "$work/duel.map" || fail "cannot write the data files"
replay=$work/duel.vreplay
report=$work/duel.html
launch "$work" --data data --map duel.map --seed 1 --record "$replay"
await_window
wait_for 20 grep -q '^# ended' "$replay" || fail "the battle did not end: $(cat "$game.err")"
sleep 1

looks() {   # NAME [noted]: a screenshot of the statistics screen
    screenshot "$1" && "$helper" stats "$shot" "$wx" "$wy" "$ww" "$wh" ${2:-}
}
# A click on the banner's line that offers the statistics.
point=$("$helper" banner-line Defeat "press a key" "Your units: 0 of 1 left" "The computer's: 1 of 1 left" \
    "The battle lasted 0:02" "press S for the statistics") || fail "no such line on the banner"
say "the banner's statistics line at game pixel $point"
xdotool mousemove $(at $point) click 1
sleep 0.3
wait_for 5 looks clicked || fail "the click did not show the statistics: $(tail -1 "$log")"
keep_picture

# R writes the report beside the replay, and says so.
xdotool key r
wait_for 5 test -s "$report" || fail "R wrote no report"
wait_for 5 looks written noted || fail "the screen does not say where the report went: $(tail -1 "$log")"
keep_picture
grep -q '^<!DOCTYPE html>' "$report" && tail -1 "$report" | grep -q '^</html>$' || fail "the report is not a whole page"
wait_for 5 grep -qF "vorn: report written in $report" "$game.err" || fail "stderr does not say where: $(cat "$game.err")"
ls "$work" | grep -q '\.part-' && fail "a part of the report was left: $(ls "$work")"

# Another key: back to the banner; S: the statistics again; then the banner
# and a key close the game as always.
xdotool key x
sleep 0.5
screenshot back && ! "$helper" stats "$shot" "$wx" "$wy" "$ww" "$wh" >>"$log" || fail "x did not go back to the banner"
xdotool key s
wait_for 5 looks again || fail "S did not show the statistics"
xdotool key Escape
sleep 0.5
xdotool key space
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status")"
! find_window || fail "the window stayed after the key"

# The replay to its end at 16x; S there shows the statistics of the battle
# played again, and R writes them beside the replay too.
rm "$report"
launch "$work" --data data --map duel.map --replay "$replay"
await_window
xdotool key plus plus plus plus
last=$(sed -n 's/^# last pass //p' "$replay")
wait_for 20 eval '"$helper" title "$window" | grep -q " — pass '"$last"' / "' ||
    fail "the replay did not reach its end: $(title)"
sleep 0.5
xdotool key s
wait_for 5 looks replayed || fail "S at the replay's end did not show the statistics"
# The same screen as after the battle itself.
crop() { /usr/bin/convert "$1" -crop "${ww}x${wh}+${wx}+${wy}" +repage ppm:-; }
cmp -s <(crop "$shot") <(crop "$work/shot-1-clicked.ppm") || fail "the replay's statistics differ from the battle's"
xdotool key r
wait_for 5 test -s "$report" || fail "R in the viewer wrote no report"
xdotool key Escape
sleep 0.3
xdotool key Escape
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the viewer ended with status $(cat "$game.status")"

passed
