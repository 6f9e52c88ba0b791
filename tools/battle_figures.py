#!/usr/bin/env python3
"""Weighs every battle of the ladder with vorn-lab, as docs/battles.md tells.

    tools/battle_figures.py [BUILD] [--plans N] [--jobs N]

BUILD is a build folder (build/ unless told) with vorn-lab, vorn-mod and the
data. For each battle it plays `vorn-lab MAP` (200 plans of each family,
seed 1), writes the battle's picture (vorn-mod picture, a quarter of its
size) and the lab's heat map into docs/battles/, and puts the lab's table in
place of the battle's table in docs/battles.md. Then it plays the forward
plans on the squares the document names, and prints their figures beside
those of holding at home, for the paragraph above the tables.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCUMENT = os.path.join(ROOT, "docs", "battles.md")
PICTURES = os.path.join(ROOT, "docs", "battles")
# The squares the document names for the forward plans.
HELD = {"battles/islet.map": "21,21", "battles/relief.map": "52,42"}
HEADER = ("| Family | Won of {plans} | Win % | Not over | Units left | Length s | Wins' length s "
          "| Wins' actions a minute |\n|---|---:|---:|---:|---:|---:|---:|---:|\n")


def picture_name(file):
    return "classic" if file == "vornmap.map" else os.path.splitext(os.path.basename(file))[0]


def lab(build, data, map_file, out, extra):
    command = [os.path.join(build, "tools/lab/vorn-lab"), "--data", data, "--out", out] + extra + [map_file]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "report.json")) as f:
        return json.load(f)


def one(value, digits, shown):
    return f"{value:.{digits}f}" if shown else "–"


def table(report, plans):
    """The lab's own table (lab_report.cpp) as the document's."""
    rows = HEADER.format(plans=plans)
    for f in report["families"]:
        won, ended = f["won"] > 0, f["won"] + f["lost"] > 0
        rows += (f"| {f['family']} | {f['won']} | {100 * f['win_rate']:.1f} | {f['not_over']} | "
                 f"{one(f['units_left'], 1, won)} | {one(f['length_s'], 1, ended)} | "
                 f"{one(f['length_won_s'], 1, won)} | {one(f['apm_won'], 0, won)} |\n")
    return rows


def put_table(text, picture, rows):
    """The table after the battle's pictures, replaced."""
    at = text.index(f"](battles/{picture}.png)")
    start = text.index("\n| Family |", at) + 1
    end = text.index("\n\n", start) + 1 if "\n\n" in text[start:] else len(text)
    return text[:start] + rows + text[end:]


def small(picture, how, name):
    """A picture for the document: in 256 colours, without the dates that
    would make every run's file another."""
    subprocess.run(["convert", picture] + how + ["-strip", "-define", "png:exclude-chunks=date,time",
                                                 "PNG8:" + os.path.join(PICTURES, name)], check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("--plans", type=int, default=200)
    p.add_argument("--jobs", type=int, default=0)
    a = p.parse_args()
    build = os.path.abspath(a.build)
    data = os.path.join(build, "data")
    extra = ["--plans", str(a.plans), "--seeds", "1"] + (["--jobs", str(a.jobs)] if a.jobs else [])
    ladder = []
    with open(os.path.join(data, "battles/ladder.toml"), "rb") as f:
        for battle_id in tomllib.load(f)["order"]:
            with open(os.path.join(data, "battles", battle_id + ".toml"), "rb") as b:
                battle = tomllib.load(b)
            ladder.append({"file": battle.get("map", f"battles/{battle_id}.map"),
                           "name": battle.get("name", battle_id)})
    with open(DOCUMENT) as f:
        text = f.read()
    with tempfile.TemporaryDirectory() as work:
        for battle in ladder:
            name, map_file = picture_name(battle["file"]), os.path.join(data, battle["file"])
            out = os.path.join(work, name)
            report = lab(build, data, map_file, out, extra)
            if report["complete"] is not True:
                sys.exit(f"{name}: the lab did not play every plan")
            text = put_table(text, name, table(report, a.plans))
            small(os.path.join(out, "heat.png"), [], f"{name}-heat.png")
            whole = os.path.join(work, name + ".png")
            subprocess.run([os.path.join(build, "tools/mod/vorn-mod"), "picture", "--data", data, "--map", map_file,
                            whole], check=True, stdout=subprocess.DEVNULL)
            small(whole, ["-scale", "25%"], f"{name}.png")
            print(f"{battle['name']}: weighed", flush=True)
            if battle["file"] in HELD:
                held = lab(build, data, map_file, out + "-held",
                           extra + ["--families", "hold,forward", "--hold", HELD[battle["file"]]])
                rates = {f["family"]: 100 * f["win_rate"] for f in held["families"]}
                print(f"  forward with --hold {HELD[battle['file']]}: {rates['forward']:.1f} %, "
                      f"hold at home: {rates['hold']:.1f} %")
    with open(DOCUMENT, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
