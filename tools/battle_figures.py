#!/usr/bin/env python3
"""Weighs every battle of the ladder with vorn-lab, as docs/battles.md tells.

    tools/battle_figures.py [BUILD] [--plans N] [--jobs N] [--spread N] [--battles LIST]

BUILD is a build folder (build/ unless told) with vorn-lab, vorn-mod and the
data. For each battle of the ladder it plays `vorn-lab --battle NAME --level
all` (200 plans of each family over seeds 1-10, every win again late and
off, the first plans of each family over the seeds), writes the battle's
picture (vorn-mod picture, a quarter of its size) and the lab's heat map of
its normal level's first variant into docs/battles/, and puts the lab's
tables in place of the battle's tables in docs/battles.md: the families at
the normal level, and the best family of each level. tools/ladder_check.py
plays the same and holds the figures to the ladder's targets.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCUMENT = os.path.join(ROOT, "docs", "battles.md")
PICTURES = os.path.join(ROOT, "docs", "battles")
LEVELS = ("easy", "normal", "hard")
FAMILIES_HEADER = ("| Family | Won of {plans} | Win % | Not over | Units left | Length s | Wins' length s "
                   "| Wins' median s | Wins' actions a minute | Won late % | Won off % |\n"
                   "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n")
LEVELS_HEADER = ("| Level | Best family | Win % | Idle wins % | Wins' median s | Won late % | Won off % "
                 "| Not over |\n|---|---|---:|---:|---:|---:|---:|---:|\n")


def ladder(data):
    """The battles of the ladder in their order: id, name and map."""
    out = []
    with open(os.path.join(data, "battles/ladder.toml"), "rb") as f:
        order = tomllib.load(f)["order"]
    for battle_id in order:
        path = os.path.join(data, "battles", battle_id + ".toml")
        battle = {}
        if os.path.exists(path):
            with open(path, "rb") as b:
                battle = tomllib.load(b)
        out.append({"id": battle_id, "name": battle.get("name", battle_id),
                    "map": battle.get("map", f"battles/{battle_id}.map")})
    return out


def lab(build, data, args, out):
    """vorn-lab with `args`, its report read back; a run that stopped short
    or failed stops the script."""
    command = [os.path.join(build, "tools/lab/vorn-lab"), "--data", data, "--out", out] + args
    run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)}: status {run.returncode}\n{run.stderr}")
    with open(os.path.join(out, "report.json")) as f:
        report = json.load(f)
    if report["complete"] is not True:
        sys.exit(f"{' '.join(command)}: not every plan was played")
    return report


def lab_options(plans, jobs, spread):
    """The options every battle is weighed with."""
    return (["--plans", str(plans), "--seeds", "1-10", "--robust", "--spread", str(spread)] +
            (["--jobs", str(jobs)] if jobs else []))


def weigh(build, data, battle, plans, jobs, spread, out):
    """One battle of the ladder at its three levels: the lab's report, with
    its folder (heat maps, plans) in `out`."""
    return lab(build, data, ["--battle", battle["id"], "--level", "all"] + lab_options(plans, jobs, spread), out)


def level(report, key):
    for lv in report["levels"]:
        if lv["level"] == key:
            return lv
    raise KeyError(key)


def share(won, played):
    return 100.0 * won / played if played else None


def best(families):
    """The family (other than idle) that won most, and its win rate in percent."""
    played = [f for f in families if f["family"] != "idle" and f["plans"]]
    if not played:
        return None, 0.0
    top = max(played, key=lambda f: f["win_rate"])
    return top["family"], 100 * top["win_rate"]


def robust(families):
    """The shares of the wins that won again with every input late, and with
    the squares off (of the families that gather on a square)."""
    late = [sum(f["late"][k] for f in families) for k in ("won", "played")]
    off = [sum(f["off"][k] for f in families if f["family"] != "rush") for k in ("won", "played")]
    return share(*late), share(*off)


def one(value, digits=1):
    return "–" if value is None else f"{value:.{digits}f}"


def families_table(lv, plans):
    """The families of a level as the document's table."""
    rows = FAMILIES_HEADER.format(plans=plans)
    for f in lv["families"]:
        won, ended = f["won"] > 0, f["won"] + f["lost"] > 0
        late = share(f["late"]["won"], f["late"]["played"])
        off = share(f["off"]["won"], f["off"]["played"]) if f["family"] != "rush" else None
        rows += (f"| {f['family']} | {f['won']} | {100 * f['win_rate']:.1f} | {f['not_over']} | "
                 f"{one(f['units_left'] if won else None)} | {one(f['length_s'] if ended else None)} | "
                 f"{one(f['length_won_s'] if won else None)} | {one(f['median_won_s'] if won else None)} | "
                 f"{one(f['apm_won'] if won else None, 0)} | {one(late)} | {one(off)} |\n")
    return rows


