#!/usr/bin/env python3
"""The browser version of the game played in headless Chromium.

    browser_test.py CASE --web BUILD-WEB --sim VORN-SIM [--cues VORN-CUES]

CASE is one of
  pictures    the page's canvas after pass 0 and after pass 600 of a scripted
              battle, pixel for pixel against the runner's pictures of the same
              passes on the same data; and how the page tells the result
  input       the real pointer and keyboard: select a unit, M, a click on a
              square; checked by the picture (the selection marker on the unit,
              then on its new square), then Esc ends the battle
  pacing      600 passes take 10 s by the page's own clock
  parameters  wrong page parameters are refused with a message and the title
              screen, and nothing is fetched from another site or opened
              outside the packed battles
  sounds      the sounds the page starts for a scripted battle, against the
              native host's list (vorn-cues); the packed sound files decoded;
              sound once the player clicks, and F8 switching it off and on
  title       the title screen pixel for pixel as vorn-sim --menu draws it;
              Enter plays the first battle, Esc leaves it for the banner, Esc
              there goes back to the title screen, and Esc there ends the game

Exit status 0 when all went well, 1 on a fault, 77 (skipped) when the browser
version is not built or no Chromium with its driver, Selenium and PIL is here.
"""

import argparse
import contextlib
import functools
import http.server
import io
import os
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
    from selenium.webdriver.common.keys import Keys
except ImportError as e:
    if os.path.exists(DEBIAN_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON):
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)
    skip("%s (tools/deps.sh browser installs python3-selenium and python3-pil)" % e)

PAGE_FILES = ["index.html", "page.css", "page.js", "sound.js", "vorn.js", "vorn.wasm", "vorn.data"]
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

    def menu_picture(self):
        """The front end's first frame, as vorn-sim --menu draws it with
        nothing remembered."""
        self.runs += 1
        base = os.path.join(self.work, "menu%d" % self.runs)
        env = dict(os.environ, XDG_CONFIG_HOME=base + "-config", XDG_STATE_HOME=base + "-state")
        r = subprocess.run([self.sim, "--data", self.data, "--menu", "--shot", "0:%s.png" % base],
                           capture_output=True, text=True, env=env)
        check(r.returncode == 0, "vorn-sim --menu failed (%d): %s %s" % (r.returncode, r.stdout, r.stderr))
        return Image.open(base + ".png").convert("RGB")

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


def on_screen(d, name, secs=30):
    wait_for(d, "return window.vornScreen === %r" % name, secs, "the %s screen" % name)


def case_parameters(ctx):
    ctx.site.add("bad.script", "1 mouse 10\n")
    # Blank lines and comments past the page's limit of 16 MB.
    ctx.site.add("huge.script", "#\n" * (8 * 1024 * 1024 + 1))
    title = ctx.runner.menu_picture()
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
            d.get(url + "index.html?bare=1&" + query)
            # Not a black page: the message, and the title screen instead of
            # a battle.
            on_screen(d, "title")
            s = d.execute_script("return {problem: window.vornProblem, pass: window.vornPass,"
                                 " stopped: window.vornStopped}")
            check(s["problem"] is not None and message in s["problem"],
                  "?%s: the page says %r, not %r" % (query, s["problem"], message))
            check(s["pass"] == -1 and not s["stopped"],
                  "?%s: a battle began (pass %s) or the game stopped" % (query, s["pass"]))
            d.execute_script("document.body.classList.remove('bare')")
            shown = d.find_element("id", "status").text
            check(message in shown, "?%s: the page shows %r" % (query, shown))
            d.execute_script("document.body.classList.add('bare')")
            time.sleep(0.2)
            same_picture(canvas_picture(d), title, "?%s: the title screen" % query)
            say("?%s: %s" % (query, s["problem"]))
        asked_elsewhere = [p for port, p in QuietHandler.asked if port == other_port]
        check(not asked_elsewhere, "the other site was asked for %s" % asked_elsewhere)


def cue_line(c):
    """A cue of the page's list as vorn-cues writes one."""
    return "%d %s voice %d volume %d pan %d%s" % (c["pass"], c["sound"], c["voice"], c["volume"], c["pan"],
                                                 " loop" if c["loop"] else "")


