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
vorn=$(realpath "$1")
helper=$(realpath "$2")
source "$(dirname "$0")/common.sh"
start_display

mkdir "$work/data" && "$helper" data "$work/data" 2>>"$log" || fail "cannot write the data files"

# Starts the game in the test's data folder and waits for its first frame.
start_game() {
    launch "$work/data"
    await_window
    [ "$ww" -eq 960 ] && [ "$wh" -eq 720 ] || fail "the window is $ww x $wh, not 960 x 720"
    wait_for 10 shows ready || fail "the first frame did not show"
}
# Waits for the game to end by itself; then it must have printed the count
# line and ended with status 0, and its window must be gone.
game_ends() {
    await_end 10
    local status out
    status=$(cat "$game.status")
    out=$(cat "$game.out")
    [ "$status" -eq 0 ] || fail "the game ended $1 with status $status: $out $(cat "$game.err")"
    [ "$out" = "Number of guys = 2" ] || fail "the game ended $1 printing '$out', not 'Number of guys = 2'"
    ! find_window || fail "the window stayed open after the game ended $1"
}
# Takes a screenshot and asks the helper whether the game shows a state.
shows() {
    screenshot "$1" || return 1
    "$helper" look "$shot" "$wx" "$wy" "$ww" "$wh" "$1"
    local status=$?
    [ $status -eq 0 ] && keep_picture
    rm -f "$shot"
    return $status
}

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

# Esc ends the game: no banner, the window goes at once.
xdotool key Escape
game_ends "on Esc"
grep -q "^vorn: battle ended after 0:0[0-9] — 1 of your 1 units and 1 of the computer's 1 are left$" "$game.err" ||
    fail "after Esc the game said: $(cat "$game.err")"

# The battle went into the player's replay folder, made for the player
# alone, under its start time.
replays=$XDG_DATA_HOME/vorn/replays
recorded=$(ls "$replays"/*.vreplay 2>/dev/null)
[ "$(echo "$recorded" | wc -w)" -eq 1 ] || fail "not one replay in $replays: $recorded"
[[ $(basename "$recorded") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.vreplay$ ]] ||
    fail "the replay is called $(basename "$recorded")"
for folder in "$XDG_DATA_HOME/vorn" "$replays"; do
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder has mode $(stat -c %a "$folder")"
done
grep -q "^vorn: replay saved in $recorded$" "$game.err" || fail "the game did not say where the replay went"
tail -1 "$recorded" | grep -q '^# ended esc$' || fail "the replay does not end with Esc: $(tail -1 "$recorded")"

# ---- The close button ---------------------------------------------------
# With a replay folder that cannot be made, the game warns once and plays
# on.
echo >"$work/not-a-folder"
XDG_DATA_HOME=$work/not-a-folder start_game
"$helper" close "$window" >>"$log" 2>&1
case $? in
    0) game_ends "on closing its window"
       grep -q "^vorn: window closed after " "$game.err" || fail "after closing the game said: $(cat "$game.err")"
       # The test's data folder has neither sounds nor music, which is said
       # in one line.
       [ "$(grep -c "^vorn: the battle is not recorded: $work/not-a-folder" "$game.err")" -eq 1 ] &&
           [ "$(grep -c "^vorn: the data folder has no sounds/ and no music/" "$game.err")" -eq 1 ] &&
           [ "$(wc -l <"$game.err")" -eq 3 ] || fail "without a replay folder the game said: $(cat "$game.err")" ;;
    3) say "the helper cannot close windows here; closing not tried" ;;
    *) fail "cannot ask the window to close" ;;
esac

# ---- A fatal error ---------------------------------------------------------
# Without its map the game stops once the window is open: the window closes,
# the message goes to the terminal, status 255.
mkdir "$work/nomap" && cp "$work/data"/* "$work/nomap" && rm "$work/nomap/vornmap.map"
launch "$work/nomap"
await_end 10
[ "$(cat "$game.status")" -eq 255 ] || fail "without its map the game ended with status $(cat "$game.status")"
[ "$(cat "$game.out")" = "Error opening map file." ] || fail "without its map the game printed '$(cat "$game.out")'"
! find_window || fail "the window stayed open after the fatal error"

passed
