#!/usr/bin/env python3
"""The random battles are the same in the browser: the generator built by
emscripten and run by node prints the same maps' hashes as the native build.

    skirmish_same.py SOURCE NATIVE

Exits 77 (skipped) when emcc or node is not here.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOM = ["dice", "ground_names", "land", "armies", "skirmish", "playable", "code"]


def main():
    source, native = sys.argv[1], sys.argv[2]
    emcc, node = shutil.which("emcc"), shutil.which("node")
    if not emcc or not node:
        print("no emcc or node here: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "hashes.js")
        files = [os.path.join(source, "tests/web/skirmish_hashes.cpp")]
        files += [os.path.join(source, "session/skirmish", f + ".cpp") for f in ROOM]
        # emscripten's tools find Debian's node modules there, as ./web has it.
        env = dict(os.environ, NODE_PATH=":".join(p for p in ["/usr/share/nodejs", os.environ.get("NODE_PATH")] if p))
        subprocess.run([emcc, "-std=c++17", "-O2", "-sENVIRONMENT=node", "-sWASM_ASYNC_COMPILATION=0", "-I", source, "-o", out] + files, check=True, env=env)
        web = subprocess.run([node, out], capture_output=True, text=True, check=True).stdout
    here = subprocess.run([native], capture_output=True, text=True, check=True).stdout
    if web != here or not here:
        print("the page's battles differ from the native ones:")
        for a, b in zip(here.splitlines(), web.splitlines()):
            if a != b:
                print("  native %s, page %s" % (a, b))
        return 1
    print("%d battles the same in the page" % len(here.splitlines()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