def levels_table(report):
    """The best family of each level, with what the ladder's targets ask of it."""
    rows = LEVELS_HEADER
    for key in LEVELS:
        lv = level(report, key)
        fam, rate = best(lv["families"])
        idle = next((100 * f["win_rate"] for f in lv["families"] if f["family"] == "idle"), None)
        late, off = robust(lv["families"])
        rows += (f"| {key} | {fam or '–'} | {rate:.1f} | {one(idle)} | {one(lv['median_won_s'] or None)} | "
                 f"{one(late)} | {one(off)} | {len(lv['unfinished'])} |\n")
    return rows


def picture_name(battle):
    return "classic" if battle["map"] == "vornmap.map" else battle["id"]


def put_tables(text, picture, tables):
    """The tables after the battle's pictures, each replaced where it stands
    (found by its first cell), or put after the one before it."""
    at = text.index(f"](battles/{picture}.png)")
    for header in tables:
        first = header[:header.index("|", 2) + 1]
        start = text.find("\n" + first, at)
        next_battle = text.find("\n### ", at)
        if start < 0 or (0 <= next_battle < start):
            # Not there yet: after the table before it.
            end = text.find("\n\n", at)
            end = len(text) if end < 0 else end + 1
            text = text[:end] + "\n" + tables[header] + text[end:]
            at = end + 1
            continue
        start += 1
        end = text.find("\n\n", start)
        end = len(text) if end < 0 else end + 1
        text = text[:start] + tables[header] + text[end:]
        at = start
    return text


def small(picture, how, name):
    """A picture for the document: in 256 colours, without the dates that
    would make every run's file another."""
    subprocess.run(["convert", picture] + how + ["-strip", "-define", "png:exclude-chunks=date,time",
                                                 "PNG8:" + os.path.join(PICTURES, name)], check=True)


def write_document(build, data, weighed, plans, work):
    """Each battle's tables into docs/battles.md, and its picture and the heat
    map of its normal level's first variant into docs/battles/. `weighed` is
    a list of (battle, report, folder of its run)."""
    with open(DOCUMENT) as f:
        text = f.read()
    for battle, report, out in weighed:
        name = picture_name(battle)
        if f"](battles/{name}.png)" not in text:
            print(f"{battle['name']}: docs/battles.md has no section with battles/{name}.png; its tables "
                  "are not written", file=sys.stderr)
        else:
            text = put_tables(text, name, {FAMILIES_HEADER: families_table(level(report, "normal"), plans),
                                           LEVELS_HEADER: levels_table(report)})
        small(os.path.join(out, "heat-normal-v1.png"), [], f"{name}-heat.png")
        whole = os.path.join(work, name + ".png")
        subprocess.run([os.path.join(build, "tools/mod/vorn-mod"), "picture", "--data", data, "--map",
                        os.path.join(data, battle["map"]), whole], check=True, stdout=subprocess.DEVNULL)
        small(whole, ["-scale", "25%"], f"{name}.png")
    with open(DOCUMENT, "w") as f:
        f.write(text)


def arguments(description):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("--plans", type=int, default=200, help="plans of each family (default: 200)")
    p.add_argument("--jobs", type=int, default=0, help="battles played at once (default: one a processor)")
    p.add_argument("--spread", type=int, default=10,
                   help="the first N plans of each family played again over seeds 1-10 (default: 10)")
    p.add_argument("--battles", help="only these battles of the ladder, such as lesson,river")
    return p


def chosen(battles, names):
    if not names:
        return battles
    wanted = names.split(",")
    unknown = [n for n in wanted if n not in {b["id"] for b in battles}]
    if unknown:
        sys.exit(f"not in the ladder: {', '.join(unknown)}; the ladder: {', '.join(b['id'] for b in battles)}")
    return [b for b in battles if b["id"] in wanted]


def main():
    a = arguments(__doc__.split("\n")[0]).parse_args()
    build = os.path.abspath(a.build)
    data = os.path.join(build, "data")
    with tempfile.TemporaryDirectory() as work:
        weighed = []
        for battle in chosen(ladder(data), a.battles):
            out = os.path.join(work, battle["id"])
            weighed.append((battle, weigh(build, data, battle, a.plans, a.jobs, a.spread, out), out))
            print(f"{battle['name']}: weighed", flush=True)
        write_document(build, data, weighed, a.plans, work)


if __name__ == "__main__":
    main()
