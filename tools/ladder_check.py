#!/usr/bin/env python3
"""Plays every battle of the ladder at its three levels and holds the figures
to the ladder's targets (tools/ladder_check.toml).

    tools/ladder_check.py [BUILD] [--plans N] [--jobs N] [--spread N] [--battles LIST]
                          [--out DIR] [--docs]

It weighs each battle as tools/battle_figures.py does (200 plans of each
family unless told, over seeds 1-10, every win played again late and off,
the first --spread plans of each family over the seeds), plays the plan or
place its brief names, prints one table (a battle a row, each figure marked
✓ where its target is met and ✗ where not), the targets across the ladder,
and a line for each target missed. It exits 1 when one is missed. With
--out DIR each battle's lab folder (report.json, heat maps, plans) is kept
in DIR/NAME and the check's tables, as the document has them, in
DIR/check.md; with --docs the tables, pictures and heat maps are also
written into docs/battles.md and docs/battles/.
"""
import math
import os
import sys
import tempfile
import time
import tomllib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_figures as bf  # noqa: E402

TARGETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ladder_check.toml")
COLUMNS = ["place", "battle", "best", "step", "easy/hard", "variants", "brief", "vs hold", "late/off",
           "seeds", "idle", "stall", "median s", "world", "start"]
CHECK_HEADER = "| " + " | ".join(COLUMNS) + " |\n"


class cell:
    """A figure of the table: what it shows, and whether it meets its target
    (None where it has none)."""

    def __init__(self, shown, passed=None, why=""):
        self.shown, self.passed, self.why = shown, passed, why

    def __str__(self):
        return self.shown + {True: " ✓", False: " ✗", None: ""}[self.passed]


def family_rate(families, name):
    for f in families:
        if f["family"] == name:
            return 100 * f["win_rate"]
    return None


def answer_rates(build, data, battle, report, answer, a, out):
    """How often the plan or place the brief names wins at each level."""
    fam = answer.get("family", "hold")
    if "hold" in answer:
        holds = []
        for x, y in answer["hold"]:
            holds += ["--hold", f"{x},{y}"]
        held = bf.lab(build, data, ["--battle", battle["id"], "--level", "all", "--families", fam, "--plans",
                                    str(a.plans), "--seeds", "1-10"] + holds +
                      (["--jobs", str(a.jobs)] if a.jobs else []), out + "-answer")
        return {key: family_rate(bf.level(held, key)["families"], fam) for key in bf.LEVELS}
    if "area" in answer:
        x0, y0, x1, y1 = answer["area"]
        rates = {}
        for key in bf.LEVELS:
            there = [p for p in report["plans"] if p["level"] == key and p["family"] == fam and p["gathered"]
                     and x0 <= p["gathered"][0] <= x1 and y0 <= p["gathered"][1] <= y1]
            rates[key] = bf.share(sum(p["result"] == "won" for p in there), len(there))
        return rates
    return {key: family_rate(bf.level(report, key)["families"], fam) for key in bf.LEVELS}


def best_at(report, key, answer):
    """The best family of a level, or the brief's plan where it wins more:
    its name and win rate."""
    fam, rate = bf.best(bf.level(report, key)["families"])
    theirs = answer["rates"].get(key)
    if theirs is not None and theirs > rate:
        return answer["what"], theirs
    return fam, rate


def lesson_cell(families, t):
    gathering = [family_rate(families, f) or 0.0 for f in t["lesson"]["gathering"]]
    rush = family_rate(families, "rush") or 0.0
    low, high = t["lesson"]["rush"]
    ok = min(gathering) >= t["lesson"]["gathering_at_least"] and low <= rush <= high
    return cell(f"gather ≥{min(gathering):.1f} rush {rush:.1f}", ok,
                f"every gathering family {t['lesson']['gathering_at_least']} % or more, the rush {low}-{high} %")


def seeds_cell(families):
    plans = sum(f["seeds"]["plans"] for f in families if f["family"] != "idle")
    ends = sum(f["seeds"]["ends_differ"] for f in families if f["family"] != "idle")
    return cell(f"{ends} of {plans}", plans > 0 and ends == plans,
                "every plan played over seeds 1-10 comes to more than one end")


def idle_cell(report):
    won = []
    for key in bf.LEVELS:
        for f in bf.level(report, key)["families"]:
            if f["family"] == "idle" and (f["won"] or f["not_over"]):
                won.append(f"{key} {f['won']}+{f['not_over']}")
    return cell("loses" if not won else ", ".join(won), not won, "doing nothing loses at every level")


def stall_cell(report):
    left = [f"{key} {p}" for key in bf.LEVELS for p in bf.level(report, key)["unfinished"]
            if not p.endswith("(I held)")]
    return cell(str(len(left)), not left,
                "no plan left not over at the limit unless I held the computer" +
                (f" ({', '.join(left[:5])}{', ...' if len(left) > 5 else ''})" if left else ""))


