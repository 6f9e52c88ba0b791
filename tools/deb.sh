#!/usr/bin/env bash
# Builds the Debian package as a packager would, and judges it:
#
#   tools/deb.sh [BUILD]      # BUILD: the build folder, build-deb/ unless told
#
# configures a Release build in BUILD (the programs and their data, no
# tests), builds it and makes BUILD/vorn_VERSION-REVISION_ARCH.deb with
# cpack, then runs lintian on it where lintian is there: an error, a
# warning, or an informational or pedantic tag that was not judged and
# overridden (dist/lintian-overrides) fails. Two runs in two folders make
# the same package, byte for byte: the files' times are the last commit's
# (or SOURCE_DATE_EPOCH's), and cpack, which takes its archive members'
# modes from the umask, runs under umask 022. The build is as quiet as
# ./play's: its log is BUILD/build.log, shown when it fails. The package's
# path is written on stdout, what lintian says on stderr.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-deb}
mkdir -p "$build"
build=$(cd "$build" && pwd)
log=$build/build.log

{
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=OFF \
        -DVORN_WERROR="${VORN_WERROR:-OFF}" &&
        cmake --build "$build" -j"$(nproc)" &&
        (cd "$build" && rm -f vorn_*.deb && umask 022 && cpack -G DEB)
} >"$log" 2>&1 || {
    cat "$log" >&2
    echo "$0: the package could not be made; the log is $log" >&2
    exit 1
}
deb=$(ls "$build"/vorn_*.deb)
echo "$deb"
if command -v lintian >/dev/null; then
    lintian --pedantic --info --fail-on error,warning,info,pedantic "$deb" >&2
fi
