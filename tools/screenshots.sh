#!/usr/bin/env bash
# Makes the pictures in docs/screenshots from a build, enlarged three times:
#
#   tools/screenshots.sh [BUILD]      # BUILD: a build folder, build/ unless told
#
#   start.png   the default battle's first pass, seed 1
#   battle.png  its pass 1303
#   title.png   the title screen of a player with nothing remembered
#   stats.png   the statistics of the field battle won from the title screen,
#               by tests/reference/field-won.script
#
# The runner plays them headless (vorn-sim, --shot), so the pictures are
# those of the build, pixel for pixel, whatever the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sim=$build/hosts/headless/vorn-sim
data=$build/data
[ -x "$sim" ] && [ -d "$data" ] || { echo "$0: no vorn-sim and data in $build (build it first)" >&2; exit 2; }
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of the player's own: no settings, no progress, no replays.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/share

"$sim" --data "$data" --seed 1 --passes 1303 --shot "1:$work/start.png" --shot "1303:$work/battle.png" \
    >/dev/null 2>&1
"$sim" --data "$data" --menu --shot "0:$work/title.png" >/dev/null 2>&1

# The field battle is the ladder's fourth: Down three times and Enter at
# frame 4, then the won battle's script, its pass P at frame 4 + P, and S
# on the banner once the battle is over; the Esc after the picture keeps
# the run going until it is taken (a run whose script is over ends).
script=tests/reference/field-won.script
last=$("$sim" --data "$data" --map "$data/battles/field.map" --seed 1 --input "$script" 2>&1 >/dev/null |
    sed -n 's/.*victory after [0-9:]*, at pass \([0-9]*\).*/\1/p')
[ -n "$last" ] || { echo "$0: the field battle was not won by $script" >&2; exit 1; }
end=$((4 + last))
{
    printf '1 press down\n2 press down\n3 press down\n4 type #13\n'
    grep -v '^#' "$script" | awk 'NF { $1 += 4; print }'
    echo "$((end + 40)) type s"
    echo "$((end + 50)) type esc"
} >"$work/menu.script"
"$sim" --data "$data" --menu --seed 1 --input "$work/menu.script" \
    --shot "$((end + 45)):$work/stats.png" >/dev/null 2>&1

for p in start battle title stats; do
    convert "$work/$p.png" -filter point -resize 300% -strip -define png:exclude-chunks=date,time "$out/$p.png"
done
echo "written: $out/start.png $out/battle.png $out/title.png $out/stats.png"