def world_box(normal):
    """The box every army of every variant starts in, and the first
    variant's home and enemy."""
    boxes = [v["armies"] for v in normal["variants"]]
    box = [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)]
    return box, normal["variants"][0]["home"], normal["variants"][0]["enemy"]


def row(place, battle, report, answer, before, t):
    """The cells of one battle; `before` what the battle before it on the
    ladder left (its best rate and home), or None where it was not played."""
    normal = bf.level(report, "normal")
    fam, rate = best_at(report, "normal", answer)
    c = {"place": cell(str(place)), "battle": cell(battle["id"])}
    if place == 1:
        c["best"] = lesson_cell(normal["families"], t)
    else:
        want = t["best"][place - 2] if place - 2 < len(t["best"]) else None
        c["best"] = cell(f"{fam} {rate:.1f}", None if want is None else abs(rate - want) <= t["within"],
                         f"the best family {want} ± {t['within']} %")
    if before:
        drop = before["rate"] - rate
        c["step"] = cell(f"{drop:.1f}", t["step"][0] <= drop <= t["step"][1],
                         f"{t['step'][0]} to {t['step'][1]} points under the battle before")
    else:
        c["step"] = cell("–")
    easy, hard = (best_at(report, k, answer)[1] for k in ("easy", "hard"))
    apart = t["levels_apart"] if rate < t["levels_apart_below"] else 0
    ok = easy >= rate + apart and hard <= rate - apart and (easy > rate or rate >= 100) and hard < rate
    c["easy/hard"] = cell(f"{easy:.0f}/{hard:.0f}", ok,
                          f"easy over and hard under the normal level's {rate:.1f} %" +
                          (f" by {apart} points or more" if apart else ""))
    n = len(normal["variants"])
    c["variants"] = cell(str(n), n >= t["variants"], f"{t['variants']} variants or more")
    hold = family_rate(normal["families"], "hold") or 0.0
    theirs = answer["rates"].get("normal")
    if theirs is None:
        c["brief"] = cell("–", False, "no plan of the brief's was played (its area gathered on by none)")
        c["vs hold"] = cell("–")
    else:
        c["brief"] = cell(f"{answer['what']} {theirs:.1f}", theirs >= rate - 5,
                          f"the brief's plan within 5 points of the best family's {rate:.1f} %")
        c["vs hold"] = cell(f"{theirs - hold:+.1f}")
    late, off = bf.robust(normal["families"])
    a = t["across"]
    c["late/off"] = cell(f"{bf.one(late, 0)}/{bf.one(off, 0)}",
                         late is not None and off is not None and late >= a["late_wins_again"]
                         and off >= a["off_wins_again"],
                         f"of the wins {a['late_wins_again']} % win again late, {a['off_wins_again']} % off")
    c["seeds"] = seeds_cell(normal["families"])
    c["idle"] = idle_cell(report)
    c["stall"] = stall_cell(report)
    c["median s"] = cell(f"{normal['median_won_s']:.0f}")
    box, home, enemy = world_box(normal)
    side = max(box[2] - box[0], box[3] - box[1]) + 1
    c["world"] = cell(f"{box[2] - box[0] + 1}x{box[3] - box[1] + 1}", side >= a["world_side"],
                      f"the armies start over {a['world_side']} squares or more one way")
    if before:
        moved = math.dist(home, before["home"])
        c["start"] = cell(f"{moved:.0f}", moved >= a["start_moves"],
                          f"the army starts {a['start_moves']} squares or more from the battle before's")
    else:
        c["start"] = cell("–")
    return c, {"place": place, "rate": rate, "home": home, "enemy": enemy, "best": fam.split()[0], "hold": hold,
               "answer": theirs, "median": normal["median_won_s"]}


def across(rows, kept, t):
    """The targets of the whole ladder: (what, shown, met)."""
    a = t["across"]
    out = [("battles", str(len(rows)), len(rows) >= t["battles"])]
    if kept:
        low, high = t["second"]
        if len(kept) > 1:
            out.append((f"the second battle's best {low}-{high} %", f"{kept[1]['rate']:.1f}",
                        low <= kept[1]["rate"] <= high))
        low, high = t["last"]
        out.append((f"the last battle's best {low}-{high} %", f"{kept[-1]['rate']:.1f}",
                    low <= kept[-1]["rate"] <= high))
    beating = sum(1 for k in kept if k["answer"] is not None and k["answer"] - k["hold"] >= a["answers_beat_hold_by"])
    out.append((f"battles whose brief beats holding at home by {a['answers_beat_hold_by']} points",
                str(beating), beating >= a["answers_beating"]))
    counts = {}
    for k in kept:
        counts[k["best"]] = counts.get(k["best"], 0) + 1
    most = max(counts.items(), key=lambda kv: kv[1]) if counts else ("–", 0)
    out.append((f"battles one family is best in (at most {a['best_in_at_most']})", f"{most[0]} {most[1]}",
                most[1] <= a["best_in_at_most"]))
    long = sum(1 for k in kept if k["median"] >= a["long_seconds"])
    out.append((f"battles whose wins' median is {a['long_seconds']} s or more", str(long), long >= a["long_battles"]))
    nw_se = sum(1 for k in kept if k["home"][0] < 50 and k["home"][1] < 50 and k["enemy"][0] >= 50
                and k["enemy"][1] >= 50)
    out.append(("battles with the army north-west and the enemy south-east (at most half)", str(nw_se),
                nw_se * 2 <= len(kept)))
    return out


