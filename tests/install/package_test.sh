#!/usr/bin/env bash
# The Debian package made twice, as tools/deb.sh makes it: from the sources
# here, and from a copy of them in another folder, built in a folder far
# apart, with another umask, time zone and locale. The two must be the
# same, byte for byte (diffoscope, where it is there, says how they
# differ), and the files' times the last commit's. Then what the package
# holds is judged as a distribution's tools judge it: lintian (in
# tools/deb.sh), the software centres' description and the installed tree
# by appstreamcli, with the screenshots it names, the desktop entry by
# desktop-file-validate, and the change log, the control file and the
# description agreeing on the version and the maintainer.
#   package_test.sh SOURCE
set -euo pipefail
src=$1

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-parsechangelog appstreamcli desktop-file-validate; do
    command -v $tool >/dev/null || fail "$tool is missing (tools/deps.sh test installs it)"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The time the package's files take: the last commit's, or where the
# sources are not a checkout, the change log's latest entry's.
when=$(git -C "$src" log -1 --format=%ct 2>/dev/null) || when=$(dpkg-parsechangelog -l "$src/dist/changelog" -S Timestamp)
unset SOURCE_DATE_EPOCH
one=$("$src/tools/deb.sh" "$tmp/one/build") || fail "the first package could not be made"
stamp=$(dpkg-deb --fsys-tarfile "$one" | TZ=UTC tar -tv --full-time | awk 'NR == 1 { print $4, $5 }')
[ "$stamp" = "$(TZ=UTC date -d "@$when" '+%Y-%m-%d %H:%M:%S')" ] || fail "the package's files are of $stamp, not of $when"
# The copy is no checkout: it is told the same time.
copy=$tmp/another/folder/sources
mkdir -p "$copy"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
two=$(umask 002 && SOURCE_DATE_EPOCH=$when TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$copy/tools/deb.sh" \
    "$tmp/another/folder/deb") || fail "the second package could not be made"
if ! cmp -s "$one" "$two"; then
    if command -v diffoscope >/dev/null; then diffoscope --text "$tmp/differences.txt" "$one" "$two" >/dev/null || true; fi
    [ -f "$tmp/differences.txt" ] && head -n 60 "$tmp/differences.txt" >&2
    fail "two builds of the package differ"
fi
echo "two builds made the same package: $(sha256sum <"$one" | cut -d' ' -f1)"

# What the package holds.
root=$tmp/root
dpkg-deb -x "$one" "$root"
info=$(dpkg-deb --field "$one" Version Maintainer)
version=$(sed -n 's/^Version: //p' <<<"$info")
maintainer=$(sed -n 's/^Maintainer: //p' <<<"$info")
zcat "$root/usr/share/doc/vorn/changelog.Debian.gz" >"$tmp/changelog"
changes=$(dpkg-parsechangelog -l "$tmp/changelog")
[ "$(sed -n 's/^Version: //p' <<<"$changes")" = "$version" ] || fail "the change log is not of version $version"
[ "$(sed -n 's/^Maintainer: //p' <<<"$changes")" = "$maintainer" ] || fail "the change log's maintainer is not $maintainer"

metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
id=$(basename "$metainfo" .metainfo.xml)
appstreamcli validate --pedantic --no-net --explain "$metainfo" || fail "the description does not pass appstreamcli"
appstreamcli validate-tree --pedantic --no-net "$root" || fail "the installed tree does not pass appstreamcli"
grep -q "<release version=\"${version%-*}\"" "$metainfo" || fail "the description's release is not ${version%-*}"
grep -q "<update_contact>$(sed 's/.*<\(.*\)>/\1/' <<<"$maintainer")</update_contact>" "$metainfo" ||
    fail "the description's contact is not the maintainer's"
# Its screenshots are the pictures of docs/screenshots, of the sizes it
# says.
shots=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo")
[ -n "$shots" ] || fail "the description shows no screenshot"
while read -r shot; do
    name=${shot##*/} w=$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$shot") h=$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$shot")
    file "$src/docs/screenshots/$name" | grep -q "PNG image data, $w x $h" ||
        fail "the screenshot $name is not a $w x $h picture of docs/screenshots"
done <<<"$shots"
desktop=$root/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry named $id.desktop, as the description's id"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
echo "the package passes lintian, appstreamcli and desktop-file-validate"
