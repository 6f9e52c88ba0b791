#!/usr/bin/env python3
"""The battle's report as a page: vorn-sim writes the won field battle's
report as HTML and as JSON; the page must be well-formed HTML (parsed by
html5lib, which refuses any parse error), hold nothing from outside, and
draw exactly the JSON's figures: the units standing, the marks of the first
blow and the last falls, the losses, the actions a minute, where units fell
over the world's picture, the table of every unit, and the battle it is of:
its seed, map, program and data files' SHA-256.

    page_test.py --sim VORN_SIM --data DATA_DIR --script SCRIPT
"""
import argparse
import base64
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError:
    print("page_test: html5lib is missing (tools/deps.sh test installs python3-html5lib)")
    sys.exit(1)

failures = []
checks = [0]


def check(ok, what):
    checks[0] += 1
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def local(tag):
    return tag.split("}", 1)[-1] if isinstance(tag, str) else ""


def classes(e):
    return set(e.get("class", "").split())


def find_all(root, tag, cls=None):
    return [e for e in root.iter() if local(e.tag) == tag and (cls is None or cls in classes(e))]


def by_id(root, ident):
    for e in root.iter():
        if e.get("id") == ident:
            return e
    raise AssertionError("no element with id " + ident)


def numbers(text):
    return [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", text)]


def text_of(e):
    return "".join(e.itertext()).strip()


def clock(passes):
    s = passes // 60
    return "%d:%02d" % (s // 60, s % 60)


def field_report(sim, data, out, name, script=None):
    """The field battle of seed 1 played by the script (or by nobody) and
    its report written as OUT/NAME.html and OUT/NAME.json; None, None when
    the runner fails."""
    page, figures = os.path.join(out, name + ".html"), os.path.join(out, name + ".json")
    cmd = [sim, "--data", data, "--map", os.path.join(data, "battles", "field.map"), "--seed", "1", "--passes",
           "20000", "--report", page, "--report", figures]
    run = subprocess.run(cmd + (["--input", script] if script else []), capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print("page_test: vorn-sim failed with %d: %s" % (run.returncode, run.stderr))
        return None, None
    return page, figures


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--sim", required=True)
    a.add_argument("--data", required=True)
    a.add_argument("--script", required=True)
    args = a.parse_args()
    out = tempfile.mkdtemp(prefix="vorn-page-")
    page, figures = field_report(args.sim, args.data, out, "field", args.script)
    if not page:
        return 1
    j = json.load(open(figures))
    text = open(page, encoding="utf-8").read()

    # Well-formed: the strict parser raises at the first parse error.
    try:
        root = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(text)
    except html5lib.html5parser.ParseError as e:
        print("FAIL: the page is not well-formed HTML: %s" % e)
        return 1
    check(text.startswith("<!DOCTYPE html>"), "the page begins with its doctype")
    title = "Victory after " + clock(j["ended_at"])
    check(j["winner"] == "player", "the field battle is won")
    check(text_of(find_all(root, "h1")[0]) == title, "the heading says " + title)

    # Nothing from outside: no scripts, no style sheets, only data addresses
    # and references within the page.
    check(not find_all(root, "script") and not find_all(root, "link"), "no scripts or linked files")
    for e in root.iter():
        for name, value in e.attrib.items():
            if local(name) in ("href", "src"):
                check(value.startswith("data:") or value.startswith("#"), "%s=%s stays in the page" % (name, value[:40]))

    # Units standing: each side's step line, in passes and units, put in
    # place by the plot's transform.
    chart = by_id(root, "alive-chart")
    L, T, W, H = numbers(chart.get("data-plot"))
    span, top = numbers(chart.get("data-range"))
    check(span == j["ended_at"], "the time axis spans the battle")
    check(top == max(j["sides"]["player"]["start"], j["sides"]["computer"]["start"]), "the unit axis reaches the larger army")
    plot = find_all(chart, "g", "plot")[0]
    t = numbers(plot.get("transform"))
    check(t[:2] == [L, T + H] and abs(t[2] * span - W) < 1e-3 and abs(t[3] * top + H) < 1e-3,
          "the plot's transform maps the battle onto the chart")
    for side in ("player", "computer"):
        want, before = [], None
        for a_ in j["alive"]:
            n = a_[side]
            if before is not None and n != before:
                want.append((a_["pass"], before))
            if n != before:
                want.append((a_["pass"], n))
            before = n
        want.append((j["ended_at"], before))
        line = [p for p in find_all(plot, "polyline", "alive") if p.get("data-side") == side][0]
        got = [tuple(int(v) for v in pt.split(",")) for pt in line.get("points").split()]
        check(got == want, "the %s's units standing are the JSON's alive counts" % side)
    marks = {tuple(sorted(classes(m) - {"mark"})): numbers(m.get("x1"))[0] for m in find_all(plot, "line", "mark")}
    check(marks.get(("first-blow",)) == j["first_blow"], "the first blow is marked at its pass")
    for side in ("player", "computer"):
        fell = j["sides"][side]["last_fell"]
        check(marks.get(tuple(sorted(("last", side)))) == fell,
              "the %s's last fall is marked where it was" % side)

    # Losses by type: a bar a side and kind, as wide as its losses.
    lost = find_all(by_id(root, "losses-chart"), "rect", "lost")
    check(len(lost) == 6, "a bar for each side and kind")
    for r in lost:
        side, kind = r.get("data-side"), r.get("data-kind")
        check(int(r.get("width")) == j["sides"][side]["losses"][kind], "the %s's %s lost" % (side, kind))

    # Actions a minute: a bar for each window, as high as its rate.
    bars = find_all(by_id(root, "actions-chart"), "rect", "actions")
    rates = j["actions"]["a_minute"]
    check(len(bars) == len(rates), "a bar for every window")
    for w, r in enumerate(bars):
        check(int(r.get("height")) == rates[w] and int(r.get("x")) == w * j["actions"]["window"],
              "window %d's actions a minute" % w)

    # Where units fell: a mark on each square, over the world's picture.
    falls_map = by_id(root, "falls-map")
    got = sorted((int(c.get("data-unit")), int(c.get("cx")), int(c.get("cy")), (classes(c) - {"fall"}).pop())
                 for c in find_all(falls_map, "circle", "fall"))
    want = sorted((f["unit"], f["x"] * 20 + 10, f["y"] * 20 + 10, f["side"]) for f in j["falls"])
    check(got == want and len(want) > 0, "a mark where each unit fell, in its side's colour")
    image = find_all(falls_map, "image")[0]
    href = image.get("href")
    check(href.startswith("data:image/png;base64,"), "the world's picture is in the page")
    png = base64.b64decode(href.split(",", 1)[1], validate=True)
    check(png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (2000, 2000),
          "the world's picture is a 2000 x 2000 PNG")

    # Every unit in the table.
    rows = find_all(find_all(by_id(root, "units-table"), "tbody")[0], "tr")
    check(len(rows) == len(j["units"]), "a row for every unit")
    for row, u in zip(rows, j["units"]):
        cells = [text_of(c) for c in find_all(row, "td")]
        lived = clock(u["died_at"]) if u["died_at"] is not None else "to the end"
        # Named by their type and the square they began on.
        names = {v["id"]: v for v in j["units"]}
        def called(v, side):
            whose = ("your " if v["side"] == "player" else "the computer's ") if side else ""
            return "%s%s of %d,%d" % (whose, v["kind"], v["x"], v["y"])
        check(u["name"] == called(u, False), "unit %d is named %r" % (u["id"], u["name"]))
        want = [called(u, False), u["kind"], u["side"], "%d,%d" % (u["x"], u["y"]), lived,
                "" if u["died_at"] is None else str(u["died_at"]),
                "" if u["killed_by"] is None else called(names[u["killed_by"]], True), str(u["blows"]),
                str(u["shots"]), str(u["kills"])]
        check(cells == want, "unit %d's row" % u["id"])

    # The battle it is of, as a replay names it: the seed, the map in the
    # data folder, the program, and the SHA-256 of the map and of each data
    # file as they are; the page's table says the same.
    def sha256(path):
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()
    battle = j["battle"]
    field = os.path.join(args.data, "battles", "field.map")
    check(battle["played"] == "seed 1, map field.map, input " + os.path.basename(args.script),
          "the battle was played %r" % battle["played"])
    check(battle["seed"] == 1, "the seed is named")
    check(battle["map"] == {"name": "battles/field.map", "sha256": sha256(field)}, "the map and its SHA-256")
    check(re.fullmatch(r"vorn \d+\.\d+\.\d+", battle["program"] or ""), "the program is named")
    data_files = ["glorm.pal", "vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat", "vornmap.map", "bkgrnd.pcx"]
    want = {f: sha256(field if f == "vornmap.map" else os.path.join(args.data, f)) for f in data_files}
    check(battle["data"] == want, "each data file's SHA-256, the map's as vornmap.map")
    rows = {}
    for row in find_all(by_id(root, "battle-table"), "tr"):
        cells = [text_of(c) for c in find_all(row, "td")]
        rows.setdefault(row.get("data-field"), []).append(cells)
    check(rows.get("seed") == [["1", ""]], "the page's seed")
    check(rows.get("map") == [[battle["map"]["name"], battle["map"]["sha256"]]], "the page's map")
    check(rows.get("program") == [[battle["program"], ""]], "the page's program")
    check(rows.get("data") == [[f, want[f]] for f in data_files], "the page's data files")

    print("page_test: %d of %d checks passed" % (checks[0] - len(failures), checks[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