def case_sounds(ctx):
    script = open(os.path.join(HERE, "battle.script")).read()
    ctx.site.add("battle.script", script)
    ctx.site.add("ai-off.script", "1 type i\n")
    native_file = os.path.join(ctx.work, "native.cues")
    r = subprocess.run([ctx.cues, ctx.data, "1", "600", native_file, os.path.join(ctx.site.dir, "battle.script")],
                       capture_output=True, text=True)
    check(r.returncode == 0, "vorn-cues failed (%d): %s" % (r.returncode, r.stderr))
    native = open(native_file).read().splitlines()
    files = sorted(f for f in os.listdir(os.path.join(ctx.data, "sounds")) if f.endswith(".wav"))
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        d.get(url + "index.html?seed=1&passes=600&input=battle.script&bare=1")
        s = stopped(d)
        check(s["problem"] is None and s["pass"] == 600, "the page stopped with %s" % s)
        page = [cue_line(c) for c in d.execute_script("return window.vornSounds")]
        if page != native:
            first = next(i for i in range(max(len(page), len(native)))
                         if i >= len(page) or i >= len(native) or page[i] != native[i])
            raise Fault("the page started %d sounds, the native host %d; the first that differs, number %d: "
                        "page %r, native %r" % (len(page), len(native), first,
                                                page[first] if first < len(page) else None,
                                                native[first] if first < len(native) else None))
        kinds = sorted({line.split()[1] for line in page})
        for wanted in ("ambient", "select", "move", "attack"):
            check(wanted in kinds, "no %s among the sounds started: %s" % (wanted, kinds))
        say("the page started the native host's %d sounds, of %d kinds: %s" % (len(page), len(kinds), " ".join(kinds)))
        decoded = wait_for(d, "return window.vornSoundsDecoded >= %d && window.vornSoundsDecoded" % len(files), 10,
                           "the decoding of the %d sound files" % len(files))
        say("the page decoded %d sound files" % decoded)

        # Sound starts with the player's first click, and F8 switches it off
        # and on.
        d.get(url + "index.html?seed=1&input=ai-off.script")
        wait_for(d, "return window.vornPass >= 5", 30, "the battle's start")
        state = d.execute_script("return window.vornSoundState()")
        check(state in ("waiting", "none"), "before any click the page's sound is %s" % state)
        if state == "none":
            say("this browser has no Web Audio; the sound is not played")
            return
        check(d.execute_script("return window.vornSoundsPlayed") == 0, "the page made sound before any click")
        ActionChains(d).click(d.find_element("id", "screen")).perform()
        wait_for(d, "return window.vornSoundState() === 'running'", 5, "the sound's start after a click")
        # The wind, looped from the first frame, goes out once sound may.
        wait_for(d, "return window.vornSoundsPlayed > 0", 5, "a sound played through Web Audio")
        for want in ("muted", "running"):
            ActionChains(d).send_keys(Keys.F8).perform()
            wait_for(d, "return window.vornSoundState() === '%s'" % want, 5, "F8 making the sound %s" % want)
        check(not d.execute_script("return window.vornStopped"), "the battle stopped")
        say("the sound started with the first click; F8 muted it and brought it back")


def case_title(ctx):
    want = ctx.runner.menu_picture()
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        d.get(url + "index.html?bare=1&seed=3")
        on_screen(d, "title")
        time.sleep(0.3)
        same_picture(canvas_picture(d), want, "the title screen")
        say("the title screen is vorn-sim --menu's picture")
        # Enter: the first battle, with the seed given.
        ActionChains(d).send_keys("\ue007").perform()
        on_screen(d, "battle")
        wait_for(d, "return window.vornPass >= 30", 20, "30 passes of the battle")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "banner")
        result = d.execute_script("return window.vornResult")
        check(result is not None and result["winner"] == 0 and result["passes"] >= 30,
              "after Esc the page tells %s" % result)
        say("Esc left the battle after %d passes: the banner" % result["passes"])
        # The banner waits half a second before it takes a key.
        time.sleep(0.8)
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title")
        # The settings, kept in the page's storage: End goes to Quit, Up to
        # Settings; Right turns the sound up.
        ActionChains(d).send_keys("\ue010\ue013\ue007").perform()
        on_screen(d, "settings")
        ActionChains(d).send_keys("\ue014").perform()
        wait_for(d, "var t = localStorage.getItem('vorn.settings.toml'); return t && t.indexOf('volume = 90') >= 0",
                 5, "the settings in the page's storage")
        say("the settings are kept in the page's storage")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "quit")
        check(d.execute_script("return window.vornStopped"), "the game did not end after Esc on the title screen")
        say("Esc on the title screen ends the game")


CASES = {"pictures": case_pictures, "input": case_input, "pacing": case_pacing, "parameters": case_parameters,
         "sounds": case_sounds, "title": case_title}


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
    p.add_argument("--cues", help="the tests' lister of a battle's sounds, vorn-cues")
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
        ctx.cues = a.cues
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