def text_table(rows):
    shown = [[str(r[c]) for c in COLUMNS] for r in rows]
    widths = [max(len(c), *(len(s[i]) for s in shown)) if shown else len(c) for i, c in enumerate(COLUMNS)]
    lines = ["  ".join(c.ljust(w) for c, w in zip(COLUMNS, widths))]
    lines += ["  ".join(s.ljust(w) for s, w in zip(r, widths)) for r in shown]
    return "\n".join(lines) + "\n"


def markdown_table(rows, totals):
    out = CHECK_HEADER + "|" + "---|" * len(COLUMNS) + "\n"
    for r in rows:
        out += "| " + " | ".join(str(r[c]) for c in COLUMNS) + " |\n"
    out += "\n| Across the ladder | | |\n|---|---:|---|\n"
    for what, shown, met in totals:
        out += f"| {what} | {shown} | {'✓' if met else '✗'} |\n"
    return out


def put_check(text, table):
    """The check's tables in place of the document's, else before the first
    battle's section."""
    start = text.find("\n" + CHECK_HEADER)
    if start >= 0:
        start += 1
        end = text.find("\n\n", text.find("| Across the ladder |", start))
        return text[:start] + table + text[end + 1:] if end >= 0 else text[:start] + table
    at = text.index("\n### 1. ") + 1
    return text[:at] + table + "\n" + text[at:]


def main():
    p = bf.arguments(__doc__.split("\n")[0])
    p.add_argument("--out", help="keep each battle's lab folder in OUT/NAME")
    p.add_argument("--docs", action="store_true", help="also write the tables and pictures into docs/")
    a = p.parse_args()
    build = os.path.abspath(a.build)
    data = os.path.join(build, "data")
    with open(TARGETS, "rb") as f:
        t = tomllib.load(f)
    battles = bf.chosen(bf.ladder(data), a.battles)
    places = {b["id"]: k + 1 for k, b in enumerate(bf.ladder(data))}
    began = time.monotonic()
    with tempfile.TemporaryDirectory() as temp:
        work = os.path.abspath(a.out) if a.out else temp
        rows, kept, weighed, before = [], [], [], None
        for battle in battles:
            out = os.path.join(work, battle["id"])
            report = bf.weigh(build, data, battle, a.plans, a.jobs, a.spread, out)
            answer = t.get("answer", {}).get(battle["id"], {"family": "hold"})
            what = answer.get("family", "hold") + (" held" if "hold" in answer else "") + \
                (" there" if "area" in answer else "")
            rates = answer_rates(build, data, battle, report, answer, a, out)
            place = places[battle["id"]]
            if before and before["place"] != place - 1:
                before = None
            r, k = row(place, battle, report, {"what": what, "rates": rates}, before, t)
            rows.append(r)
            kept.append(k)
            weighed.append((battle, report, out))
            before = k
            print(f"{battle['name']}: weighed", file=sys.stderr, flush=True)
        took = int(time.monotonic() - began)
        print(f"played in {took // 60} min {took % 60} s", file=sys.stderr)
        # The targets across the ladder, where the whole ladder was played.
        totals = [] if a.battles else across(rows, kept, t)
        print(text_table(rows))
        for what, shown, met in totals:
            print(f"{'✓' if met else '✗'} {what}: {shown}")
        missed = [f"{r['battle'].shown}: {c}: {r[c].shown}, not {r[c].why}" for r in rows for c in COLUMNS
                  if r[c].passed is False]
        missed += [f"the ladder: {what}: {shown}" for what, shown, met in totals if not met]
        if missed:
            print("\nmissed:\n" + "\n".join(missed))
        if a.out:
            with open(os.path.join(work, "check.md"), "w") as f:
                f.write(markdown_table(rows, totals))
        if a.docs:
            bf.write_document(build, data, weighed, a.plans, temp)
            with open(bf.DOCUMENT) as f:
                text = f.read()
            with open(bf.DOCUMENT, "w") as f:
                f.write(put_check(text, markdown_table(rows, totals)))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
