#!/usr/bin/env python3
"""Checks that no file includes one from a higher floor or room.

The floors, from the bottom: kit/, game/, session/, hosts/, tools/. A file
may include headers of its own floor and of the floors below it; a host may
not include another host's headers. Every header is included by its path
from the project's root ("session/run/driver.h").

Inside the session each sub-folder is a room, a CMake library of its own
whose CMakeLists.txt begins with a line that says what it is for. A room
stands on the rooms its libraries link (target_link_libraries of one room's
library naming another room's), and those links have no cycle; a file of
a room includes only from its own room and the rooms it stands on, directly
or through others.

    floors.py ROOT
"""
import os
import re
import sys

FLOORS = ["kit", "game", "session", "hosts", "tools"]
# Folders outside the floors whose includes must name real files too.
OTHERS = ["tests", "bench", "fuzz"]
SOURCES = (".h", ".cpp", ".inc")


def floor_of(path):
    top = path.split("/", 1)[0]
    return FLOORS.index(top) if top in FLOORS else None


def host_of(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "hosts" and len(parts) > 2 else None


def room_of(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "session" and len(parts) > 2 else None


def cmake_commands(text, name):
    """The argument lists of every call of `name` in a CMake file."""
    text = re.sub(r"#[^\n]*", "", text)
    return [m.group(1).split() for m in re.finditer(r"\b%s\s*\(([^)]*)\)" % name, text)]


def read_rooms(root):
    """Each room's purpose line and the rooms its libraries link; problems."""
    problems = []
    base = os.path.join(root, "session")
    rooms = sorted(d for d in os.listdir(base) if os.path.isdir(os.path.join(base, d)))
    library_room, links, purpose = {}, {}, {}
    for room in rooms:
        cmake = os.path.join(base, room, "CMakeLists.txt")
        if not os.path.exists(cmake):
            problems.append("session/%s has no CMakeLists.txt of its own" % room)
            continue
        with open(cmake, encoding="utf-8") as f:
            text = f.read()
        first = text.split("\n", 1)[0]
        if not first.startswith("# ") or len(first) < 12:
            problems.append("session/%s/CMakeLists.txt does not begin with a line that says what the room is for" % room)
        purpose[room] = first[2:]
        for args in cmake_commands(text, "add_library"):
            library_room[args[0]] = room
        links[room] = [a for args in cmake_commands(text, "target_link_libraries") for a in args[1:]]
    stands_on = {
        room: sorted({library_room[l] for l in names if l in library_room} - {room})
        for room, names in links.items()
    }
    return rooms, stands_on, purpose, problems


def reachable(stands_on, room):
    seen, todo = set(), list(stands_on.get(room, []))
    while todo:
        r = todo.pop()
        if r not in seen:
            seen.add(r)
            todo.extend(stands_on.get(r, []))
    return seen


def main(root):
    rooms, stands_on, _, wrong = read_rooms(root)
    for room in rooms:
        if room in reachable(stands_on, room):
            wrong.append("session/%s stands on itself through %s" % (room, ", ".join(stands_on[room])))
    below = {room: reachable(stands_on, room) for room in rooms}

    sources = []
    for top in FLOORS + OTHERS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                if n.endswith(SOURCES):
                    sources.append(os.path.relpath(os.path.join(dirpath, n), root))
    known = set(sources)
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for src in sorted(sources):
        mine = floor_of(src)
        with open(os.path.join(root, src), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = include.match(line)
                if not m:
                    continue
                target = m.group(1)
                where = "%s:%d" % (src, number)
                if target not in known:
                    wrong.append('%s includes "%s", which is no path from the root' % (where, target))
                    continue
                theirs = floor_of(target)
                if mine is None or theirs is None:
                    continue
                if theirs > mine:
                    wrong.append("%s includes %s from a higher floor" % (where, target))
                elif theirs == mine == FLOORS.index("hosts") and host_of(src) != host_of(target):
                    wrong.append("%s includes %s of another host" % (where, target))
                elif theirs == mine == FLOORS.index("session"):
                    a, b = room_of(src), room_of(target)
                    if a is None or b is None:
                        wrong.append("%s: session files live in rooms (sub-folders)" % where)
                    elif a != b and b not in below.get(a, set()):
                        wrong.append("%s includes %s, a room that session/%s does not stand on" % (where, target, a))
    for w in wrong:
        print(w)
    if wrong:
        return 1
    print("every include looks down: %d files, %d rooms in the session" % (len(sources), len(rooms)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
