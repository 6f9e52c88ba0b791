#!/usr/bin/env bash
# Makes the fuzz targets' seed files in tests/fuzz/corpus/<target>/ from the
# default data set that the normal build draws (build/data), cut down to
# small files, and from the scripts below.
#   tests/fuzz/make_seeds.sh [DATA]
set -euo pipefail
cd "$(dirname "$0")"
data=${1:-../../build/data}
out=corpus
for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
    [ -f "$data/$f" ] || { echo "no $data/$f: build the default data first" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"/{palette,set,guys,map,pcx,script,replay,battle,stored}

# A 16-bit count, little-endian.
count16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
# Bitmaps FIRST.. (from 0) of a set file, N of them.
bitmaps() { tail -c +$((3 + $2 * 400)) "$1" | head -c $(($3 * 400)); }

cp "$data/glorm.pal" "$out/palette/default.pal"

# Sets: a few bitmaps of each default set under a count that fits, and the
# miscellaneous set cut after two of its 53.
{ count16 4; bitmaps "$data/vorntil.dat" 0 4; } >"$out/set/tiles-4.dat"
{ count16 3; bitmaps "$data/vornobj.dat" 5 3; } >"$out/set/objects-3.dat"
head -c $((2 + 2 * 400)) "$data/misc.dat" >"$out/set/misc-cut.dat"

# The unit file: all six types, the first block whole and the second cut
# after two bitmaps; and one cut inside its first block.
head -c $((2 + 2 + 130 * 400 + 2 + 2 * 400)) "$data/vornguys.dat" >"$out/guys/two-blocks.dat"
head -c $((2 + 2 + 3 * 400)) "$data/vornguys.dat" >"$out/guys/first-block-cut.dat"

cp "$data/vornmap.map" "$out/map/default.map"
cp "$data/bkgrnd.pcx" "$out/pcx/default.pcx"

# Scripts. A square (c, r) of the view at (0, 0) is under the pointer at
# (94 + 20c, 16 + 20r).
cat >"$out/script/orders.txt" <<'SCRIPT'
# select a swordsman, add another with shift, walk them
2 mouse 294 76
2 buttons 1
3 buttons 0
4 press lshift
4 mouse 294 96
4 buttons 1
5 buttons 0
6 release lshift
7 type m
8 mouse 214 200
8 buttons 1
9 buttons 0
# an archer attacks an empty square
12 mouse 274 56
12 buttons 1
13 buttons 0
14 type A
15 mouse 274 196
15 buttons 2
16 buttons 0
20 type i
SCRIPT
cat >"$out/script/view.txt" <<'SCRIPT'
# the mini-map, the keys and the screen edges move the view
3 mouse 53 55
3 buttons 1
4 mouse 60 60
5 buttons 0
10 press down
14 release down
15 press right
18 release right
19 press up
20 release up
21 press left
22 release left
30 mouse 0 0
34 mouse 320 240
40 type #105
41 type ~
45 press rshift
46 release rshift
SCRIPT
printf '1 mouse 160 120\r\n\r\n# comment\n59 type esc\n' >"$out/script/short.txt"

# Replays: the orders as the game records them, on the default data; one
# closed by its end, one cut off in the middle of a line.
replay_header() {
    echo "# vorn replay 1"
    echo "# seed 1"
    for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
        echo "# data $f $(sha256sum "$data/$f" | cut -d' ' -f1)"
    done
    echo "# program vorn 1.0.0"
}
{ replay_header; grep -v '^#' "$out/script/orders.txt"; printf '# pass 60\n# last pass 60\n# ended esc\n'; } \
    >"$out/replay/orders.vreplay"
{ replay_header; printf '2 mouse 294 76\n# pass 2\n3 buttons 1\n4 but'; } >"$out/replay/cut.vreplay"
# One of a battle on another map, which its header names.
{ replay_header; echo "# map battles/siege.map $(sha256sum "$data/vornmap.map" | cut -d' ' -f1)"; \
    printf '# pass 0\n# last pass 0\n# ended esc\n'; } >"$out/replay/map.vreplay"

# Battles: a script, a NUL byte, a map. The default map with the orders,
# and a small skirmish where every unit type meets an enemy at once.
{ cat "$out/script/orders.txt"; printf '\0'; cat "$data/vornmap.map"; } >"$out/battle/default-orders.bin"
skirmish=$(mktemp)
head -c 30000 /dev/zero >"$skirmish"
put() { printf "\\x$(printf %02x "$2")" | dd of="$skirmish" bs=1 seek="$1" conv=notrunc status=none; }
for n in 1 2 3; do put $((10000 + 3 * 100 + 3 + n)) $n; done         # objects in a row
put $((20000 + 5 * 100 + 5)) 1; put $((20000 + 5 * 100 + 6)) 2      # swordsmen side by side
put $((20000 + 2 * 100 + 5)) 3; put $((20000 + 2 * 100 + 9)) 4      # archers 4 apart
put $((20000 + 8 * 100 + 5)) 5; put $((20000 + 8 * 100 + 8)) 6      # casters 3 apart
put $((20000 + 9 * 100 + 1)) 1; put $((20000 + 1 * 100 + 9)) 2
{ cat "$out/script/orders.txt"; printf '\0'; cat "$skirmish"; } >"$out/battle/skirmish-orders.bin"
{ cat "$out/script/view.txt"; printf '\0'; cat "$skirmish"; } >"$out/battle/skirmish-view.bin"
rm -f "$skirmish"
ls -l "$out"/*

# The stored files: the ladder as the generator writes it, the settings and
# a progress as the game writes them.
cp "$data/battles/ladder.toml" "$out/stored/ladder.toml"
cat >"$out/stored/settings.toml" <<'TOML'
# vorn's settings, written by the game's Settings screen.
assist = true
full_screen = false
keep_pointer = true
record_replays = true
scale = 0
volume = 80
TOML
cat >"$out/stored/progress" <<'TOML'
# vorn's progress: the best result of each battle, written by the game.

[battle."battles/it's.map"]
fastest_win = 1500
most_left = 9
played = 3
wins = 1

[battle.'vornmap.map']
fastest_win = 0
most_left = 0
played = 2147483647
wins = 0
TOML

# Maps as the editor saves them, for the importer's targets: the default
# battle exported, in CSV and with its layers in base64 and zlib, and as
# the editor itself saves it again, in TMX and in JSON, with its tilesets
# in files of their own or in the map (when the editor is installed).
mod=${MOD:-../../build/tools/mod/vorn-mod}
mkdir -p "$out"/{tmx,json}
work=$(mktemp -d)
"$mod" export --data "$data" "$work/export" >/dev/null
cp "$work/export/battle.tmx" "$out/tmx/default.tmx"
python3 - "$work/export/battle.tmx" "$work/export/zlib.tmx" <<'PY'
import base64, re, struct, sys, zlib
text = open(sys.argv[1]).read()
def packed(m):
    gids = [int(v) for v in m.group(1).replace('\n', '').split(',')]
    data = base64.b64encode(zlib.compress(struct.pack('<%dI' % len(gids), *gids), 9)).decode()
    return '<data encoding="base64" compression="zlib">\n   %s\n  </data>' % data
open(sys.argv[2], 'w').write(re.sub(r'<data encoding="csv">(.*?)</data>', packed, text, flags=re.S))
PY
cp "$work/export/zlib.tmx" "$out/tmx/zlib.tmx"
if command -v tiled >/dev/null; then
    tiled_save() { (cd "$work/export" && HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen \
        timeout 60 tiled "$@" >/dev/null 2>&1); }
    tiled_save --export-map battle.tmx resaved.tmx && cp "$work/export/resaved.tmx" "$out/tmx/tiled.tmx"
    tiled_save --embed-tilesets --export-map zlib.tmx embedded.tmx && cp "$work/export/embedded.tmx" "$out/tmx/tiled-embedded-zlib.tmx"
    tiled_save --export-map battle.tmx battle.json && cp "$work/export/battle.json" "$out/json/tiled.json"
    tiled_save --export-map zlib.tmx zlib.json && cp "$work/export/zlib.json" "$out/json/tiled-zlib.json"
    tiled_save --embed-tilesets --export-map zlib.tmx embedded.json && cp "$work/export/embedded.json" "$out/json/tiled-embedded-zlib.json"
else
    echo "no tiled here: the JSON seeds are not made" >&2
fi
rm -rf "$work"
