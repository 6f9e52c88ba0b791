#!/usr/bin/env bash
# The front end in a real window: the title screen as the runner draws it,
# Enter plays the first battle, its banner offers the next one and the
# statistics (S; R there writes the report beside the replay), N plays it,
# Esc goes back to the title screen and Esc there quits; both battles are
# recorded and their results kept in the progress file.
#
#   menu_test.sh VORN VORN_E2E VORN_SIM
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
source "$(dirname "$0")/common.sh"
start_display

# Two battles, each won after its first pass: the player's swordsman alone.
mkdir -p "$work/data/battles" && "$helper" data "$work/data" won 2>>"$log" &&
    cp "$work/data/vornmap.map" "$work/data/battles/second.map" || fail "cannot write the data files"

# The runner's pictures of the same: the title screen with the pointer on
# the status panel, and the first battle's banner.
printf '1 mouse 20 200\n2 type #13\n3 type #13\n10 mouse 20 200\n60 mouse 20 200\n' >"$work/menu.script"
XDG_CONFIG_HOME=$work/sim-config XDG_STATE_HOME=$work/sim-state "$sim" --data "$work/data" --menu --seed 3 \
    --input "$work/menu.script" \
    --shot 1:"$work/title.png" --shot 30:"$work/banner.png" >>"$log" 2>&1 || fail "the runner's front end failed"
for p in title banner; do
    /usr/bin/convert "$work/$p.png" "$work/$p.ppm" || fail "cannot convert the runner's $p"
done

launch "$work/data" --menu --seed 3
await_window
xdotool mousemove $(at 20 200)
sleep 0.5
# The picture but for the list, where the window has its replays too.
screenshot title || fail "no screenshot"
"$helper" same "$shot" "$wx" "$wy" "$ww" "$wh" "$work/title.ppm" 0 0 320 72 >>"$log" 2>&1 &&
    "$helper" same "$shot" "$wx" "$wy" "$ww" "$wh" "$work/title.ppm" 0 0 88 240 >>"$log" 2>&1 ||
    fail "the title screen is not the runner's: $(tail -1 "$log")"
keep_picture

# Enter on the first battle, and Enter on its briefing: won at once, and its
# banner.
xdotool key Home Return
sleep 0.3
xdotool key Return
wait_for 10 grep -q "^vorn: victory" "$game.err" || fail "the first battle did not end: $(cat "$game.err")"
sleep 0.3
xdotool mousemove $(at 20 200)
sleep 0.5
screenshot banner || fail "no screenshot"
"$helper" same "$shot" "$wx" "$wy" "$ww" "$wh" "$work/banner.ppm" >>"$log" 2>&1 ||
    fail "the banner is not the runner's: $(tail -1 "$log")"
keep_picture
! test -s "$game.status" || fail "the game ended after its first battle"

# S: the battle's statistics; R there writes its report beside its
# replay and says where; another key goes back to the banner.
xdotool key s
looks() { screenshot "$1" && "$helper" stats "$shot" "$wx" "$wy" "$ww" "$wh" ${2:-}; }
wait_for 5 looks statistics || fail "S on the banner did not show the statistics: $(tail -1 "$log")"
keep_picture
xdotool key r
wait_for 5 grep -q "^vorn: report written in $XDG_DATA_HOME/vorn/replays/.*\.html$" "$game.err" ||
    fail "R wrote no report beside the replay: $(cat "$game.err")"
report=$(sed -n 's/^vorn: report written in //p' "$game.err")
replay=$(sed -n 's/^vorn: replay saved in //p' "$game.err")
[ "$report" = "${replay%.vreplay}.html" ] && grep -q '^<!DOCTYPE html>' "$report" ||
    fail "the report $report is not a page beside the replay $replay"
wait_for 5 looks written noted || fail "the screen does not say where the report went: $(tail -1 "$log")"
xdotool key x
sleep 0.5
screenshot back && ! "$helper" stats "$shot" "$wx" "$wy" "$ww" "$wh" >>"$log" || fail "x did not go back to the banner"

# N: the next battle's briefing and Enter, then Esc on its banner and Esc on the title screen.
victories() { [ "$(grep -c "^vorn: victory" "$game.err")" -eq "$1" ]; }
xdotool key n
sleep 0.3
xdotool key Return
wait_for 10 victories 2 || fail "the second battle did not end: $(cat "$game.err")"
sleep 0.8
xdotool key Escape
sleep 0.5
xdotool key Escape
await_end 10
[ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status")"
[ "$(cat "$game.out")" = "$(printf 'Number of guys = 1\nNumber of guys = 1')" ] ||
    fail "the game printed '$(cat "$game.out")'"
[ "$(grep -c "^vorn: replay saved in $XDG_DATA_HOME/vorn/replays/" "$game.err")" -eq 2 ] ||
    fail "the battles were not both recorded: $(cat "$game.err")"
progress=$XDG_STATE_HOME/vorn/progress
for b in vornmap second; do
    grep -A7 -F "[battle.$b.normal]" "$progress" | grep -q "^wins = 1$" ||
        fail "the progress file does not hold the win of $b: $(cat "$progress" 2>&1)"
done
passed
