#!/usr/bin/env python3
"""The battle's report read on a phone and on a desktop, in headless
Chromium at 360 and 1200 px wide: the page never scrolls sideways, the
units' table scrolls inside its box, and every word of the charts (the
axes, the marks of the first blow and the last falls, the losses' counts)
is at least 10 px high, inside the page and clear of every other.

Two battles of the open field: won by the script (the first blow in the
middle, the computer's last fall at the end) and lost with nobody playing
(the first blow and the last fall both in the last third, where their
labels once met).

    screens_test.py --sim VORN_SIM --data DATA_DIR --script SCRIPT
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "web"))
sys.path.insert(0, HERE)
import browser_test as web  # noqa: E402  (skips, 77, without Chromium and Selenium)
import page_test  # noqa: E402

WORDS = ".chart text, .chart .tick, .chart .label, .chart .count, .chart .kind, .chart .y-name, .chart .x-name"

# Each word of the charts that shows: its text and its box.
SHOWN_WORDS = """
return [...document.querySelectorAll(arguments[0])].filter(function (e) {
  return e.textContent.trim() && e.getClientRects().length; }).map(function (e) {
  var b = e.getBoundingClientRect();
  return {text: e.textContent, chart: e.closest('.chart').id, box: [b.left, b.top, b.right, b.bottom]}; });
"""


def meet(a, b):
    """Two boxes share more than a hair's breadth."""
    return min(a[2], b[2]) - max(a[0], b[0]) > 0.5 and min(a[3], b[3]) - max(a[1], b[1]) > 0.5


def read_on(d, page, width):
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": 900, "deviceScaleFactor": 1, "mobile": width < 600})
    d.get("file://" + page)
    what = "%s at %d px" % (os.path.basename(page), width)
    # A phone lays out a page wider than its screen and shows it shrunk.
    laid = d.execute_script("return window.innerWidth")
    web.check(laid == width, "%s: the page is laid out %d px wide" % (what, laid))
    web.no_sideways_scroll(d, what)
    box = d.execute_script("var t = document.getElementById('units-table'), b = t.parentElement;"
                           "return [getComputedStyle(b).overflowX, b.getBoundingClientRect().right,"
                           " b.scrollWidth > b.clientWidth];")
    web.check(box[0] == "auto" and box[1] <= width, "%s: the units' table is not in a box of the page's (%s)" % (
        what, box))
    words = d.execute_script(SHOWN_WORDS, WORDS)
    web.check(len(words) > 20, "%s: only %d words in the charts" % (what, len(words)))
    for w in words:
        left, top, right, bottom = w["box"]
        web.check(bottom - top >= 10, "%s: %r in %s is %.1f px high" % (what, w["text"], w["chart"], bottom - top))
        web.check(left >= 0 and right <= width, "%s: %r in %s lies outside the page at %s" % (
            what, w["text"], w["chart"], w["box"]))
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            web.check(not meet(a["box"], b["box"]), "%s: %r at %s meets %r at %s in %s" % (
                what, a["text"], a["box"], b["text"], b["box"], a["chart"]))
    return len(words), box[2]


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--sim", required=True)
    a.add_argument("--data", required=True)
    a.add_argument("--script", required=True)
    args = a.parse_args()
    web.find_browser()
    work = tempfile.mkdtemp(prefix="vorn-screens-")
    pages = [page_test.field_report(args.sim, args.data, work, "won", args.script)[0],
             page_test.field_report(args.sim, args.data, work, "lost")[0]]
    if None in pages:
        return 1
    try:
        with web.browser(work) as d:
            for page in pages:
                for width in (360, 1200):
                    count, scrolls = read_on(d, page, width)
                    web.say("%s at %d px: %d words apart, the table %s" % (
                        os.path.basename(page), width, count, "scrolling in its box" if scrolls else "fits"))
    except web.Fault as e:
        web.say("FAIL: %s (pages in %s)" % (e, work))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
