#!/usr/bin/env bash
# The music heard in the window, with the sound going to a file (SDL's disk
# audio driver) and the data folder's battle sounds taken away, so that the
# file holds the music alone: the title theme on the title screen, as loud
# as the settings' music volume says; in a battle the approach from its
# start and the fighting once the first blow has fallen; a pause lowers
# it, F8 silences it. vorn-heard tells which piece a stretch of the file
# plays, since when, and how loud; the file's size when a key is pressed
# is the moment the key was heard.
#
#   music_test.sh VORN VORN_E2E VORN_HEARD VORN_SIM DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
heard=$(realpath "$3")
sim=$(realpath "$4")
data=$(realpath "$5")
source "$(dirname "$0")/common.sh"
start_display

# 16-bit stereo at 44.1 kHz.
BYTES_A_SECOND=176400
mkdir "$work/quiet" && cp -r "$data"/. "$work/quiet/" && rm -rf "$work/quiet/sounds" ||
    fail "cannot write the data files"
music=$work/quiet/music

# Plays with the sound written into $1; the rest are the game's options.
heard_into() {
    local file=$1
    shift
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$file
    launch "$work/quiet" "$@"
    export SDL_AUDIODRIVER=dummy
    unset SDL_DISKAUDIOFILE
}
# The second of the recording $1 now.
now_in() { echo "scale=2; $(stat -c %s "$1") / $BYTES_A_SECOND" | bc; }
# Waits until the recording $1 is $2 seconds long.
recorded() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge $(($2 * BYTES_A_SECOND)) ]; }
# What the recording $1 plays from second $2 to $3: "PIECE BEGAN GAIN",
# "silence" or "unknown".
hears() { "$heard" "$1" "$music" "$2" "$3"; }
# Whether $1 lies between $2 and $3.
within() { [ "$(echo "$1 >= $2 && $1 <= $3" | bc)" -eq 1 ]; }

# ---- The title screen, at the settings' music volume --------------------
# Sets `gain` to the level the title theme plays at, with the settings'
# music volume at $1.
title_gain() {
    local rec=$work/title-$1.raw
    mkdir -p "$XDG_CONFIG_HOME/vorn"
    printf 'music_volume = %d\n' "$1" >"$XDG_CONFIG_HOME/vorn/settings.toml"
    heard_into "$rec" --menu
    await_window
    wait_for 20 recorded "$rec" 5 || fail "the title screen recorded less than 5 s"
    xdotool mousemove $(at 160 120)
    sleep 0.2
    xdotool key Escape
    await_end 10
    local got
    got=$(hears "$rec" 2 5)
    set -- $got
    [ "$1" = title ] || fail "the title screen plays $got"
    gain=$3
}
title_gain 60
loud=$gain
say "the title screen plays the title theme, at $loud of its level (music volume 60)"
within "$loud" 0.55 0.65 || fail "at music volume 60 the title theme is at $loud of its level"
title_gain 20
soft=$gain
say "at music volume 20, at $soft"
within "$(echo "scale=3; $soft / $loud" | bc)" 0.28 0.38 || fail "music volume 20 against 60 plays it at $soft against $loud"

# ---- A battle: the approach, the fighting from the first blow, a pause, F8
rec=$work/battle.raw
rm -f "$XDG_CONFIG_HOME/vorn/settings.toml"
started=$(date +%s.%N)
heard_into "$rec" --seed 1 --record "$work/battle.vreplay"
await_window
xdotool mousemove $(at 160 120)
# The first blow falls after 8.8 s of the battle; the fighting comes in
# after the approach has gone out.
wait_for 40 recorded "$rec" 16 || fail "the battle recorded less than 16 s"
paused_at=$(now_in "$rec")
xdotool key p
sleep 3
resumed_at=$(now_in "$rec")
xdotool key p
sleep 1.5
muted_at=$(now_in "$rec")
xdotool key F8
sleep 2.5
xdotool key Escape
await_end 10
ended=$(date +%s.%N)
say "P at $paused_at s of the recording, P again at $resumed_at s, F8 at $muted_at s"
[ "$(cat "$game.status")" -eq 0 ] || fail "the game ended with status $(cat "$game.status"): $(cat "$game.err")"

"$sim" --data "$work/quiet" --replay "$work/battle.vreplay" --report "$work/battle.json" >/dev/null 2>>"$log" ||
    fail "the runner cannot read the battle's replay"
blow=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["first_blow"])' "$work/battle.json")
last=$(sed -n 's/^# last pass //p' "$work/battle.vreplay")
paused=$(echo "$resumed_at - $paused_at" | bc)
# The battle's passes a second of the clock, the pause and about a second
# of opening and closing the window left out: 60 unless the machine fell
# behind, never more.
pace=$(echo "scale=3; p = $last / ($ended - $started - $paused - 1); if (p > 60) p = 60; p" | bc)
say "the first blow fell at pass $blow of $last, at about $pace passes a second"

set -- $(hears "$rec" 2 5)
[ "$1" = approach ] || fail "the battle begins with $*"
began=$2
blow_at=$(echo "scale=2; $began + $blow / $pace" | bc)
set -- $(hears "$rec" "$(echo "$blow_at - 3" | bc)" "$(echo "$blow_at - 0.3" | bc)")
[ "$1" = approach ] || fail "before the first blow the battle plays $*"
set -- $(hears "$rec" "$(echo "$paused_at - 2.5" | bc)" "$(echo "$paused_at - 0.2" | bc)")
[ "$1" = fighting ] || fail "after the first blow the battle plays $*"
fighting=$2 before=$3
within "$fighting" "$(echo "$blow_at + 0.7" | bc)" "$(echo "$blow_at + 2.5" | bc)" ||
    fail "the fighting began at $fighting s, the first blow fell at about $blow_at s"
say "the approach from $began s, the fighting from $fighting s after the first blow at about $blow_at s"

set -- $(hears "$rec" "$(echo "$paused_at + 0.6" | bc)" "$(echo "$resumed_at - 0.1" | bc)")
[ "$1" = fighting ] || fail "in the pause the battle plays $*"
within "$(echo "scale=3; $3 / $before" | bc)" 0.25 0.45 || fail "the pause played the fighting at $3, before it at $before"
say "the pause lowered the fighting from $before to $3 of its level"

got=$(hears "$rec" "$(echo "$muted_at + 0.3" | bc)" "$(echo "$muted_at + 2" | bc)")
[ "$got" = silence ] || fail "after F8 the battle plays $got"
say "F8 silenced the music"

passed
