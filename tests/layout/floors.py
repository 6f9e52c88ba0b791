#!/usr/bin/env python3
"""Checks that no file includes one from a higher floor.

The floors, from the bottom: kit/, game/, session/, hosts/, tools/. A file
may include headers of its own floor and of the floors below it; a host may
not include another host's headers. Headers are found by their bare names,
as the build's include folders find them.

    floors.py ROOT
"""
import os
import re
import sys

FLOORS = ["kit", "game", "session", "hosts", "tools"]


def floor_of(path):
    top = path.split("/", 1)[0]
    return FLOORS.index(top) if top in FLOORS else None


def host_of(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "hosts" and len(parts) > 2 else None


def main(root):
    headers = {}
    sources = []
    for top in FLOORS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(dirpath, n), root)
                    sources.append(rel)
                    if n.endswith(".h"):
                        headers.setdefault(n, []).append(rel)
                        # also reachable as sub/name.h from its floor's root
                        headers.setdefault(os.path.relpath(rel, top), []).append(rel)
    wrong = []
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for src in sorted(sources):
        mine = floor_of(src)
        with open(os.path.join(root, src), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = include.match(line)
                if not m:
                    continue
                for target in sorted(set(headers.get(m.group(1), []))):
                    theirs = floor_of(target)
                    if theirs > mine:
                        wrong.append("%s:%d includes %s from a higher floor" % (src, number, target))
                    elif theirs == mine == FLOORS.index("hosts") and host_of(src) != host_of(target):
                        wrong.append("%s:%d includes %s of another host" % (src, number, target))
    for w in wrong:
        print(w)
    if wrong:
        return 1
    print("every include looks down: %d files" % len(sources))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
