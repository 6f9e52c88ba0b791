#!/usr/bin/env bash
# Screens at rest put nothing out: in a real window, the title screen, a
# battle's pause and its help, the banner after it and the statistics show
# their picture once and then, while the player does nothing, the X server
# sees not one more picture put into the window; a battle under way puts
# out one a pass.
#
#   rest_test.sh VORN VORN_E2E DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here or the helper cannot see X's damage reports.
vorn=$(realpath "$1")
helper=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/common.sh"
start_display

launch "$data" --menu --seed 3 --no-record
await_window
xdotool mousemove $(at 20 200)
sleep 1
# Pictures put into the window over a second.
put_out() {
    local n status
    n=$("$helper" damage "$window" 1000 2>>"$log")
    status=$?
    [ $status -eq 3 ] && { say "SKIP: the helper was built without X's damage reports"; exit 77; }
    [ $status -eq 0 ] || fail "cannot count the pictures put out: $(tail -1 "$log")"
    echo "$n"
}
at_rest() {
    local n
    n=$(put_out)
    [ "$n" -eq 0 ] || fail "$1 put out $n pictures in a second at rest"
    say "$1: nothing put out in a second at rest"
}

at_rest "the title screen"
xdotool key Return
sleep 0.5
at_rest "the briefing"
xdotool key Return
sleep 1
n=$(put_out)
[ "$n" -ge 10 ] || fail "a battle under way put out only $n pictures in a second"
say "a battle under way: $n pictures in a second"
xdotool key p
sleep 0.5
at_rest "a battle's pause"
xdotool key F1
sleep 0.5
at_rest "the help"
xdotool key F1 p Escape
sleep 1
at_rest "the banner after the battle"
xdotool key s
sleep 0.5
at_rest "the statistics"
passed
