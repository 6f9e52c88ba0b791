#!/usr/bin/env bash
# The battle heard: a duel of two swordsmen that ends by itself, played in
# the window with the sound going to a file (SDL's disk audio driver),
# writes sound; with --mute, only silence. Its replay watched at its own
# speed is heard too; watched as a timedemo, it is silent. The disk driver
# keeps its own pace, so only sound against silence is checked, never when.
#
#   sound_test.sh VORN VORN_E2E DATA
#
# DATA is the default data folder, whose sounds the duel is given.
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/common.sh"
start_display

mkdir "$work/duel" && "$helper" data "$work/duel" duel 2>>"$log" && cp -r "$data/sounds" "$work/duel/" ||
    fail "cannot write the data files"

# Whether the file holds any sound: a byte that is not 0 (16-bit silence).
sounds() { [ "$(tr -d '\000' <"$1" | head -c 1 | wc -c)" -eq 1 ]; }
# Plays with the sound written into $1; the rest are the game's options.
heard_into() {
    local file=$1
    shift
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$file
    launch "$work/duel" "$@"
    export SDL_AUDIODRIVER=dummy
    unset SDL_DISKAUDIOFILE
}
# The duel is over when its replay says so; the banner then waits for a key.
duel_ends() {
    wait_for 20 grep -q '^# ended' "$1" || fail "the duel did not end: $(cat "$game.err")"
    sleep 1
    xdotool mousemove $(at 160 120)
    sleep 0.2
    xdotool key space
    await_end 10
    [ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status"): $(cat "$game.err")"
}

heard_into "$work/heard.raw" --seed 1 --record "$work/duel.vreplay"
await_window
duel_ends "$work/duel.vreplay"
[ -s "$work/heard.raw" ] && sounds "$work/heard.raw" || fail "the duel wrote no sound"
say "the duel is heard: $(stat -c %s "$work/heard.raw") bytes of sound"

heard_into "$work/muted.raw" --seed 1 --mute --record "$work/muted.vreplay"
await_window
duel_ends "$work/muted.vreplay"
[ -s "$work/muted.raw" ] || fail "with --mute, the sound device wrote nothing at all"
! sounds "$work/muted.raw" || fail "with --mute, the duel wrote sound"
say "with --mute, $(stat -c %s "$work/muted.raw") bytes of silence"

# Watched again at its own speed, the last picture stays until Esc.
last=$(sed -n 's/^# last pass //p' "$work/duel.vreplay")
heard_into "$work/watched.raw" --replay "$work/duel.vreplay"
await_window
wait_for 20 eval 'title | grep -q " — pass $last / $last "' || fail "the replay did not play to its end: $(title)"
xdotool mousemove $(at 160 120)
sleep 0.2
xdotool key Escape
await_end 10
sounds "$work/watched.raw" || fail "the replay watched at its speed wrote no sound"
say "the replay is heard"

heard_into "$work/timedemo.raw" --replay "$work/duel.vreplay" --timedemo
await_end 20
[ "$(cat "$game.status")" -eq 0 ] || fail "the timedemo ended with status $(cat "$game.status"): $(cat "$game.err")"
! sounds "$work/timedemo.raw" || fail "the timedemo wrote sound"
say "the timedemo is silent"

passed
