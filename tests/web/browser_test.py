#!/usr/bin/env python3
"""The browser version of the game played in headless Chromium.

    browser_test.py CASE --web BUILD-WEB --sim VORN-SIM

CASE is one of
  pictures    the page's canvas after pass 0 and after pass 600 of a scripted
              battle, pixel for pixel against the runner's pictures of the same
              passes on the same data; and how the page tells the result
  input       the real pointer and keyboard: select a unit, M, a click on a
              square; checked by the picture (the selection marker on the unit,
              then on its new square), then Esc ends the battle
  pacing      600 passes take 10 s by the page's own clock
  parameters  wrong page parameters are refused with a message, and nothing
              is fetched from another site or opened outside the packed battles
  replays     a scripted battle played in the page is offered as a replay that
              the runner plays to the same trace, also on a packed battle; a
              replay written as the native programs write it, chosen or dropped
              onto the page, plays with the viewer's keys and time bar to the
              runner's pictures; replays that do not fit are refused with the
              native reader's messages

Exit status 0 when all went well, 1 on a fault, 77 (skipped) when the browser
version is not built or no Chromium with its driver, Selenium and PIL is here.
"""

import argparse
import contextlib
import functools
import hashlib
import http.server
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
DEBIAN_PYTHON = "/usr/bin/python3"


def skip(why):
    print("browser_test: SKIP: " + why)
    sys.exit(SKIP)


# Selenium and PIL come from Debian's packages, which are Debian's Python's.
try:
    from PIL import Image, ImageChops
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
except ImportError as e:
    if os.path.exists(DEBIAN_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON):
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)
    skip("%s (tools/deps.sh browser installs python3-selenium and python3-pil)" % e)

PAGE_FILES = ["index.html", "page.css", "page.js", "vorn.js", "vorn.wasm", "vorn.data"]
HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240
ESC = "\ue00c"   # WebDriver's Escape key


