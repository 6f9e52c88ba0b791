#!/usr/bin/env python3
"""The ladder's check on made-up reports of the lab: which figures meet the
targets and which miss them, the brief's area counted from the plans, and
the document's tables put in place and replaced.

    ladder_check_test.py SOURCE
"""
import os
import sys
import tomllib
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import battle_figures as bf  # noqa: E402
import ladder_check as lc  # noqa: E402

with open(os.path.join(SOURCE, "tools", "ladder_check.toml"), "rb") as f:
    TARGETS = tomllib.load(f)


def family(name, rate, plans=200, late=(0, 0), off=(0, 0), seeds=(0, 0), not_over=0):
    return {"family": name, "plans": plans, "won": round(rate * plans / 100), "lost": 0, "not_over": not_over,
            "win_rate": rate / 100, "units_left": 0, "length_s": 0, "length_won_s": 0, "apm_won": 0,
            "median_won_s": 0, "late": {"won": late[0], "played": late[1]},
            "off": {"won": off[0], "played": off[1]}, "seeds": {"plans": seeds[0], "ends_differ": seeds[1]}}


def level(key, rates, unfinished=(), median=30.0, variants=3, box=(10, 10, 80, 80)):
    """A level whose families win `rates` (family: percent); every win
    wins again late and off, and every plan over the seeds differs."""
    fams = [family(n, r, late=(9, 10), off=(8, 10), seeds=(10, 10)) for n, r in rates.items()]
    return {"level": key, "families": fams, "median_won_s": median, "unfinished": list(unfinished),
            "variants": [{"armies": list(box), "home": [20, 20], "enemy": [70, 70]} for _ in range(variants)]}


def report(easy, normal, hard, **normal_extra):
    return {"levels": [level("easy", easy), level("normal", normal, **normal_extra), level("hard", hard)],
            "plans": []}


def rates(best, idle=0.0, **more):
    out = {"idle": idle, "hold": best}
    out.update(more)
    return out


class Rows(unittest.TestCase):
    def cells(self, place, rep, before=None, answer=None):
        answer = answer or {"what": "hold", "rates": {k: lc.family_rate(bf.level(rep, k)["families"], "hold")
                                                      for k in bf.LEVELS}}
        c, _ = lc.row(place, {"id": "b"}, rep, answer, before, TARGETS)
        return c

    def test_each_figure_against_its_target(self):
        before = {"place": 2, "rate": 82.0, "home": [60, 60]}
        cases = [
            # what, report, column, met
            ("on its place's rate", report(rates(90), rates(76), rates(60)), "best", True),
            ("three points off", report(rates(90), rates(73), rates(60)), "best", False),
            ("six under the one before", report(rates(90), rates(76), rates(60)), "step", True),
            ("twenty-one under it", report(rates(90), rates(61), rates(40)), "step", False),
            ("levels ten apart", report(rates(86), rates(76), rates(66)), "easy/hard", True),
            ("the easy level too near", report(rates(85), rates(76), rates(60)), "easy/hard", False),
            ("the hard level easier", report(rates(90), rates(76), rates(80)), "easy/hard", False),
            ("high: a little apart will do", report(rates(95), rates(90), rates(88)), "easy/hard", True),
            ("high: the hard level as easy", report(rates(95), rates(90), rates(90)), "easy/hard", False),
            ("idle wins the easy level", report(rates(90, idle=1), rates(76), rates(60)), "idle", False),
            ("two variants", report(rates(90), rates(76), rates(60), variants=2), "variants", False),
            ("left not over, held", report(rates(90), rates(76), rates(60), unfinished=["hold-3 (I held)"]),
             "stall", True),
            ("left not over", report(rates(90), rates(76), rates(60), unfinished=["hold-3"]), "stall", False),
            ("in a corner", report(rates(90), rates(76), rates(60), box=(0, 0, 30, 30)), "world", False),
        ]
        for what, rep, column, met in cases:
            with self.subTest(what):
                self.assertIs(self.cells(3, rep, before)[column].passed, met, str(self.cells(3, rep, before)[column]))

    def test_the_lesson(self):
        gathering = {f: 96.0 for f in TARGETS["lesson"]["gathering"]}
        cases = [
            ("every gathering plan wins, the rush half", dict(gathering, rush=45.0), True),
            ("the rush wins too often", dict(gathering, rush=70.0), False),
            ("one gathering family short", dict(gathering, attack=80.0, rush=45.0), False),
        ]
        for what, normal, met in cases:
            with self.subTest(what):
                rep = report(dict(normal, idle=0.0), dict(normal, idle=0.0), dict(normal, idle=0.0))
                self.assertIs(self.cells(1, rep)["best"].passed, met)

    def test_the_brief(self):
        rep = report(rates(90), rates(60, forward=76), rates(50))
        self.assertTrue(self.cells(3, rep, answer={"what": "forward", "rates": {"normal": 76.0}})["brief"].passed)
        missed = self.cells(3, rep, answer={"what": "hold", "rates": {"normal": 60.0}})
        self.assertFalse(missed["brief"].passed)
        self.assertEqual(missed["vs hold"].shown, "+0.0")

    def test_a_brief_that_wins_more_than_every_family_is_the_best(self):
        # Held on the brief's squares the forward plans win 76 %, more than
        # any family drawing its own; the levels are held to it too.
        rep = report(rates(70), rates(60), rates(50))
        held = {"what": "forward held", "rates": {"easy": 88.0, "normal": 76.0, "hard": 64.0}}
        c = self.cells(3, rep, answer=held)
        self.assertEqual(c["best"].shown, "forward held 76.0")
        self.assertTrue(c["best"].passed)
        self.assertTrue(c["easy/hard"].passed, str(c["easy/hard"]))
        self.assertEqual(c["vs hold"].shown, "+16.0")

    def test_the_briefs_area_counts_the_plans_gathered_there(self):
        rep = report(rates(90), rates(50), rates(30))
        rep["plans"] = [{"level": "normal", "family": "hold", "gathered": g, "result": r}
                        for g, r in [([45, 9], "won"), ([54, 12], "lost"), ([50, 13], "won"), (None, "won")]]
        rep["plans"].append({"level": "easy", "family": "hold", "gathered": [46, 10], "result": "won"})
        got = lc.answer_rates("", "", {"id": "b"}, rep, {"family": "hold", "area": [45, 9, 54, 12]}, None, "")
        self.assertEqual(got, {"easy": 100.0, "normal": 50.0, "hard": None})


