#!/usr/bin/env bash
# The game installed into a folder of its own, and as a Debian package:
#   install_test.sh SOURCE BUILD GAMESDIR APP-ID PROGRAM...
# installs into a temporary prefix, looks for what an installation holds
# (the programs in GAMESDIR, the desktop entry and the description named
# APP-ID), runs the runner from an empty folder so that it has to find the
# data by itself, and builds the package and reads it back, with lintian
# where it is there.
set -euo pipefail
src=$1 build=$2 games=$3 id=$4
shift 4
programs=("$@")

fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# An installation into a prefix of its own.
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for p in "${programs[@]}"; do
    [ -x "$prefix/$games/$p" ] || fail "$games/$p is not installed"
done
for f in glorm.pal vorntil.dat vornobj.dat misc.dat vornguys.dat vornmap.map bkgrnd.pcx; do
    cmp -s "$build/data/$f" "$prefix/share/vorn/$f" || fail "share/vorn/$f is not the built data file"
done
if [ -d "$build/data/battles" ]; then
    for b in "$build"/data/battles/*.map; do
        cmp -s "$b" "$prefix/share/vorn/battles/$(basename "$b")" || fail "battle $(basename "$b") is not installed"
    done
fi
for s in "$build"/data/sounds/*.wav; do
    cmp -s "$s" "$prefix/share/vorn/sounds/$(basename "$s")" || fail "sound $(basename "$s") is not installed"
done
[ -f "$build/data/battles/ladder.toml" ] || fail "the build wrote no ladder"
cmp -s "$build/data/battles/ladder.toml" "$prefix/share/vorn/battles/ladder.toml" || fail "the ladder is not installed"
# The desktop entry, valid, and the description for software centres, both
# named by the game's id.
desktop=$prefix/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $id.desktop"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no description $id.metainfo.xml"
# The copyright file and the change log.
for f in copyright changelog.Debian.gz; do
    [ -f "$prefix/share/doc/vorn/$f" ] || fail "no share/doc/vorn/$f"
done
grep -q "^License: GPL-2.0-or-later$" "$prefix/share/doc/vorn/copyright" || fail "the copyright file names no licence"
# A manual page for the game and for each of its tools, compressed, each
# one that man reads without a complaint.
pages=(vorn vorn-sim vorn-mod vorn-lab)
for page in "${pages[@]}"; do
    manpage=$prefix/share/man/man6/$page.6.gz
    [ -f "$manpage" ] || fail "no manual page $page.6.gz"
    if command -v man >/dev/null; then
        complaints=$(MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null) || fail "man cannot read $page.6.gz"
        [ -z "$complaints" ] || fail "man complains about $page.6.gz: $complaints"
    fi
    zcat "$manpage" | grep -q "^\.TH $(tr a-z A-Z <<<"$page") 6 " || fail "$page.6.gz is not a page of section 6"
done
for s in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${s}x${s}/apps/vorn.png
    [ -f "$icon" ] || fail "no ${s}x${s} icon"
    file "$icon" | grep -q "PNG image data, $s x $s" || fail "the ${s}x${s} icon is not a $s x $s PNG"
done
grep -q "^Exec=vorn --menu$" "$desktop" || fail "the entry does not open the title screen"

# From an empty folder the runner finds its data by itself: through
# XDG_DATA_DIRS (the build's runner), and from its own folder of programs
# (the installed one, with nothing in the environment pointing there).
empty=$tmp/empty home=$tmp/home
mkdir -p "$empty" "$home"
run() { (cd "$empty" && env -i PATH="$PATH" HOME="$home" "$@"); }
out=$(run XDG_DATA_DIRS="$prefix/share" "$build/hosts/headless/vorn-sim" --seed 1 --passes 5) ||
    fail "the runner did not find the data through XDG_DATA_DIRS: $out"
[ "$out" = "Number of guys = 45" ] || fail "unexpected output: $out"
out=$(run "$prefix/$games/vorn-sim" --seed 1 --passes 5) || fail "the installed runner did not find its data: $out"
[ "$out" = "Number of guys = 45" ] || fail "unexpected output: $out"
# --version tells the licence and the folder in use.
for p in "${programs[@]}"; do
    case $p in vorn|vorn-sim) ;; *) continue ;; esac
    out=$(run "$prefix/$games/$p" --version)
    grep -q "GPL-2.0-or-later" <<<"$out" || fail "$p --version does not name the licence: $out"
    grep -qx "data: $prefix/share/vorn" <<<"$out" || fail "$p --version does not name the folder it found: $out"
done
# Nowhere to find it: the game's own message about the palette.
set +e
out=$(run XDG_DATA_DIRS=/nonexistent "$build/hosts/headless/vorn-sim" --seed 1 --passes 5)
status=$?
set -e
[ $status -eq 255 ] && [ "$out" = "Error opening glorm.pal." ] || fail "without data: status $status, $out"
[ ! -e "$empty/debug.log" ] || fail "a log was left in the working directory"

# The Debian package: its name, version, dependencies and contents.
command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps is missing (dpkg-dev)"
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/package" >/dev/null) ||
    fail "cpack could not make the package"
deb=$(ls "$tmp"/package/vorn_*.deb)
info=$(dpkg-deb --info "$deb")
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")-$(
    sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RELEASE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
grep -q "^ Package: vorn$" <<<"$info" || fail "package name"
grep -q "^ Version: $version$" <<<"$info" || fail "package version is not $version"
grep -q "^ Section: games$" <<<"$info" || fail "package section"
depends=$(grep "^ Depends:" <<<"$info")
for lib in libc6 libstdc++6 libpng16-16 libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in "${programs[@]/#/./usr/games/}" "${pages[@]/%/.6.gz}" ./usr/share/vorn/glorm.pal ./usr/share/vorn/vornmap.map \
         ./usr/share/vorn/sounds/bow.wav ./usr/share/vorn/battles/ladder.toml ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/doc/vorn/copyright ./usr/share/doc/vorn/changelog.Debian.gz \
         ./usr/share/icons/hicolor/256x256/apps/vorn.png ./usr/share/icons/hicolor/16x16/apps/vorn.png; do
    case $f in *.6.gz) f=./usr/share/man/man6/$f ;; esac
    grep -qx "$f" <<<"$contents" || fail "the package lacks $f"
done
if grep -v -e '^\./usr/' -e '^\./$' <<<"$contents" | grep -q .; then
    fail "the package puts files outside /usr"
fi
# lintian finds no error and nothing to warn of (a build other than Release
# lacks the hardening flags, which lintian tells without warning).
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" || fail "lintian finds fault with the package"
fi
echo "installed, found and packaged"