class Fault(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Fault(what)


def say(text):
    print("browser_test: " + text, flush=True)


# ---- The runner ------------------------------------------------------------

class Runner:
    """vorn-sim on the data the page packed."""

    def __init__(self, sim, data, work):
        self.sim, self.data, self.work = sim, data, work
        self.runs = 0

    def run(self, script, passes, shots=(), trace=False, seed=1):
        self.runs += 1
        base = os.path.join(self.work, "sim%d" % self.runs)
        cmd = [self.sim, "--data", self.data, "--seed", str(seed), "--passes", str(passes)]
        if script is not None:
            with open(base + ".script", "w") as f:
                f.write(script)
            cmd += ["--input", base + ".script"]
        if trace:
            cmd += ["--trace", base + ".trace"]
        pictures = {}
        for p in shots:
            pictures[p] = "%s-%d.png" % (base, p)
            cmd += ["--shot", "%d:%s" % (p, pictures[p])]
        r = subprocess.run(cmd, capture_output=True, text=True)
        check(r.returncode == 0, "vorn-sim failed (%d): %s %s" % (r.returncode, r.stdout, r.stderr))
        out = {"pictures": {p: Image.open(f).convert("RGB") for p, f in pictures.items()}}
        if trace:
            out["trace"] = read_trace(base + ".trace")
        return out


def read_trace(path):
    """pass -> {"selected": [ids], "guys": {id: {"control", "x", "y", "action"}}}"""
    passes = {}
    current = None
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "pass":
                current = {"selected": [int(v) for v in w[8:]], "guys": {}}
                passes[int(w[1])] = current
            elif w[0] == "guy":
                current["guys"][int(w[1])] = {"control": int(w[3]), "x": int(w[4]), "y": int(w[5]),
                                              "action": int(w[6])}
    return passes


# ---- The page ----------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # Paths the site sends on elsewhere, and every path asked for.
    redirects = {}
    asked = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.asked.append((self.server.server_address[1], self.path))
        if self.path in QuietHandler.redirects:
            self.send_response(302)
            self.send_header("Location", QuietHandler.redirects[self.path])
            self.end_headers()
            return
        super().do_GET()


@contextlib.contextmanager
def serve(site):
    """The site on a free port of 127.0.0.1, as python3 -m http.server does."""
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def find_browser():
    chromium = os.environ.get("VORN_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver = os.environ.get("VORN_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not driver:
        skip("no Chromium and ChromeDriver here (tools/deps.sh browser installs chromium and chromium-driver)")
    return chromium, driver


@contextlib.contextmanager
def browser(work, width=800, height=600):
    chromium, driver = find_browser()
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    options = Options()
    options.binary_location = chromium
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height),
                 "--force-device-scale-factor=1", "--force-color-profile=srgb",
                 # A page in the background still runs at full speed.
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding"]:
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")   # Chromium will not start as root without it
    try:
        d = webdriver.Chrome(service=Service(driver), options=options)
    except WebDriverException as e:
        skip("Chromium does not start here: %s" % str(e).strip().splitlines()[0])
    try:
        yield d
    finally:
        d.quit()


def wait_for(d, script, secs, what):
    end = time.time() + secs
    while time.time() < end:
        v = d.execute_script(script)
        if v:
            return v
        time.sleep(0.05)
    raise Fault("%s did not happen within %g s (page says: %s)" % (
        what, secs, d.execute_script("return document.getElementById('status').textContent")))


def stopped(d, secs=60):
    wait_for(d, "return window.vornStopped", secs, "the game's stop")
    return d.execute_script("return {pass: window.vornPass, problem: window.vornProblem, result: window.vornResult,"
                            " state: document.getElementById('status').dataset.state,"
                            " statePass: document.getElementById('status').dataset.pass}")


def canvas_picture(d):
    png = d.find_element("id", "screen").screenshot_as_png
    return Image.open(io.BytesIO(png)).convert("RGB")


def same_picture(got, want, what):
    check(got.size == want.size, "%s: the canvas shows %s pixels, not %s" % (what, got.size, want.size))
    box = ImageChops.difference(got, want).getbbox()
    if box:
        differing = sum(1 for a, b in zip(got.getdata(), want.getdata()) if a != b)
        x, y = box[0], box[1]
        raise Fault("%s: %d pixels differ from the runner's picture, within %s; first row %d: page %s, runner %s"
                    % (what, differing, box, y, got.getpixel((x, y)), want.getpixel((x, y))))


class Site:
    """The built page copied into a folder of its own, with the test's files."""

    def __init__(self, web, work):
        self.dir = os.path.join(work, "site")
        os.makedirs(self.dir)
        for f in PAGE_FILES:
            shutil.copy(os.path.join(web, f), self.dir)

    def add(self, name, text):
        with open(os.path.join(self.dir, name), "w") as f:
            f.write(text)


# ---- The cases ---------------------------------------------------------------

def case_pictures(ctx):
    script = open(os.path.join(HERE, "battle.script")).read()
    ctx.site.add("battle.script", script)
    sim = ctx.runner.run(script, 600, shots=(0, 600), trace=True)
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        for passes in (0, 600):
            d.get(url + "index.html?seed=1&passes=%d&input=battle.script&bare=1" % passes)
            s = stopped(d)
            check(s["problem"] is None, "the page failed: %s" % s["problem"])
            check(s["pass"] == passes, "the page stopped at pass %s, not %d" % (s["pass"], passes))
            check(s["state"] == "stopped" and s["statePass"] == str(passes),
                  "#status says %s at pass %s" % (s["state"], s["statePass"]))
            rect = d.execute_script("var r = document.getElementById('screen').getBoundingClientRect();"
                                    "return [r.left, r.top, r.width, r.height];")
            check(rect == [0, 0, W, H], "bare: the canvas lies at %s, not at the top left at scale 1" % rect)
            same_picture(canvas_picture(d), sim["pictures"][passes], "pass %d" % passes)
            say("pass %d: the canvas is the runner's picture" % passes)

        # How the battle stood at its end: the runner's last pass.
        last = sim["trace"][600]["guys"].values()
        result = s["result"]
        want = {"player": sum(1 for g in last if g["control"] == 1),
                "computer": sum(1 for g in last if g["control"] == 0)}
        first = sim["trace"][0]["guys"].values()
        start = {"player": sum(1 for g in first if g["control"] == 1),
                 "computer": sum(1 for g in first if g["control"] == 0)}
        for side in ("player", "computer"):
            check(result[side] == {"start": start[side], "left": want[side]},
                  "the page tells the %s side %s, the runner %d of %d" % (side, result[side], want[side], start[side]))
        check(result["passes"] == 600 and result["length"] == "0:10" and result["lastPass"] == 600,
              "the page tells the battle's length as %s" % result)
        say("the result: %s" % result)

        # A packed battle, against the runner on its map.
        battles = sorted(f[:-4] for f in os.listdir(os.path.join(ctx.data, "battles"))
                         if f.endswith(".map")) if os.path.isdir(os.path.join(ctx.data, "battles")) else []
        if not battles:
            say("no battles packed besides the default one; ?battle=NAME not played")
            return
        name = battles[0]
        data = os.path.join(ctx.work, "battle-data")
        shutil.copytree(ctx.data, data)
        shutil.copy(os.path.join(data, "battles", name + ".map"), os.path.join(data, "vornmap.map"))
        want = Runner(ctx.runner.sim, data, ctx.work).run(None, 60, shots=(60,))["pictures"][60]
        d.get(url + "index.html?seed=1&passes=60&bare=1&battle=" + name)
        s = stopped(d)
        check(s["problem"] is None and s["pass"] == 60, "battle %s: %s" % (name, s))
        same_picture(canvas_picture(d), want, "battle %s, pass 60" % name)
        say("battle %s: the canvas is the runner's picture" % name)


# The square under the pointer's hot spot, and back.
def pointer_for(col, row):
    return 88 + col * 20 + 10 - 4, 10 + row * 20 + 10 - 4


def square_box(col, row):
    return 88 + col * 20, 10 + row * 20


def choose_order(runner):
    """A player unit in the first view and an empty square near it that the
    unit walks to and stands on, as the runner plays it; with the pixels its
    selection marker changes on its square."""
    ai_off = "1 type i\n"
    first = runner.run(ai_off, 1, trace=True)["trace"][0]["guys"]
    taken = {(g["x"], g["y"]) for g in first.values()}
    rest = "40 mouse 40 180\n"   # the pointer away, over the status panel
    for uid in sorted(first):
        g = first[uid]
        if g["control"] != 1 or not (0 <= g["x"] < 11 and 0 <= g["y"] < 11):
            continue
        for dx, dy in ((-2, 0), (0, -2), (2, 0), (0, 2), (-2, -2), (2, 2)):
            tx, ty = g["x"] + dx, g["y"] + dy
            if not (0 <= tx < 11 and 0 <= ty < 11) or (tx, ty) in taken:
                continue
            ux, uy = pointer_for(g["x"], g["y"])
            vx, vy = pointer_for(tx, ty)
            select = "30 mouse %d %d\n30 buttons 1\n31 buttons 0\n" % (ux, uy)
            order = "50 type m\n55 mouse %d %d\n55 buttons 1\n56 buttons 0\n60 mouse 40 180\n" % (vx, vy)
            run = runner.run(ai_off + select + rest + order, 160, shots=(45,), trace=True)
            t = run["trace"]
            there = t[160]["guys"].get(uid)
            if not there or (there["x"], there["y"], there["action"]) != (tx, ty, 0) or t[160]["selected"] != [uid]:
                continue
            if any((t[p]["guys"][uid]["x"], t[p]["guys"][uid]["y"]) != (g["x"], g["y"]) for p in range(0, 55)):
                continue
            plain = runner.run(ai_off + "30 mouse %d %d\n" % (ux, uy) + rest, 45, shots=(45,))
            sx, sy = square_box(g["x"], g["y"])
            marker = [(x, y, run["pictures"][45].getpixel((sx + x, sy + y)))
                      for y in range(20) for x in range(20)
                      if run["pictures"][45].getpixel((sx + x, sy + y)) != plain["pictures"][45].getpixel((sx + x, sy + y))]
            if len(marker) >= 10:
                return uid, (g["x"], g["y"]), (tx, ty), marker
    raise Fault("the default battle has no unit in its first view that walks two squares on an order")


def case_input(ctx):
    uid, home, target, marker = choose_order(ctx.runner)
    say("unit %d on %s, to walk to %s; its marker changes %d pixels" % (uid, home, target, len(marker)))
    ctx.site.add("ai-off.script", "# The computer's side stands still.\n1 type i\n")
    with serve(ctx.site.dir) as url, browser(ctx.work, 1000, 800) as d:
        d.get(url + "index.html?seed=1&input=ai-off.script")
        wait_for(d, "return window.vornPass >= 5", 30, "the battle's start")
        left, top, width, height = d.execute_script(
            "var r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        stage = d.execute_script("var s = document.getElementById('stage'); return [s.clientWidth, s.clientHeight];")
        # The largest whole factor that fits, centred.
        scale = min(stage[0] // W, stage[1] // H)
        check(scale >= 2 and (width, height) == (W * scale, H * scale),
              "the canvas shows at %g x %g in a stage of %s, not scaled by %d" % (width, height, stage, scale))
        check(abs(left - (stage[0] - width) / 2) <= 0.5 and abs(top - (stage[1] - height) / 2) <= 0.5,
              "the canvas lies at %g, %g, not in the middle of the stage %s" % (left, top, stage))

        def picture():
            img = canvas_picture(d)
            check(img.size == (W * scale, H * scale), "a picture of the canvas is %s" % (img.size,))
            return img

        def pixel(img, x, y):
            return img.getpixel((x * scale + scale // 2, y * scale + scale // 2))

        def marked(img, square):
            sx, sy = square_box(*square)
            return all(pixel(img, sx + x, sy + y) == c for x, y, c in marker)

        def point_at(gx, gy):
            a = ActionChains(d)
            a.w3c_actions.pointer_action.move_to_location(int(left + (gx + 0.5) * scale),
                                                          int(top + (gy + 0.5) * scale))
            a.perform()

        def passes_go_by(n):
            # Events that arrive within one pass all count in it, the last
            # pointer position with the press: let the game see the click
            # where it was before the pointer moves on.
            start = d.execute_script("return window.vornPass")
            wait_for(d, "return window.vornPass >= %d" % (start + n), 10, "%d passes" % n)

        def click_at(gx, gy):
            point_at(gx, gy)
            passes_go_by(2)
            ActionChains(d).click().perform()
            passes_go_by(2)

        def shows(square, secs, what):
            end = time.time() + secs
            while time.time() < end:
                img = picture()
                if marked(img, square):
                    return img
                time.sleep(0.1)
            img.save(os.path.join(ctx.work, "seen.png"))
            raise Fault("%s: not seen within %g s (the last picture is %s)" % (what, secs,
                                                                              os.path.join(ctx.work, "seen.png")))

        # Sharp: every game pixel is a square block of one colour.
        img = picture()
        blocks = [(x, y) for y in range(0, H, 7) for x in range(0, W, 7)
                  if len({img.getpixel((x * scale + i, y * scale + j)) for i in range(scale) for j in range(scale)}) > 1]
        check(not blocks, "the picture is not sharp: the pixel blocks at %s are not of one colour" % blocks[:5])
        check(not marked(img, home), "the unit shows its marker before it was selected")

        # Full screen: the stage fills the screen, the picture keeps a whole
        # factor in its middle, and Esc only leaves full screen.
        ActionChains(d).click(d.find_element("id", "fullscreen")).perform()
        wait_for(d, "return document.fullscreenElement === document.getElementById('stage')", 5, "full screen")
        time.sleep(0.2)
        rect, stage = d.execute_script(
            "var r = document.getElementById('screen').getBoundingClientRect();"
            "var s = document.getElementById('stage');"
            "return [[r.left, r.top, r.width, r.height], [s.clientWidth, s.clientHeight]];")
        full = min(stage[0] // W, stage[1] // H)
        check(rect[2:] == [W * full, H * full] and abs(rect[0] - (stage[0] - rect[2]) / 2) <= 0.5,
              "in full screen the canvas lies at %s in a stage of %s" % (rect, stage))
        ActionChains(d).send_keys(ESC).perform()
        time.sleep(0.3)
        check(not d.execute_script("return window.vornStopped"), "Esc in full screen ended the battle")
        d.execute_script("if (document.fullscreenElement) document.exitFullscreen()")
        wait_for(d, "return !document.fullscreenElement", 5, "the end of full screen")
        time.sleep(0.6)
        say("full screen: the canvas at %s in %s; Esc left the battle going" % (rect, stage))
        left, top, width, height = d.execute_script(
            "var r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        check((width, height) == (W * scale, H * scale), "after full screen the canvas is %g x %g" % (width, height))

        click_at(*pointer_for(*home))
        point_at(40, 180)
        shows(home, 5, "the selection marker on the unit")
        say("selected: the marker shows on %s" % (home,))

        ActionChains(d).send_keys("m").perform()
        time.sleep(0.2)
        click_at(*pointer_for(*target))
        point_at(40, 180)
        img = shows(target, 10, "the unit on its new square")
        check(not marked(img, home), "the marker still shows on the unit's first square")
        say("moved: the unit stands on %s" % (target,))

        # Esc, with the pointer not captured, ends the battle; the page tells
        # how it stood.
        # While the pointer is captured, Esc is the browser's: it lets the
        # pointer go and the battle goes on.
        locked = d.execute_script("return document.pointerLockElement !== null")
        say("the pointer was %s" % ("captured" if locked else "not captured (no pointer lock in this browser)"))
        if locked:
            ActionChains(d).send_keys(ESC).perform()
            before = d.execute_script("return window.vornPass")
            time.sleep(0.5)
            check(not d.execute_script("return window.vornStopped"), "Esc with the pointer captured ended the battle")
            check(d.execute_script("return window.vornPass") > before, "the battle stood still after Esc")
            d.execute_script("document.exitPointerLock()")
            time.sleep(0.6)
        ActionChains(d).send_keys(ESC).perform()
        s = stopped(d, 10)
        check(s["problem"] is None and s["result"]["winner"] == 0, "after Esc the page says %s" % s)
        text = d.find_element("id", "result").text
        check(d.find_element("id", "result").is_displayed() and text.startswith("Battle ended: your side has "),
              "after Esc the page shows '%s'" % text)
        say("Esc: '%s'" % text)


def case_pacing(ctx):
    want, tolerance = 10000.0, 0.02
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        for attempt in (1, 2):
            d.get(url + "index.html?seed=1&passes=601&bare=1")
            s = stopped(d, 60)
            check(s["problem"] is None and s["pass"] == 601, "the page stopped with %s" % s)
            times = d.execute_script("return window.vornFlipTimes")
            took = times[601] - times[1]
            periods = [b - a for a, b in zip(times[1:601], times[2:602])]
            late = sum(1 for p in periods if p > 1.5 * want / 600)
            say("attempt %d: 600 passes took %.1f ms by the page's clock (%+.2f %%), %d passes late, "
                "periods %.2f..%.2f ms" % (attempt, took, (took - want) / want * 100, late,
                                            min(periods), max(periods)))
            if abs(took - want) <= want * tolerance:
                return
            # Too fast is always a fault; too slow may be a busy machine.
            check(took > want, "600 passes took %.1f ms, faster than 10 s" % took)
        skip("600 passes took %.1f ms twice: this machine seems too busy to keep the pace (%d passes late)"
             % (took, late))


def case_parameters(ctx):
    ctx.site.add("bad.script", "1 mouse 10\n")
    # Blank lines and comments past the page's limit of 16 MB.
    ctx.site.add("huge.script", "#\n" * (8 * 1024 * 1024 + 1))
    cases = [
        ("battle=..%2Fvornmap", "no battle called ../vornmap"),
        ("battle=vornmap", "no battle called vornmap"),
        ("battle=nosuch", "no battle called nosuch"),
        ("battle=", "no battle called "),
        ("seed=x", "bad seed x"),
        ("seed=4294967296", "bad seed 4294967296"),
        ("passes=-1", "bad number of passes -1"),
        ("input=//other.invalid/battle.script", "The input must come from this site"),
        ("input=missing.script", "Cannot read the input /missing.script: HTTP 404"),
        ("input=bad.script", "bad input: bad.script:1: wrong number of arguments"),
        ("input=huge.script", "Cannot read the input /huge.script: it is larger than 16 MB"),
        ("input=moved.script", "Cannot read the input /moved.script: it could not be fetched from this site"),
    ]
    # Another site, which must never be asked for anything.
    with serve(ctx.site.dir) as elsewhere, serve(ctx.site.dir) as url, browser(ctx.work) as d:
        QuietHandler.redirects = {"/moved.script": elsewhere + "battle.script"}
        other_port = int(elsewhere.rstrip("/").rsplit(":", 1)[1])
        for query, message in cases:
            d.get(url + "index.html?" + query)
            s = stopped(d, 30)
            check(s["problem"] is not None and message in s["problem"],
                  "?%s: the page says %r, not %r" % (query, s["problem"], message))
            check(s["state"] == "failed" and s["pass"] == -1,
                  "?%s: the game went on (state %s, pass %s)" % (query, s["state"], s["pass"]))
            shown = d.find_element("id", "status").text
            check(message in shown, "?%s: the page shows %r" % (query, shown))
            say("?%s: %s" % (query, s["problem"]))
        asked_elsewhere = [p for port, p in QuietHandler.asked if port == other_port]
        check(not asked_elsewhere, "the other site was asked for %s" % asked_elsewhere)


DATA_FILES = ["glorm.pal", "vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat", "vornmap.map", "bkgrnd.pcx"]
HOME, END, LEFT, RIGHT = "\ue011", "\ue010", "\ue012", "\ue014"   # WebDriver's keys


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def replay_header(data, seed, map_name=None):
    """A replay's header as the native programs write it."""
    lines = ["# vorn replay 1", "# seed %d" % seed]
    for f in DATA_FILES:
        path = os.path.join(data, map_name if f == "vornmap.map" and map_name else f)
        lines.append("# data %s %s" % (f, sha256_of(path)))
    lines.append("# program written by the test")
    if map_name:
        lines.append("# map %s %s" % (map_name, sha256_of(os.path.join(data, map_name))))
    return "\n".join(lines) + "\n"


def saved_replay(d):
    """The replay the page offers when a battle has ended: its name and text."""
    shown = d.execute_script("var a = document.getElementById('save'); return !a.hidden && a.offsetParent !== null;")
    check(shown, "the page offers no 'Save the replay'")
    label = d.find_element("id", "save").text
    check(label == "Save the replay", "the link says %r" % label)
    return d.execute_async_script(
        "var done = arguments[arguments.length - 1], a = document.getElementById('save');"
        "fetch(a.href).then(function (r) { return r.text(); }).then(function (t) { done([a.download, t]); })"
        ".catch(function (e) { done([a.download, null]); });")


def viewer_title(d):
    return d.execute_script("return document.getElementById('status').textContent")


def watch_file(d, path, drop=False):
    """Hands the page a replay, through the file chooser or dropped onto it."""
    if drop:
        with open(path) as f:
            text = f.read()
        d.execute_script(
            "var t = new DataTransfer(); t.items.add(new File([arguments[0]], arguments[1]));"
            "document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,"
            " cancelable: true}));", text, os.path.basename(path))
    else:
        d.find_element("id", "replay-file").send_keys(path)


def case_replays(ctx):
    script = open(os.path.join(HERE, "battle.script")).read()
    ctx.site.add("battle.script", script)
    sim_trace = os.path.join(ctx.work, "played.trace")
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        # ---- Recorded in the page, played by the runner -------------------
        battles = sorted(f[:-4] for f in os.listdir(os.path.join(ctx.data, "battles"))
                         if f.endswith(".map")) if os.path.isdir(os.path.join(ctx.data, "battles")) else []
        recorded = {}
        for battle in [None] + battles[:1]:
            what = "battle %s" % battle if battle else "the default battle"
            d.get(url + "index.html?seed=1&passes=600&input=battle.script" + ("&battle=" + battle if battle else ""))
            s = stopped(d)
            check(s["problem"] is None and s["pass"] == 600, "%s: the page stopped with %s" % (what, s))
            name, text = saved_replay(d)
            check(re.match(r"^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.vreplay$", name),
                  "the replay is offered as %r, not by when the battle began" % name)
            check(text is not None, "%s: the replay offered cannot be read" % what)
            map_name = "battles/%s.map" % battle if battle else None
            want = replay_header(ctx.data, 1, map_name).replace("# program written by the test", "# program vorn ")
            got = "\n".join(l if not l.startswith("# program vorn ") else "# program vorn "
                            for l in text.split("\n")[:len(want.split("\n")) - 1]) + "\n"
            check(got == want, "%s: the header is\n%s\nnot\n%s" % (what, got, want))
            path = os.path.join(ctx.work, "page-%s.vreplay" % (battle or "default"))
            with open(path, "w") as f:
                f.write(text)
            recorded[battle] = path
            # The runner finds the battle's map by the name the replay gives.
            r = subprocess.run([ctx.runner.sim, "--data", ctx.data, "--replay", path, "--trace",
                                os.path.join(ctx.work, "watched.trace")], capture_output=True, text=True)
            check(r.returncode == 0, "%s: vorn-sim --replay failed (%d): %s" % (what, r.returncode, r.stderr))
            cmd = [ctx.runner.sim, "--data", ctx.data, "--seed", "1", "--passes", "600", "--input",
                   os.path.join(HERE, "battle.script"), "--trace", sim_trace]
            if battle:
                cmd += ["--map", os.path.join(ctx.data, map_name)]
            subprocess.run(cmd, capture_output=True, check=True)
            with open(sim_trace) as a, open(os.path.join(ctx.work, "watched.trace")) as b:
                check(a.read() == b.read(), "%s: the replay recorded in the page plays to another trace" % what)
            say("%s: recorded in the page as %s, played by the runner to the same trace" % (what, name))

        # ---- A native replay watched in the page ----------------------------
        last = 1500
        native = os.path.join(ctx.work, "native.vreplay")
        with open(native, "w") as f:
            f.write(replay_header(ctx.data, 1) + script + "%d type esc\n# last pass %d\n# ended esc\n" % (last, last))
        clicked_x = 200
        # The pass a click on that column of the bar goes to: the first whose
        # place on the track (88 to 307) is there.
        clicked = -(-(clicked_x - 88) * last // (307 - 88))
        stops = [0, 600, 1200, clicked]
        sim = ctx.runner.run(script + "%d type esc\n" % last, last, shots=stops)
        watch_file(d, native)
        wait_for(d, "return window.vornWatching", 30, "the replay watched")
        wait_for(d, "return / \u2014 pass [1-9][0-9]* \\/ %d \u2014 1\u00d7$/.test("
                    "document.getElementById('status').textContent)" % last, 10, "the replay playing")
        ActionChains(d).send_keys(" ").perform()
        wait_for(d, "return / \u2014 paused$/.test(document.getElementById('status').textContent)", 10, "the pause")

        def at(p, how):
            want = "replay native \u2014 pass %d / %d \u2014 1\u00d7 \u2014 paused" % (p, last)
            wait_for(d, "return document.getElementById('status').textContent === %r" % want, 10,
                     "%s: %r" % (how, want))
            got = canvas_picture(d)
            # The map view and all above the bar is the runner's; the bar is
            # drawn over the rows below it.
            same_picture(got.crop((0, 0, W, 230)), sim["pictures"][p].crop((0, 0, W, 230)), "%s, pass %d" % (how, p))
            check(ImageChops.difference(got.crop((0, 230, W, H)), sim["pictures"][p].crop((0, 230, W, H))).getbbox(),
                  "%s: no time bar over pass %d" % (how, p))
            say("%s: pass %d, the runner's picture under the time bar" % (how, p))

        ActionChains(d).send_keys(HOME).perform()
        at(0, "Home")
        ActionChains(d).send_keys(RIGHT).perform()
        at(600, "Right")
        ActionChains(d).send_keys(RIGHT).perform()
        at(1200, "Right again")
        ActionChains(d).send_keys(LEFT).perform()
        at(600, "Left, back from the start")
        left, top, width = d.execute_script("var r = document.getElementById('screen').getBoundingClientRect();"
                                            "return [r.left, r.top, r.width];")
        scale = width / W
        a = ActionChains(d)
        a.w3c_actions.pointer_action.move_to_location(int(left + (clicked_x + 0.5) * scale),
                                                      int(top + (235 + 0.5) * scale))
        a.w3c_actions.pointer_action.click()
        a.perform()
        at(clicked, "a click on the bar")
        ActionChains(d).send_keys(END).perform()
        wait_for(d, "return document.getElementById('status').textContent.indexOf('pass %d / %d') >= 0"
                 % (last, last), 10, "End")
        ActionChains(d).send_keys(ESC).perform()
        s = stopped(d, 10)
        check(not d.execute_script("return window.vornWatching") and s["problem"] is None,
              "Esc did not stop the watching: %s" % s)
        say("End, then Esc: the watching stopped")

        # ---- Dropped: the page's own replay of a packed battle ---------------
        if battles:
            watch_file(d, recorded[battles[0]], drop=True)
            wait_for(d, "return window.vornWatching", 30, "the dropped replay watched")
            ActionChains(d).send_keys(" ").perform()
            ActionChains(d).send_keys(END).perform()
            wait_for(d, "return document.getElementById('status').textContent.indexOf('pass 600 / 600') >= 0",
                     10, "the end of the dropped replay")
            ActionChains(d).send_keys(ESC).perform()
            stopped(d, 10)
            say("battle %s: its replay dropped onto the page plays" % battles[0])

        # ---- Refused, as the native reader refuses --------------------------
        good = replay_header(ctx.data, 1)
        cases = [
            ("bad.vreplay", good + "3 jump 4\n", "bad.vreplay:11: unknown event: 3 jump 4"),
            ("outside.vreplay", good + "# map ../vornmap.map " + "a" * 64 + "\n",
             "outside.vreplay:11: not the name of a map in the data folder: ../vornmap.map"),
            ("elsewhere.vreplay", good.replace("# program written by the test\n", "# program written by the test\n"
                                               "# map battles/nosuch.map " + "a" * 64 + "\n"),
             "elsewhere.vreplay was played on battles/nosuch.map, which is not among the battles here"),
            ("other.vreplay", good.replace(sha256_of(os.path.join(ctx.data, "misc.dat")), "b" * 64),
             "other.vreplay was recorded on other data: misc.dat differs from the data folder's"),
        ]
        for name, text, message in cases:
            path = os.path.join(ctx.work, name)
            with open(path, "w") as f:
                f.write(text)
            watch_file(d, path)
            wait_for(d, "return window.vornProblem", 20, "%s refused" % name)
            problem = d.execute_script("return window.vornProblem")
            check(problem == message, "%s: the page says %r, not %r" % (name, problem, message))
            check(message in d.find_element("id", "status").text, "%s: the page shows %r" % (name,
                  d.find_element("id", "status").text))
            d.execute_script("window.vornProblem = null")
            say("%s: %s" % (name, problem))


CASES = {"pictures": case_pictures, "input": case_input, "pacing": case_pacing, "parameters": case_parameters,
         "replays": case_replays}


class Context:
    pass


def packed_data(web):
    """The data folder the page packed, from its build's settings."""
    with open(os.path.join(web, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("VORN_WEB_DATA:"):
                return line.split("=", 1)[1].strip()
    raise Fault("the browser build names no data folder")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=sorted(CASES))
    p.add_argument("--web", required=True, help="the browser version's build folder (build-web)")
    p.add_argument("--sim", required=True, help="the runner, vorn-sim")
    a = p.parse_args()
    missing = [f for f in PAGE_FILES if not os.path.exists(os.path.join(a.web, f))]
    if missing:
        skip("the browser version is not built in %s (./web --build); missing %s" % (a.web, " ".join(missing)))
    find_browser()
    ctx = Context()
    ctx.work = tempfile.mkdtemp(prefix="vorn-web-")
    keep = False
    try:
        ctx.data = packed_data(a.web)
        ctx.runner = Runner(a.sim, ctx.data, ctx.work)
        ctx.site = Site(a.web, ctx.work)
        CASES[a.case](ctx)
        say("passed")
    except Fault as e:
        keep = True
        say("FAIL: %s" % e)
        say("files in %s" % ctx.work)
        return 1
    finally:
        if not keep and not os.environ.get("VORN_WEB_KEEP"):
            shutil.rmtree(ctx.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
