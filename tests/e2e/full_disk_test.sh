#!/usr/bin/env bash
# A replay that cannot be written is never said to be saved: on a device
# that takes nothing (/dev/full), a file that may grow only so far (as a
# nearly full disk lets it), and, when run as root, a small file system
# that is full. A file the game made is taken away when nothing of it was
# written, or kept under a name that says it is partial.
#
#   full_disk_test.sh VORN VORN_E2E VORN_SIM DATA
#
# Exits 0 when all went as it should, 1 on a fault, 77 when no virtual
# display can be started here.
vorn=$(realpath "$1")
helper=$(realpath "$2")
sim=$(realpath "$3")
data=$(realpath "$4")
source "$(dirname "$0")/common.sh"
start_display
real_vorn=$vorn

mkdir "$work/duel" && "$helper" data "$work/duel" duel 2>>"$log" || fail "cannot write the data files"

# The duel to its banner, and a key: the replay is written at its end.
duel() {
    launch "$work/duel" --seed 1 "$@"
    await_window
    # The duel is over in two seconds; then its banner waits for a key.
    sleep 4
    xdotool key space
    await_end 20
}

# 1. A device that takes nothing.
duel --record /dev/full
grep -q "^vorn: the replay could not be saved: /dev/full: No space left on device$" "$game.err" ||
    fail "no word of the failed replay: $(cat "$game.err")"
! grep -q "replay saved" "$game.err" || fail "a replay on /dev/full was said saved: $(cat "$game.err")"
[ -c /dev/full ] || fail "the device is gone"
say "/dev/full: $(grep 'could not be saved' "$game.err")"

# 2. A file that may grow to 1 KiB: the default battle, the pointer moved
# about so that its replay outgrows that, then Esc.
cat >"$work/limited.sh" <<EOF
#!/usr/bin/env bash
trap '' XFSZ
ulimit -f 1
exec "$real_vorn" "\$@"
EOF
chmod +x "$work/limited.sh"
vorn=$work/limited.sh
replay=$work/battle.vreplay
launch "$data" --seed 1 --record "$replay"
await_window
for i in $(seq 60); do
    xdotool mousemove $(at $((40 + i * 3)) $((60 + i % 7 * 10)))
    sleep 0.03
done
xdotool key Escape
await_end 20
vorn=$real_vorn
grep -q "^vorn: the replay could not be saved: $replay: File too large; what was written is kept as $work/battle.partial.vreplay$" "$game.err" ||
    fail "no word of the partial replay: $(cat "$game.err")"
! grep -q "replay saved" "$game.err" || fail "a partial replay was said saved"
[ ! -e "$replay" ] && [ -s "$work/battle.partial.vreplay" ] || fail "the partial replay is not kept apart"
"$sim" --data "$data" --replay "$work/battle.partial.vreplay" >>"$log" 2>&1 || fail "the partial replay does not play"
say "1 KiB: $(wc -c <"$work/battle.partial.vreplay") bytes kept as battle.partial.vreplay, and it plays"

# 3. A full file system, for the replay folder (only root may mount one).
if [ "$(id -u)" -eq 0 ] && mkdir "$work/small" && mount -t tmpfs -o size=64k tmpfs "$work/small" 2>>"$log"; then
    mkdir -p "$work/small/xdg/vorn/replays"
    dd if=/dev/zero of="$work/small/filler" bs=4k count=64 2>/dev/null
    XDG_DATA_HOME=$work/small/xdg
    duel
    XDG_DATA_HOME=$work/xdg
    made=$(ls "$work/small/xdg/vorn/replays")
    umount "$work/small"
    grep -q "^vorn: the replay could not be saved: .*: No space left on device$" "$game.err" ||
        fail "no word of the replay on a full disk: $(cat "$game.err")"
    [ -z "$made" ] || fail "an empty replay was left behind: $made"
    say "full disk: $(grep 'could not be saved' "$game.err"), nothing left behind"
else
    say "not root, or no tmpfs here: the full file system is not tried"
fi

passed
