#!/usr/bin/env bash
# A random battle's code pasted in a real window: on the title screen's
# Random battle, Ctrl+V puts the code on the clipboard (with blanks around
# it) in the field, Enter briefs its battle and Enter again plays it, whose
# replay names the code; Esc on its banner comes back to the screen.
#
#   paste_test.sh VORN VORN_E2E DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/common.sh"
command -v xclip >/dev/null || fail "xclip is not installed (tools/deps.sh test installs it)"
start_display

code=5000-000G-J87
launch "$data" --menu --seed 3
await_window
# The clipboard, held by xclip for as long as it runs.
printf '  %s \n' "$code" | xclip -quiet -selection clipboard >>"$log" 2>&1 &
clip_pid=$!
trap 'kill "$clip_pid" 2>/dev/null; cleanup' EXIT
# Down to Quit, Up past Settings and Watch a replay: Random battle, whose
# first battle is measured as it opens.
xdotool key End Up Up Up Return
sleep 3
xdotool key ctrl+v
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Return
sleep 2
xdotool key Escape
wait_for 10 grep -q "^vorn: replay saved in " "$game.err" || fail "no battle was played: $(cat "$game.err")"
replay=$(sed -n 's/^vorn: replay saved in //p' "$game.err")
grep -q "^# random $code$" "$replay" || fail "the replay $replay names no random battle $code: $(head -5 "$replay")"
say "the pasted code's battle was played: $replay"
# Esc on the banner (after its first half second), on the random battle
# screen and on the title screen: the game ends.
sleep 1
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape
await_end 10
passed