class Across(unittest.TestCase):
    def test_the_ladders_own_targets(self):
        def kept(rate, best="hold", answer=None, median=30, home=(20, 20), enemy=(70, 70)):
            return {"rate": rate, "best": best, "hold": rate, "answer": rate if answer is None else answer,
                    "median": median, "home": list(home), "enemy": list(enemy)}

        rate = [100] + [82 - 6 * k for k in range(11)]
        ladder = [kept(rate[k], best=["hold", "forward"][k % 2], answer=rate[k] + 25 * (k < 6),
                       median=150 if k < 4 else 30, home=(20, 20) if k < 6 else (80, 20)) for k in range(12)]
        met = {what: ok for what, _, ok in lc.across([{}] * 12, ladder, TARGETS)}
        self.assertTrue(all(met.values()), met)
        ladder[3]["median"] = 30
        ladder[5]["answer"] = ladder[5]["hold"] + 10
        ladder[6]["home"] = [20, 20]
        for k in (1, 3, 5, 7, 9, 11):
            ladder[k]["best"] = "hold"
        missed = [what for what, _, ok in lc.across([{}] * 12, ladder, TARGETS) if not ok]
        self.assertEqual(len(missed), 4, missed)


class Document(unittest.TestCase):
    TEXT = ("# Battles\n\n### 1. A\n\n![a](battles/a.png)\n\nWords.\n\n| Family | old |\n|---|\n| idle | 1 |\n\n"
            "More words.\n\n### 2. B\n\n![b](battles/b.png)\n\n| Family | old |\n|---|\n\n| Level | old |\n|---|\n")

    def test_tables_put_in_place_and_replaced(self):
        tables = {bf.FAMILIES_HEADER: "| Family | new |\n", bf.LEVELS_HEADER: "| Level | new |\n"}
        text = bf.put_tables(bf.put_tables(self.TEXT, "a", tables), "b", tables)
        a, b = text.split("### 2. B")
        self.assertIn("Words.\n\n| Family | new |\n\n| Level | new |\n\nMore words.", a)
        self.assertNotIn("old", text)
        self.assertEqual(b.count("| Level |"), 1)
        self.assertEqual(bf.put_tables(text, "a", tables), text)

    def test_the_checks_table_replaced(self):
        rows = [{c: lc.cell("x") for c in lc.COLUMNS}]
        first = lc.put_check(self.TEXT, lc.markdown_table(rows, [("battles", "1", False)]))
        again = lc.put_check(first, lc.markdown_table(rows, [("battles", "2", False)]))
        self.assertEqual(again.count("| Across the ladder |"), 1)
        self.assertIn("| battles | 2 | ✗ |", again)
        self.assertTrue(again.endswith(self.TEXT[self.TEXT.index("### 1. A"):]))


if __name__ == "__main__":
    unittest.main()
