#!/usr/bin/env bash
# ./play's arguments, told before anything is built: an unknown option with
# the usage, a battle the earlier build does not have with the one nearest
# its name, and the battles there are.
#
#   play_args_test.sh SOURCE_DIR
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1/play" "$work/play"
mkdir -p "$work/build-play/data/battles"
touch "$work/build-play/data/battles/"{lesson,siege,field}.map
failed=0
# expect ARGS STATUS FIRST_LINE [SECOND_LINE]
expect() {
    local out status
    out=$("$work/play" $1 2>&1 </dev/null)
    status=$?
    if [ "$status" -ne "$2" ] || [ "$(sed -n 1p <<<"$out")" != "$3" ] ||
        { [ -n "${4:-}" ] && [ "$(sed -n 2p <<<"$out")" != "$4" ]; }; then
        echo "./play $1: status $status, said:"
        echo "$out"
        failed=1
    fi
}
expect --bogus 2 "./play: unknown option --bogus" "usage: ./play [NAME] [-- OPTIONS]"
expect lessno 2 "No battle named lessno; did you mean lesson?" "The battles are: field lesson siege"
expect Seige 2 "No battle named Seige; did you mean siege?"
expect nothinglikeit 2 "No battle named nothinglikeit." "The battles are: field lesson siege"
expect "a/b" 2 "No battle named a/b."
[ -e "$work/build-play/build.log" ] && { echo "./play built"; failed=1; }
exit $failed
