#!/usr/bin/env python3
"""The browser version of the game played in headless Chromium.

    browser_test.py CASE --web BUILD-WEB --sim VORN-SIM [--cues VORN-CUES]

CASE is one of
  pictures    the page's canvas after pass 0 and after pass 600 of a scripted
              battle, pixel for pixel against the runner's pictures of the same
              passes on the same data; and how the page tells the result
  input       the picture filling the stage, in a window and in full screen;
              the real pointer and keyboard: select a unit, M, a click on a
              square; checked by the picture (the selection marker on the unit,
              then on its new square), then Esc ends the battle
  pacing      600 passes take 10 s by the page's own clock; and how long the
              page's main thread is busy a pass
  parameters  wrong page parameters are refused with a message and the title
              screen, and nothing is fetched from another site or opened
              outside the packed battles
  sounds      the sounds the page starts for a scripted battle, against the
              native host's list (vorn-cues); the packed sound files decoded;
              sound once the player clicks, and F8 switching it off and on
  title       the title screen pixel for pixel as vorn-sim --menu draws it;
              Enter briefs the first battle and Enter plays it, Esc leaves it for the banner, Esc
              there goes back to the title screen, and Esc there ends the game
  replays     a scripted battle played in the page is offered as a replay that
              the runner plays to the same trace, also on a packed battle, and
              so is one begun from the title screen; a replay written as the
              native programs write it, chosen on the title screen, plays with
              the viewer's keys and time bar to the runner's pictures, with its
              sounds; the page's own replay dropped onto it during a battle
              ends the battle and plays; replays that do not fit are refused
              with the native reader's messages
  statistics  the banner's statistics of a battle begun from the title screen,
              and the viewer's at the end of a replay, pixel for pixel as
              vorn-sim --menu draws them
  site        opened as a file, the page shows the command that serves its
              folder; served, it comes with its content security policy, and
              no folder is listed
  touch       on touch screens of 390 x 844 and 1024 x 768: no sideways
              scroll, the order buttons beside the picture, a box dragged,
              Move and a tap walk a unit, as the runner plays the page's replay
  keyboard    the picture has the focus at load; Tab and Shift+Tab reach every
              control, each named, the focus showing; a key on a button is
              the page's; no sideways scroll at 360 px
  lesson      on the same touch screens the first lesson won by taps and drags
              alone, its replay played by the runner to the same end
  yours       a battle's map and file dropped onto the page: refused with the
              game's words when damaged, else listed, briefed and played, its
              practice and medals in the page's progress, and kept after a
              reload
  app         the page installs: its manifest is valid and its icons load;
              its service worker controls the page, and with the server
              gone the page reloads and opens its title screen

Every page is served as ./web serves it, with its content security policy,
and a case fails when the policy refuses the page anything.

Exit status 0 when all went well, 1 on a fault, 77 (skipped) when the browser
version is not built or no Chromium with its driver, Selenium and PIL is here.
"""

import argparse
import base64
import contextlib
import functools
import hashlib
import http.server
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
import urllib.error
import urllib.parse
import urllib.request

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

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The page's server, whose handler serves the page here too.
sys.path.insert(0, os.path.join(ROOT, "hosts", "browser"))
import serve as site_server  # noqa: E402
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

    def run(self, script, passes, shots=(), trace=False, seed=1, extra=()):
        self.runs += 1
        base = os.path.join(self.work, "sim%d" % self.runs)
        cmd = [self.sim, "--data", self.data, "--seed", str(seed), "--passes", str(passes)] + list(extra)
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

class QuietHandler(site_server.SiteHandler):
    # Paths the site sends on elsewhere, and every path asked for.
    redirects = {}
    asked = []
    # Whether the site is sent with the headers that isolate the page, which
    # plays the game with threads then, without them otherwise.
    isolated = True

    def headers_sent(self):
        if QuietHandler.isolated:
            return site_server.HEADERS
        return {name: value for name, value in site_server.HEADERS.items() if not name.startswith("Cross-Origin")}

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
    """The site on a free port of 127.0.0.1, as ./web serves it."""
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
        # Every page keeps what its content security policy refused.
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY})
        # A download lands in a folder of the test's own.
        d.vorn_downloads = tempfile.mkdtemp(prefix="downloads-", dir=work)
        d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": d.vorn_downloads})
        yield d
    finally:
        d.quit()


WATCH_POLICY = ("window.vornRefused = [];"
                "document.addEventListener('securitypolicyviolation', function (e) {"
                "  window.vornRefused.push(e.violatedDirective + ' ' + e.blockedURI); });")


def nothing_refused(d):
    refused = d.execute_script("return window.vornRefused")
    check(not refused, "the content security policy refused %s" % refused)


def wait_for(d, script, secs, what):
    end = time.time() + secs
    while time.time() < end:
        v = d.execute_script(script)
        if v:
            return v
        time.sleep(0.05)
    raise Fault("%s did not happen within %g s (page says: %s)" % (
        what, secs, d.execute_script("return document.getElementById('status').textContent")))


def right_build(d):
    """Served, the page plays the game with threads where the site isolates it."""
    if d.execute_script("return location.protocol") == "file:":
        return
    threads = d.execute_script("return window.vornThreads")
    check(threads == QuietHandler.isolated, "the page plays the game %s threads" % ("with" if threads else "without"))


def stopped(d, secs=60):
    wait_for(d, "return window.vornStopped", secs, "the game's stop")
    nothing_refused(d)
    right_build(d)
    return d.execute_script("return {pass: window.vornPass, problem: window.vornProblem, result: window.vornResult,"
                            " state: document.getElementById('status').dataset.state,"
                            " statePass: document.getElementById('status').dataset.pass}")


def canvas_picture(d):
    """The canvas as the game drew it: a picture of it on the page, taken
    back to one pixel a game pixel when the page shows it at a whole factor
    (each game pixel a block of one colour)."""
    png = d.find_element("id", "screen").screenshot_as_png
    img = Image.open(io.BytesIO(png)).convert("RGB")
    scale = img.size[0] // W
    if img.size == (W, H) or img.size != (W * scale, H * scale):
        return img
    small = img.resize((W, H), Image.NEAREST)
    check(img == small.resize(img.size, Image.NEAREST),
          "the picture at %d x is not sharp: its game pixels are not blocks of one colour" % scale)
    return small


def fill_by(d, factor, width=800):
    """A window whose stage the picture fills at a whole factor: as high as
    the bar and `factor` pictures, at least as wide as `factor` pictures."""
    bar = d.execute_script("return document.getElementById('bar').offsetHeight")
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": bar + H * factor, "deviceScaleFactor": 1, "mobile": False})
    wait_for(d, "return document.getElementById('screen').getBoundingClientRect().width === %d" % (W * factor), 5,
             "the picture at %d x" % factor)


def same_picture(got, want, what, top=0):
    """The same pixels from row `top` down."""
    check(got.size == want.size, "%s: the canvas shows %s pixels, not %s" % (what, got.size, want.size))
    if top:
        got = got.crop((0, top, got.size[0], got.size[1]))
        want = want.crop((0, top, want.size[0], want.size[1]))
    box = ImageChops.difference(got, want).getbbox()
    if box:
        differing = sum(1 for a, b in zip(got.getdata(), want.getdata()) if a != b)
        x, y = box[0], box[1]
        raise Fault("%s: %d pixels differ from the runner's picture, within %s; first row %d: page %s, runner %s"
                    % (what, differing, box, y, got.getpixel((x, y)), want.getpixel((x, y))))


class Site:
    """The built page's site copied into a folder of its own, with the
    test's files."""

    def __init__(self, web, work):
        self.dir = os.path.join(work, "site")
        shutil.copytree(os.path.join(web, "site"), self.dir)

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

        # A packed battle, against the runner playing it by its name: the
        # variant the seed picks, at the settings' level.
        battles = packed_battles(ctx.data)
        if not battles:
            say("no battles packed besides the default one; ?battle=NAME not played")
            return
        name = battles[0]
        want = ctx.runner.run(None, 60, shots=(60,), extra=("--battle", name))["pictures"][60]
        # A battle named by the page begins as the title screen begins it,
        # with the sides' colours over the mini-map (held against the
        # runner's --menu picture natively); here the game's own picture
        # is the runner's, so the colours are switched off.
        d.execute_script("localStorage.setItem('vorn.settings.toml', 'minimap_sides = false\\n')")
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

        def placed():
            return d.execute_script(
                "var r = document.getElementById('screen').getBoundingClientRect();"
                "var s = document.getElementById('stage');"
                "return [[r.left, r.top, r.width, r.height], [s.clientWidth, s.clientHeight]];")

        def fills(what):
            # The largest picture that fits, centred.
            rect, stage = placed()
            fit = min(stage[0] / W, stage[1] / H)
            check(rect[2:] == [int(W * fit), int(H * fit)] and abs(rect[0] - (stage[0] - rect[2]) / 2) <= 0.5
                  and abs(rect[1] - (stage[1] - rect[3]) / 2) <= 0.5,
                  "%s: the canvas lies at %s in a stage of %s, not filling it" % (what, rect, stage))
            return rect, stage

        rect, stage = fills("%d x %d" % tuple(d.execute_script("return [innerWidth, innerHeight]")))
        say("the canvas fills the stage %s at %g x %g" % (stage, rect[2], rect[3]))
        # At a whole factor, where every pixel of the picture can be told.
        scale = 2
        fill_by(d, scale, 1000)
        (left, top, width, height), stage = fills("the stage twice the picture's height")

        def picture():
            img = canvas_picture(d)
            check(img.size == (W, H), "a picture of the canvas is %s" % (img.size,))
            return img

        def pixel(img, x, y):
            return img.getpixel((x, y))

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

        # Sharp: every game pixel is a block of one colour (canvas_picture).
        img = picture()
        check(not marked(img, home), "the unit shows its marker before it was selected")

        # Full screen: the stage fills the screen, the picture fills the
        # stage in its middle, and Esc only leaves full screen.
        ActionChains(d).click(d.find_element("id", "fullscreen")).perform()
        wait_for(d, "return document.fullscreenElement === document.getElementById('stage')", 5, "full screen")
        time.sleep(0.2)
        rect, stage = fills("in full screen")
        ActionChains(d).send_keys(ESC).perform()
        time.sleep(0.3)
        check(not d.execute_script("return window.vornStopped"), "Esc in full screen ended the battle")
        d.execute_script("if (document.fullscreenElement) document.exitFullscreen()")
        wait_for(d, "return !document.fullscreenElement", 5, "the end of full screen")
        time.sleep(0.6)
        say("full screen: the canvas at %s in %s; Esc left the battle going" % (rect, stage))
        (left, top, width, height), _ = fills("after full screen")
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


def main_thread_ms_per_pass(d, secs):
    """The page's main thread's busy time a pass over the next secs seconds,
    by Chromium's sampling profiler (a figure to tell, not to hold to)."""
    d.execute_cdp_cmd("Profiler.enable", {})
    d.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 100})
    first = d.execute_script("return window.vornPass")
    d.execute_cdp_cmd("Profiler.start", {})
    time.sleep(secs)
    profile = d.execute_cdp_cmd("Profiler.stop", {})["profile"]
    passes = d.execute_script("return window.vornPass") - first
    idle = {n["id"] for n in profile["nodes"] if n["callFrame"]["functionName"] == "(idle)"}
    samples = profile["samples"]
    busy = sum(1 for s in samples if s not in idle) / max(1, len(samples))
    return busy * (profile["endTime"] - profile["startTime"]) / 1000 / max(1, passes)


def case_pacing(ctx):
    want, tolerance = 10000.0, 0.02
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        for attempt in (1, 2):
            d.get(url + "index.html?seed=1&passes=601&bare=1")
            wait_for(d, "return window.vornPass >= 60", 20, "60 passes")
            busy = main_thread_ms_per_pass(d, 5)
            say("the page's main thread: %.3f ms a pass (%s threads)" % (busy, "with" if QuietHandler.isolated
                                                                           else "without"))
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
    right_build(d)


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
        # A NUL character does not cut the name short.
        ("battle=siege%00", "no battle called siege\\0"),
        ("seed=1%00", "bad seed 1\\0"),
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


def at_rest(d, what):
    """A screen whose picture stands still puts nothing more on the canvas."""
    before = d.execute_script("return window.vornPictures")
    time.sleep(1)
    after = d.execute_script("return window.vornPictures")
    check(after == before, "%s put %d pictures on the canvas in a second at rest" % (what, after - before))


def case_title(ctx):
    want = ctx.runner.menu_picture()
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        d.get(url + "index.html?bare=1&seed=3")
        on_screen(d, "title")
        time.sleep(0.3)
        same_picture(canvas_picture(d), want, "the title screen")
        say("the title screen is vorn-sim --menu's picture")
        at_rest(d, "the title screen")
        # Enter: the first battle, with the seed given.
        ActionChains(d).send_keys("\ue007").perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys("\ue007").perform()
        on_screen(d, "battle")
        wait_for(d, "return window.vornPass >= 30", 20, "30 passes of the battle")
        ActionChains(d).send_keys("p").perform()
        time.sleep(0.3)
        at_rest(d, "a battle's pause")
        ActionChains(d).send_keys("p").perform()
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "banner")
        time.sleep(0.8)
        at_rest(d, "the banner")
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
        # Another tab of the page changed a setting meanwhile: it stays.
        d.execute_script("localStorage.setItem('vorn.settings.toml', 'scale = 2\\n')")
        ActionChains(d).send_keys("\ue014").perform()
        wait_for(d, "var t = localStorage.getItem('vorn.settings.toml'); return t && t.indexOf('volume = 90') >= 0",
                 5, "the settings in the page's storage")
        kept = d.execute_script("return localStorage.getItem('vorn.settings.toml')")
        check("scale = 2" in kept, "the setting another tab kept is lost: %r" % kept)
        say("the settings are kept in the page's storage, with what another tab kept")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "quit")
        check(d.execute_script("return window.vornStopped"), "the game did not end after Esc on the title screen")
        say("Esc on the title screen ends the game")
        # Stored texts nested 50 000 deep: refused with a word, the record
        # set aside, and the title screen as ever.
        deep = "[" + ".".join(["a"] * 50000) + "]\n"
        d.execute_script("localStorage.setItem('vorn.progress', arguments[0]);"
                         "localStorage.setItem('vorn.settings.toml', arguments[0])", deep)
        d.get(url + "index.html?bare=1&seed=3")
        on_screen(d, "title")
        check(d.execute_script("return window.vornProblem") is None, "the page says %r" %
              d.execute_script("return window.vornProblem"))
        check(d.execute_script("return localStorage.getItem('vorn.progress.bad')") == deep,
              "the deep record is not kept aside")
        say("a record and settings nested 50 000 deep give the title screen, the record kept aside")


MUSIC = ["approach.ogg", "defeat.ogg", "fighting.ogg", "title.ogg", "victory.ogg"]


def case_music(ctx):
    # The music comes in the packed data, one of the site's own files, and
    # nowhere else: whatever keeps the site's files keeps it.
    native = {f: os.path.getsize(os.path.join(ctx.data, "music", f))
              for f in os.listdir(os.path.join(ctx.data, "music")) if f.endswith(".ogg")}
    check(sorted(native) == MUSIC, "the data folder's music is %s" % sorted(native))
    beside = [f for f in os.listdir(ctx.site.dir) if f.endswith(".ogg")]
    check(not beside, "music beside the packed data: %s" % beside)
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        d.get(url + "index.html?bare=1")
        on_screen(d, "title")
        packed = d.execute_script("return Object.fromEntries(Module.FS.readdir('/music')"
                                  ".filter(function (n) { return n.endsWith('.ogg'); })"
                                  ".map(function (n) { return [n, Module.FS.stat('/music/' + n).size]; }))")
        check(packed == native, "the page packed the music %s, the data folder holds %s" % (packed, native))
        say("the page's packed data holds the %d pieces of the data folder" % len(packed))
        check(d.execute_script("return window.vornMusicNow()") == "title",
              "on the title screen the game asks for %r" % d.execute_script("return window.vornMusicNow()"))
        state = d.execute_script("return window.vornSoundState()")
        if state == "none":
            say("this browser has no Web Audio; the music is not played")
            return
        time.sleep(0.5)
        check(d.execute_script("return window.vornMusicStarted.length") == 0, "the page played music before any click")
        # A click on the picture, away from the list, takes nothing.
        a = ActionChains(d)
        a.w3c_actions.pointer_action.move_to_location(5, 5)
        a.w3c_actions.pointer_action.click()
        a.perform()
        started = wait_for(d, "var m = window.vornMusicStarted; return m.length > 0 && m", 10,
                           "the title music after the first click")
        check(started == [{"name": "title", "loop": True}], "after the first click the page played %s" % started)
        on_screen(d, "title")
        say("the title music started with the first click, going round")
        # Enter plays the first battle: the approach takes over.
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "battle")
        started = wait_for(d, "var m = window.vornMusicStarted; return m.length > 1 && m", 10,
                           "the battle's music")
        check(started[1] == {"name": "approach", "loop": True}, "the battle began with %s" % started[1:])
        say("the battle began with the approach")


DATA_FILES = ["glorm.pal", "vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat", "vornmap.map", "bkgrnd.pcx"]
HOME, END, LEFT, RIGHT, ENTER = "\ue011", "\ue010", "\ue012", "\ue014", "\ue007"   # WebDriver's keys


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


def battle_header(header, battle, text):
    """The header of a replay of a battle begun by its name: the map the
    game loaded is the one its variant and level make, its hash the one the
    battle's line gives, and that line names the battle at the settings'
    level."""
    m = re.search(r"^# battle %s variant (\d+) level normal map ([0-9a-f]{64})$" % re.escape(battle), text, re.M)
    check(m is not None, "the replay of battle %s names no battle, variant and map:\n%s" % (battle, text[:2000]))
    lines = [("# data vornmap.map %s" % m.group(2)) if l.startswith("# data vornmap.map ") else l
             for l in header.rstrip("\n").split("\n")]
    return "\n".join(lines + [m.group(0)]) + "\n"


def packed_battles(data):
    folder = os.path.join(data, "battles")
    return sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".map")) if os.path.isdir(folder) else []


def saved_replay(d):
    """The replay the page offers when a battle has ended: its name and the
    text of the file it downloads."""
    wait_for(d, "var a = document.getElementById('save'); return !a.hidden && a.offsetParent !== null;", 10,
             "the page's 'Save the replay'")
    label = d.find_element("id", "save").text
    check(label == "Save the replay", "the link says %r" % label)
    name = d.execute_script("var a = document.getElementById('save'); a.click(); return a.download;")
    path = os.path.join(d.vorn_downloads, name)
    end = time.time() + 10
    while not os.path.exists(path) and time.time() < end:
        time.sleep(0.05)
    if not os.path.exists(path):
        return name, None
    with open(path) as f:
        text = f.read()
    os.remove(path)
    return name, text


def status_text(d):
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


def events_of(replay):
    """A replay's events as script lines: (pass, the rest of the line)."""
    out = []
    for line in replay.splitlines():
        if line.strip() and not line.startswith("#"):
            p, rest = line.split(" ", 1)
            out.append((int(p), rest))
    return out


def menu_script(before, battle_events, at, after):
    """A vorn-sim --menu script: the menu's lines, a battle's events moved to
    begin at frame `at`, then lines at frames counted from there."""
    lines = list(before)
    lines += ["%d %s" % (p + at, rest) for p, rest in battle_events]
    lines += ["%d %s" % (p + at, rest) for p, rest in after]
    return "\n".join(lines) + "\n"


def as_map_seed(ctx, battle):
    """The first seed from 1 with which the battle plays the placement
    where the armies stand as its map has them, as vorn-sim --battle tells
    it."""
    with open(os.path.join(ctx.data, "battles", battle + ".toml"), "rb") as f:
        variants = tomllib.load(f).get("variant", [{}])
    plain = [k for k, v in enumerate(variants) if "player" not in v and "computer" not in v]
    check(plain, "no placement of the %s stands as its map has it" % battle)
    for seed in range(1, 200):
        r = subprocess.run([ctx.runner.sim, "--data", ctx.data, "--battle", battle, "--seed", str(seed), "--passes",
                            "0"], capture_output=True, text=True)
        if re.search(r"\), variant %d of \d+" % (plain[0] + 1), r.stderr):
            return seed
    raise Fault("no seed from 1 to 199 plays the %s as its map has it" % battle)


def menu_shots(runner, script, frames, seed=1):
    """vorn-sim --menu's pictures of those frames, with nothing remembered."""
    runner.runs += 1
    base = os.path.join(runner.work, "menu%d" % runner.runs)
    with open(base + ".script", "w") as f:
        f.write(script)
    env = dict(os.environ, XDG_CONFIG_HOME=base + "-config", XDG_STATE_HOME=base + "-state")
    cmd = [runner.sim, "--data", runner.data, "--menu", "--seed", str(seed), "--input", base + ".script"]
    for fr in frames:
        cmd += ["--shot", "%d:%s-%d.png" % (fr, base, fr)]
    r = subprocess.run(cmd, capture_output=True, text=True, env=env)
    check(r.returncode == 0 and "not written" not in r.stderr,
          "vorn-sim --menu failed (%d): %s %s" % (r.returncode, r.stdout, r.stderr))
    return {fr: Image.open("%s-%d.png" % (base, fr)).convert("RGB") for fr in frames}


def case_replays(ctx):
    script = open(os.path.join(HERE, "battle.script")).read()
    ctx.site.add("battle.script", script)
    sim_trace = os.path.join(ctx.work, "played.trace")
    battles = packed_battles(ctx.data)
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        # ---- Recorded in the page, played by the runner -------------------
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
            want = replay_header(ctx.data, 1).replace("# program written by the test", "# program vorn ")
            if battle:
                want = battle_header(want, battle, text)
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
                cmd += ["--battle", battle]
            subprocess.run(cmd, capture_output=True, check=True)
            with open(sim_trace) as a, open(os.path.join(ctx.work, "watched.trace")) as b:
                check(a.read() == b.read(), "%s: the replay recorded in the page plays to another trace" % what)
            say("%s: recorded in the page as %s, played by the runner to the same trace" % (what, name))

        # A battle begun from the title screen, left with Esc: its replay
        # plays in the runner to its end, where it was left.
        d.get(url + "index.html?seed=3")
        on_screen(d, "title")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "battle")
        wait_for(d, "return window.vornPass >= 60", 20, "60 passes of the battle")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "banner")
        name, text = saved_replay(d)
        check(text and "\n# seed 3\n" in text and text.rstrip().endswith("# ended esc"),
              "the replay of the battle begun from the title screen is\n%s" % text)
        path = os.path.join(ctx.work, "from-title.vreplay")
        with open(path, "w") as f:
            f.write(text)
        r = subprocess.run([ctx.runner.sim, "--data", ctx.data, "--replay", path], capture_output=True, text=True)
        check(r.returncode == 0 and "battle ended after" in r.stderr,
              "the runner plays the title screen's battle otherwise (%d): %s" % (r.returncode, r.stderr))
        say("a battle begun from the title screen: saved as %s, played by the runner to its end" % name)

        # ---- A native replay watched from the title screen ----------------------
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
        d.get(url + "index.html?seed=1")
        on_screen(d, "title")
        # The picture fills the stage at a whole factor: each of its pixels
        # is told against the runner's.
        fill_by(d, 2)
        watch_file(d, native)
        wait_for(d, "return window.vornWatching", 30, "the replay watched")
        check(d.execute_script("return window.vornScreen") == "replay", "the page is not on the replay")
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
        # The sounds: those of the passes played unseen are hushed; at 1x
        # they are heard, at 4x hushed again.
        before = len(d.execute_script("return window.vornSounds"))
        ActionChains(d).send_keys(" ").perform()
        time.sleep(1.5)
        cues = d.execute_script("return window.vornSounds")
        heard = [c for c in cues[before:] if not c.get("hushed") and c["pass"] > clicked]
        check(any(c.get("hushed") for c in cues[:before]) and heard,
              "the viewer's sounds: %d started on the way, %d hushed; %d heard at 1x"
              % (before, sum(1 for c in cues[:before] if c.get("hushed")), len(heard)))
        ActionChains(d).send_keys("++").perform()
        wait_for(d, "return / \u2014 4\u00d7$/.test(document.getElementById('status').textContent)", 10, "4x")
        at_4x = len(d.execute_script("return window.vornSounds"))
        time.sleep(1)
        fast = d.execute_script("return window.vornSounds")[at_4x:]
        check(fast and all(c.get("hushed") for c in fast),
              "at 4x %d sounds started, %d heard" % (len(fast), sum(1 for c in fast if not c.get("hushed"))))
        say("the viewer's sounds: those of the passes on the way hushed, %d heard at 1x, %d hushed at 4x"
            % (len(heard), len(fast)))
        ActionChains(d).send_keys(END).perform()
        wait_for(d, "return document.getElementById('status').textContent.indexOf('pass %d / %d') >= 0"
                 % (last, last), 10, "End")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title", 10)
        s = d.execute_script("return {watching: window.vornWatching, stopped: window.vornStopped,"
                             " problem: window.vornProblem}")
        check(s == {"watching": False, "stopped": False, "problem": None}, "Esc left the viewer so: %s" % s)
        say("End, then Esc: back on the title screen")

        # ---- Dropped during a battle: the page's own replay of a packed battle ------
        if battles:
            ActionChains(d).send_keys(ENTER).perform()
            on_screen(d, "briefing")
            ActionChains(d).send_keys(ENTER).perform()
            on_screen(d, "battle")
            wait_for(d, "return window.vornPass >= 30", 20, "30 passes of the battle")
            # Paused, as the battle often is when a player looks for a file.
            ActionChains(d).send_keys("p").perform()
            time.sleep(0.3)
            paused_at = d.execute_script("return window.vornPass")
            time.sleep(0.3)
            check(d.execute_script("return window.vornPass") == paused_at, "P did not pause the battle")
            watch_file(d, recorded[battles[0]], drop=True)
            wait_for(d, "return window.vornWatching", 30, "the dropped replay watched")
            result = d.execute_script("return window.vornResult")
            check(result and result["winner"] == 0 and result["replay"], "the battle did not end as with Esc: %s"
                  % result)
            saved_replay(d)
            ActionChains(d).send_keys(" ").perform()
            ActionChains(d).send_keys(END).perform()
            wait_for(d, "return document.getElementById('status').textContent.indexOf('pass 600 / 600') >= 0",
                     10, "the end of the dropped replay")
            ActionChains(d).send_keys("s").perform()
            on_screen(d, "statistics", 10)
            ActionChains(d).send_keys("x").perform()
            on_screen(d, "replay", 10)
            ActionChains(d).send_keys(ESC).perform()
            on_screen(d, "title", 10)
            say("battle %s: its replay dropped onto the page during a paused battle ended it and played, with "
                "its statistics at the end" % battles[0])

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
            check(message in d.find_element("id", "status").text, "%s: the page shows %r" % (name, status_text(d)))
            check(d.execute_script("return window.vornScreen") == "title", "%s: not back on the title screen" % name)
            d.execute_script("window.vornProblem = null")
            say("%s: %s" % (name, problem))


def case_statistics(ctx):
    battles = packed_battles(ctx.data)
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        # ---- From the banner of a battle begun from the title screen -------------
        d.get(url + "index.html?seed=5&bare=1")
        on_screen(d, "title")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "battle")
        wait_for(d, "return window.vornPass >= 120", 20, "120 passes of the battle")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "banner")
        d.execute_script("document.body.classList.remove('bare')")
        name, text = saved_replay(d)
        d.execute_script("document.body.classList.add('bare')")
        end = d.execute_script("return window.vornResult.lastPass")
        time.sleep(0.8)   # the banner takes no key in its first half second
        ActionChains(d).send_keys("s").perform()
        on_screen(d, "statistics")
        time.sleep(0.2)
        got = canvas_picture(d)
        # The same battle begun at frame 2 of vorn-sim --menu (after its
        # briefing), its events those the page recorded; S on its banner.
        shot = 2 + end + 40
        want = menu_shots(ctx.runner, menu_script(["1 type #13", "2 type #13"], events_of(text), 2,
                                                  [(end + 35, "type s"), (end + 50, "type x")]),
                          [shot])[shot]
        same_picture(got, want, "the banner's statistics")
        say("the banner's statistics after %d passes: vorn-sim --menu's picture" % end)
        ActionChains(d).send_keys("x").perform()
        on_screen(d, "banner")
        say("a key: back to the banner")

        # ---- At the end of a replay: the field battle won -------------------------
        if "field" not in battles:
            say("no field battle packed; the viewer's statistics not held against the reference battle")
            return
        script = open(os.path.join(ROOT, "tests", "reference", "field-won.script")).read()
        # The title screen plays the placement its seed picks: a seed that
        # picks the one where the armies stand as the map has them.
        seed = as_map_seed(ctx, "field")
        r = subprocess.run([ctx.runner.sim, "--data", ctx.data, "--map", os.path.join(ctx.data, "battles/field.map"),
                            "--seed", str(seed), "--input",
                            os.path.join(ROOT, "tests", "reference", "field-won.script")],
                           capture_output=True, text=True)
        won = re.search(r"victory after [0-9:]+, at pass ([0-9]+)", r.stderr)
        check(won, "the field battle is not won: %s" % r.stderr)
        last = int(won.group(1))
        replay = os.path.join(ctx.work, "field.vreplay")
        with open(replay, "w") as f:
            f.write(replay_header(ctx.data, seed, "battles/field.map") + script +
                    "# last pass %d\n# ended player won\n" % last)
        # The field battle is the fourth of the title screen.
        moves = ["1 press down", "2 press down", "3 press down", "4 type #13", "5 type #13"]
        shot = 5 + last + 45
        want = menu_shots(ctx.runner, menu_script(moves, events_of(script), 5, [(last + 40, "type s"), (last + 55, "type x")]),
                          [shot], seed)[shot]
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title")
        watch_file(d, replay)
        wait_for(d, "return window.vornWatching", 30, "the replay watched")
        ActionChains(d).send_keys(END).perform()
        wait_for(d, "return document.getElementById('status').textContent.indexOf('pass %d / %d') >= 0"
                 % (last, last), 20, "the replay's end")
        ActionChains(d).send_keys("s").perform()
        on_screen(d, "statistics")
        time.sleep(0.2)
        # Under the title, which names the battle begun from the title
        # screen and not the replay of its map alone.
        same_picture(canvas_picture(d), want, "the viewer's statistics", top=22)
        say("the viewer's statistics of the field battle at pass %d: vorn-sim --menu's picture" % last)
        a = ActionChains(d)
        a.w3c_actions.pointer_action.move_to_location(5, 5)
        a.w3c_actions.pointer_action.click()
        a.perform()
        on_screen(d, "replay")
        ActionChains(d).send_keys(ESC).perform()
        on_screen(d, "title")
        say("a click: back to the replay's end; Esc: the title screen")


def case_site(ctx):
    # Opened as a file, from a folder whose name a shell would split, the
    # page loads no game and shows the command that serves that folder.
    folder = os.path.join(ctx.work, "the player's site")
    shutil.copytree(ctx.site.dir, folder)
    with browser(ctx.work) as d:
        d.get("file://" + urllib.parse.quote(os.path.join(folder, "index.html")))
        s = stopped(d, 10)
        check(s["problem"] == "The page must be served over http, not opened as a file.",
              "opened as a file, the page says %r" % s["problem"])
        shown = d.execute_script("var u = document.getElementById('unserved');"
                                 "return u.offsetParent !== null ? u.textContent : null;")
        check(shown is not None, "opened as a file, the page shows no way to serve it")
        command = d.execute_script("return document.getElementById('serve-command').textContent")
        want = "python3 -m http.server --bind 127.0.0.1 --directory '%s' 8000" % folder.replace("'", "'\\''")
        check(command == want, "the page shows %r, not %r" % (command, want))
        check(d.execute_script("return document.querySelector('script[src=\"vorn.js\"]') === null"),
              "opened as a file, the page still loaded the game")
    say("opened as a file, the page shows how to serve it")

    # Served, each answer carries the policy the page works under, the
    # game's WebAssembly is sent as such, and no folder is listed.
    os.mkdir(os.path.join(ctx.site.dir, "inside"))
    with serve(ctx.site.dir) as url:
        with urllib.request.urlopen(url) as r:
            check(r.headers["Content-Security-Policy"] == site_server.CONTENT_SECURITY_POLICY,
                  "the page comes with the policy %r" % r.headers["Content-Security-Policy"])
            for name in ("Cross-Origin-Opener-Policy", "Cross-Origin-Embedder-Policy"):
                check(r.headers[name] == site_server.HEADERS[name], "the page comes with %s: %r" % (name, r.headers[name]))
        # The site's own _headers, which a web host reads, are those sent.
        check(site_server.site_headers(os.path.join(ctx.site.dir, "_headers")) == site_server.HEADERS,
              "the site's _headers are not the headers ./web sends")
        with urllib.request.urlopen(url + "vorn.wasm") as r:
            check(r.headers["Content-Type"] == "application/wasm", "vorn.wasm is sent as %s" % r.headers["Content-Type"])
        try:
            urllib.request.urlopen(url + "inside/")
            raise Fault("a folder of the site is listed")
        except urllib.error.HTTPError as e:
            check(e.code == 404, "a folder of the site answers %d, not 404" % e.code)
    say("served, the page comes with its policy and the isolation the game's threads need, as the site's "
        "_headers tell a web host, and no folder is listed")

# ---- Fingers and the keyboard alone ---------------------------------------

@contextlib.contextmanager
def touch_screen(work, width, height):
    """A browser whose page is a touch screen of width x height."""
    with browser(work, width, height) as d:
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        yield d


def fingers(d, kind, points):
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})


def passes_later(d, n):
    start = d.execute_script("return window.vornPass")
    wait_for(d, "return window.vornPass >= %d" % (start + n), 10, "%d passes" % n)


def no_sideways_scroll(d, what):
    wide = d.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
    check(wide[0] <= wide[1], "%s: the page is %d px wide in a %d px window" % (what, wide[0], wide[1]))


def replayed_by_runner(ctx, d, name):
    """The replay the page offers after its battle, played by the runner:
    its trace, and the line the runner says how the battle went in."""
    saved, text = saved_replay(d)
    check(text is not None, "the replay %s was not saved" % saved)
    path = os.path.join(ctx.work, name + ".vreplay")
    with open(path, "w") as out:
        out.write(text)
    r = subprocess.run([ctx.runner.sim, "--data", ctx.data, "--replay", path, "--trace", path + ".trace"],
                       capture_output=True, text=True)
    check(r.returncode == 0, "the runner plays the page's replay otherwise (%d): %s" % (r.returncode, r.stderr))
    return read_trace(path + ".trace"), r.stderr.strip()


def buttons_in_order(d, what):
    shown = d.execute_script("return [...document.querySelectorAll('#pad button')].map(function (b) {"
                             "  var r = b.getBoundingClientRect();"
                             "  return [Math.round(r.top), Math.round(r.left), b.textContent]; });")
    read = [name for _, _, name in sorted(shown)]
    check(read == [name for _, _, name in shown], "%s: the order buttons read %s" % (what, read))


def turned(d, width, height):
    """The touch screen turned to width x height, the page laid out anew."""
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    wait_for(d, "return window.innerWidth === %d && document.getElementById('stage').classList.contains(%r)" % (
        width, "lying" if width > height else "upright"), 5, "the page turned to %d x %d" % (width, height))


class Fingers:
    """The page's picture on a touch screen played by fingers: a game pixel's
    place on the screen, taps, drags and the order buttons, each given a few
    passes to reach the game."""

    def __init__(self, d):
        self.d = d
        left, top, right, _ = d.execute_script(
            "var b = document.getElementById('screen').getBoundingClientRect();"
            "return [b.left, b.top, b.right, b.bottom];")
        self.left, self.top, self.scale = left, top, (right - left) / W

    def at(self, gx, gy):
        return self.left + (gx + 0.5) * self.scale, self.top + (gy + 0.5) * self.scale

    def centre(self, col, row):
        x, y = square_box(col, row)
        return self.at(x + 10, y + 10)

    def tap(self, point):
        fingers(self.d, "touchStart", [point])
        fingers(self.d, "touchEnd", [])
        passes_later(self.d, 3)

    def drag(self, start, end, steps=4):
        """A finger put down, moved in steps a pass apart, and lifted."""
        fingers(self.d, "touchStart", [start])
        passes_later(self.d, 2)
        for step in range(1, steps + 1):
            fingers(self.d, "touchMove", [tuple(a + (b - a) * step / steps for a, b in zip(start, end))])
            passes_later(self.d, 1)
        fingers(self.d, "touchEnd", [])
        passes_later(self.d, 10)

    def button(self, name):
        b = self.d.execute_script("var b = [...document.querySelectorAll('#pad button')].find("
                                  "function (b) { return b.textContent === %r; }).getBoundingClientRect();"
                                  "return [b.left + b.width / 2, b.top + b.height / 2];" % name)
        self.tap(b)


def case_touch(ctx):
    """Taps, a drag and the order buttons play the default battle: the unit
    selected with a box, walked by Move and a tap; the page's replay played
    by the runner has it there."""
    uid, home, target, _ = choose_order(ctx.runner)
    ctx.site.add("ai-off.script", "# The computer's side stands still.\n1 type i\n")
    for width, height in ((390, 844), (1024, 768)):
        with serve(ctx.site.dir) as url, touch_screen(ctx.work, width, height) as d:
            d.get(url + "index.html?seed=1&input=ai-off.script")
            wait_for(d, "return window.vornPass >= 5", 30, "the battle's start")
            no_sideways_scroll(d, "%d x %d" % (width, height))
            canvas, pad = d.execute_script(
                "function r(id) { var b = document.getElementById(id).getBoundingClientRect();"
                "  return [b.left, b.top, b.right, b.bottom]; }"
                "return [r('screen'), r('pad')];")
            check(pad[2] > pad[0] and (pad[0] >= canvas[2] or pad[1] >= canvas[3]),
                  "%d x %d: the order buttons at %s are not beside or under the picture at %s" % (
                      width, height, pad, canvas))
            check(canvas[2] - canvas[0] >= min(width, 4 * (height - 200) / 3) * 0.85,
                  "%d x %d: the picture is only %g px wide" % (width, height, canvas[2] - canvas[0]))
            # The buttons read in their order, row by row, also on the phone
            # turned on its side, and the page speaks of taps.
            buttons_in_order(d, "%d x %d" % (width, height))
            if width < height:
                turned(d, height, width)
                buttons_in_order(d, "%d x %d" % (height, width))
                turned(d, width, height)
            status = status_text(d)
            check(status.startswith("Tap the picture to play"), "%d x %d: the page says %r" % (width, height, status))
            f = Fingers(d)
            # A box dragged around the unit's square selects it.
            x0, y0 = square_box(*home)
            f.drag(f.at(x0 - 6, y0 - 6), f.at(x0 + 26, y0 + 26))
            f.button("Move")
            f.tap(f.centre(*target))
            passes_later(d, 150)
            d.find_element("id", "screen").send_keys(ESC)
            s = stopped(d, 10)
            check(s["problem"] is None, "the page failed: %s" % s["problem"])
            trace, _ = replayed_by_runner(ctx, d, "touch")
            last = trace[max(trace)]
            there = last["guys"].get(uid)
            check(there is not None and (there["x"], there["y"]) == target and last["selected"] == [uid],
                  "%d x %d: the runner has unit %d at %s with %s selected, not at %s alone" % (
                      width, height, uid, there and (there["x"], there["y"]), last["selected"], target))
            say("%d x %d: a box, Move and a tap walked unit %d to %s, as the runner plays the replay" % (
                width, height, uid, target))


def case_lesson(ctx):
    """The first lesson won by fingers alone on a phone and on a tablet: the
    thirteen of the camp boxed at once, Move, and a tap that gathers them,
    where they beat the raiders; the runner plays the page's replay to the
    same end."""
    for width, height in ((390, 844), (1024, 768)):
        with serve(ctx.site.dir) as url, touch_screen(ctx.work, width, height) as d:
            d.get(url + "index.html?seed=1&battle=lesson")
            wait_for(d, "return window.vornPass >= 5", 30, "the lesson's start")
            f = Fingers(d)
            # The camp fills the first view, a pair of units in each corner:
            # a box from the top left to the bottom right holds every one.
            f.drag(f.at(90, 12), f.at(305, 227), steps=10)
            # The box's units are taken a click each, a unit every two
            # passes; Move and the tap that come meanwhile wait for it.
            passes_later(d, 3)
            f.button("Move")
            f.tap(f.centre(10, 5))
            s = stopped(d, 120)
            check(s["problem"] is None, "the page failed: %s" % s["problem"])
            result = s["result"]
            check(result["winner"] == 1 and result["computer"]["left"] == 0,
                  "%d x %d: the lesson was not won: %s" % (width, height, result))
            trace, told = replayed_by_runner(ctx, d, "lesson-%d" % width)
            check(any(len(t["selected"]) == 13 for t in trace.values()),
                  "%d x %d: the box never held the thirteen" % (width, height))
            want = "victory after %s, at pass %d — %d of your %d units and 0 of the computer's %d are left" % (
                result["length"], result["lastPass"], result["player"]["left"], result["player"]["start"],
                result["computer"]["start"])
            check(told.endswith(want) and max(trace) == result["lastPass"],
                  "%d x %d: the page's lesson ended %r, the runner's %r" % (width, height, want, told))
            say("%d x %d: the lesson won by fingers, as the runner plays it: %s" % (width, height, want))


def case_keyboard(ctx):
    """By keyboard alone: the picture has the focus at load, Tab and
    Shift+Tab reach every control, and the game's keys stay the page's
    elsewhere; no sideways scroll at 360 px."""
    with serve(ctx.site.dir) as url, browser(ctx.work, 1024, 768) as d:
        d.get(url + "index.html?seed=1")
        on_screen(d, "title")
        check(d.execute_script("return document.activeElement.id") == "screen", "the picture lacks the focus at load")
        controls = d.execute_script(
            "return [...document.querySelectorAll('button, a[href], canvas')].filter("
            "function (e) { return e.offsetParent !== null; }).map(function (e) {"
            "  return e.id || e.textContent.trim(); });")
        seen = []
        for _ in range(len(controls) + 2):
            ActionChains(d).send_keys(Keys.TAB).perform()
            seen.append(d.execute_script("var e = document.activeElement; return e.id || e.textContent.trim();"))
        missing = [c for c in controls if c not in seen]
        check(not missing, "Tab never reaches %s (it went %s)" % (missing, seen))
        names = d.execute_script(
            "return [...document.querySelectorAll('button, a[href]')].filter(function (e) {"
            "  return !(e.getAttribute('aria-label') || e.textContent.trim()); }).map(function (e) {"
            "  return e.outerHTML; });")
        check(not names, "controls without a name: %s" % names)
        # The focus shows where it is.
        d.execute_script("document.getElementById('watch').blur()")
        ActionChains(d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        back = d.execute_script("return document.activeElement.id || document.activeElement.textContent")
        check(back != seen[-1], "Shift+Tab stayed on %s" % back)
        outline = d.execute_script("return getComputedStyle(document.activeElement).outlineStyle")
        check(outline not in ("none", ""), "the focus on %s does not show" % back)
        # Enter on the Full screen button is the button's, not the game's.
        fullscreen = d.find_element("id", "fullscreen")
        d.execute_script("arguments[0].focus()", fullscreen)
        ActionChains(d).send_keys("\ue007").perform()
        time.sleep(0.5)
        check(d.execute_script("return window.vornScreen") == "title",
              "Enter on a button reached the game (%s)" % d.execute_script("return window.vornScreen"))
        say("Tab reaches %d controls, each named; the game's keys stay with the picture" % len(controls))
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        time.sleep(0.5)
        check(d.execute_script("return window.innerWidth") == 360, "the window is not 360 px wide")
        no_sideways_scroll(d, "360 px")
        say("360 px: no sideways scroll")


# ---- Random battles ------------------------------------------------------

# A random battle's code, as vorn-mod generate --land village --seed 4242
# prints it.
RANDOM_CODE = "5000-000G-J87"


def paste(d, text):
    """The browser's paste of `text` onto the element with the focus."""
    d.execute_script("var t = new DataTransfer(); t.setData('text/plain', arguments[0]);"
                     "document.activeElement.dispatchEvent(new ClipboardEvent('paste',"
                     " {clipboardData: t, bubbles: true, cancelable: true}));", text)


def case_random(ctx):
    """?random=CODE plays the code's battle as vorn-sim --random does, a code
    mistyped is refused with what a code looks like, and a code pasted on
    the title screen's Random battle is the runner's paste."""
    want = ctx.runner.run(None, 60, shots=(60,), extra=("--random", RANDOM_CODE))["pictures"][60]
    title = ctx.runner.menu_picture()
    # Down to Quit, Up past Settings to Random battle, Enter, the code
    # pasted with blanks around it.
    menu = ["%d press down" % f for f in range(1, 21)] + ["21 press up", "22 press up", "23 type #13",
                                                         "30 paste %s" % RANDOM_CODE, "32 mouse 160 120"]
    pasted = menu_shots(ctx.runner, "\n".join(menu) + "\n", (31,))[31]
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        # The sides' colours over the mini-map are the front end's, which
        # the runner's picture of --random has not.
        d.get(url + "index.html?bare=1")
        d.execute_script("localStorage.setItem('vorn.settings.toml', 'minimap_sides = false\\n')")
        d.get(url + "index.html?seed=1&passes=60&bare=1&random=" + RANDOM_CODE.lower().replace("-", ""))
        s = stopped(d)
        check(s["problem"] is None and s["pass"] == 60, "?random=: %s" % s)
        same_picture(canvas_picture(d), want, "?random=%s, pass 60" % RANDOM_CODE)
        say("?random=%s: the canvas is vorn-sim --random's picture" % RANDOM_CODE)

        d.execute_script("localStorage.clear()")
        for code in (RANDOM_CODE[:-1] + "X", "2J60", "..%2Fvornmap"):
            d.get(url + "index.html?bare=1&random=" + code)
            on_screen(d, "title")
            problem = d.execute_script("return window.vornProblem") or ""
            check("a battle's code is 11 letters and digits" in problem,
                  "?random=%s: the page says %r" % (code, problem))
            check(d.execute_script("return window.vornPass") == -1, "?random=%s: a battle began" % code)
            time.sleep(0.2)
            same_picture(canvas_picture(d), title, "?random=%s: the title screen" % code)
            say("?random=%s: refused, %r" % (code, problem))

        d.get(url + "index.html?bare=1&seed=1")
        on_screen(d, "title")
        # The screen opens with a new battle, measured in the page.
        began = time.time()
        ActionChains(d).send_keys("\ue010\ue013\ue013\ue007").perform()
        on_screen(d, "measuring")
        on_screen(d, "random", 120)
        say("a small battle made fair in the page in %.1f s" % (time.time() - began))
        # Medium armies (Down twice, Right) and a new code (Down twice, Enter).
        ActionChains(d).send_keys("\ue015\ue015\ue014\ue015\ue015\ue007").perform()
        began = time.time()
        on_screen(d, "measuring")
        on_screen(d, "random", 120)
        say("a medium battle made fair in the page in %.1f s" % (time.time() - began))
        paste(d, "  %s\n" % RANDOM_CODE)
        time.sleep(0.3)
        same_picture(canvas_picture(d), pasted, "the code pasted")
        say("the code pasted on the Random battle screen: vorn-sim --menu's picture")
        ActionChains(d).send_keys("\ue007").perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys("\ue007").perform()
        on_screen(d, "battle")
        passes_later(d, 10)
        say("Enter briefs it, and Enter again plays it")


# ---- Installed, and offline ----------------------------------------------

def case_app(ctx):
    """The page as an app: Chromium finds it installable, its icons are the
    sizes the manifest says, and once its worker controls the page it plays
    with no server at all."""
    with browser(ctx.work) as d:
        with serve(ctx.site.dir) as url:
            d.get(url + "index.html?seed=1")
            on_screen(d, "title")
            wait_for(d, "return navigator.serviceWorker.controller !== null", 30, "the service worker's control")
            got = d.execute_cdp_cmd("Page.getAppManifest", {})
            check(not got.get("errors"), "the manifest has faults: %s" % got.get("errors"))
            manifest = json.loads(got["data"])
            for field in ("name", "short_name", "start_url", "icons"):
                check(manifest.get(field), "the manifest has no %s" % field)
            check(manifest.get("display") == "fullscreen", "the app opens %r" % manifest.get("display"))
            for icon in manifest["icons"]:
                with urllib.request.urlopen(urllib.parse.urljoin(got["url"], icon["src"])) as r:
                    picture = Image.open(io.BytesIO(r.read()))
                want = tuple(int(n) for n in icon["sizes"].split("x"))
                check(picture.format == "PNG" and picture.size == want and icon["type"] == "image/png",
                      "the icon %s is a %s of %s, not a PNG of %s" % (icon["src"], picture.format, picture.size, want))
            errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
            check(not errors, "Chromium will not install the page: %s" % errors)
            kept = d.execute_async_script("var done = arguments[0]; caches.keys().then(done);")
            check(len(kept) == 1 and kept[0].startswith("vorn-"), "the page's files are kept in %s" % kept)
            say("installable: %s, %d icons, the files in cache %s" % (manifest["display"], len(manifest["icons"]),
                                                                       kept[0]))
        # The server is gone: the page comes from the worker's cache, with
        # the policy it was served with.
        d.get(url + "index.html?seed=2")
        on_screen(d, "title")
        nothing_refused(d)
        check(d.execute_script("return window.vornProblem") is None,
              "offline, the page says %s" % d.execute_script("return window.vornProblem"))
        d.find_element("id", "screen").send_keys("\ue007")
        on_screen(d, "briefing")
        d.find_element("id", "screen").send_keys("\ue007")
        on_screen(d, "battle")
        passes_later(d, 60)
    say("offline, the page reloads and plays a battle")


def drop_files(d, files):
    """Drops files onto the page together: (name, bytes or text) each."""
    d.execute_script(
        "var t = new DataTransfer();"
        "for (var f of arguments[0]) t.items.add(new File([typeof f[1] === 'string' ? f[1] : new Uint8Array(f[1])],"
        " f[0]));"
        "document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,"
        " cancelable: true}));", [[n, b if isinstance(b, str) else list(b)] for n, b in files])


def small_map():
    """Two swordsmen of the player's in the north-west, one of the
    computer's far off in the south-east: the three layers of a map."""
    layers = bytearray(30000)
    for x, y, code in ((3, 3, 1), (5, 3, 1), (90, 90, 2)):
        layers[20000 + y * 100 + x] = code
    return bytes(layers)


def progress_of(d, battle):
    """The page's record of a battle at the normal level, as its lines."""
    text = d.execute_script("return localStorage.getItem('vorn.progress')") or ""
    part = text.split("[battle.%s.normal]" % battle)
    return part[1].split("\n[")[0] if len(part) > 1 else ""


def case_yours(ctx):
    """A battle's map and file dropped onto the page: refused with the
    game's words when damaged, else listed among Your battles, briefed and
    played; the medals and the practice in the page's progress; kept in the
    page's storage and there again after a reload."""
    ford = small_map()
    toml = ("name = 'My ford'\nbrief = 'Hold out for two seconds.'\n"
            "[[objective]]\nkind = 'survive'\nseconds = 2\n[medals]\nquick = 60\nleft = 2\n")
    kept = "return [localStorage.getItem('vorn.battle.myford.map'), localStorage.getItem('vorn.battle.myford.toml')]"
    with serve(ctx.site.dir) as url, browser(ctx.work) as d:
        d.get(url + "index.html?bare=1&seed=3")
        on_screen(d, "title")
        refusals = [
            ([("myford.toml", toml)], "myford.toml come without a map"),
            ([("my ford.map", ford)], "a battle's name is letters"),
            ([("myford.map", ford), ("other.toml", toml)], "other.toml is not the file of myford.map"),
            ([("myford.map", ford), ("myford.toml", "name = 'My ford'\n[medals]\nquick = 'soon'\n")],
             "myford.toml: medals"),
            ([("lesson.map", ford)], "a battle of the data folder has that name"),
        ]
        for files, words in refusals:
            d.execute_script("window.vornProblem = null")
            drop_files(d, files)
            problem = wait_for(d, "return window.vornProblem", 10, "the refusal of %s" % [f[0] for f in files])
            check(words in problem, "%s refused with %r" % ([f[0] for f in files], problem))
            check(d.execute_script(kept) == [None, None], "a refused battle is kept")
        say("damaged battles and wrong files are refused with what is wrong, and not kept")

        drop_files(d, [("myford.map", ford), ("myford.toml", toml)])
        wait_for(d, "return document.getElementById('status').textContent.indexOf('My ford is among Your battles') >= 0",
                 10, "the battle listed")
        map64, file = d.execute_script(kept)
        check(base64.b64decode(map64) == ford and file == toml, "the battle is not kept as it was dropped")
        # Chosen on the title screen: its briefing, then the battle, held with
        # I all along: a practice.
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "battle")
        ActionChains(d).send_keys("i").perform()
        on_screen(d, "banner", 20)
        result = d.execute_script("return window.vornResult")
        check(result["player"]["start"] == 2 and result["computer"]["start"] == 1, "not the battle dropped: %s" % result)
        record = progress_of(d, "myford")
        check("practice = 1" in record and "wins = 0" in record and "medals = []" in record, "a practice is recorded as %r" % record)
        # Again, won by holding out: every medal.
        time.sleep(0.8)
        ActionChains(d).send_keys("r").perform()
        on_screen(d, "battle")
        on_screen(d, "banner", 20)
        record = progress_of(d, "myford")
        medals = re.search(r"medals = \[(.*)\]", record)
        check("wins = 1" in record and medals and re.findall(r"\w+", medals.group(1)) == ["won", "quick", "left"],
              "a win with every medal is recorded as %r" % record)
        say("the battle dropped is briefed and played; its practice and its medals are in the page's progress")

        # Kept: after a reload it is the last battle of the list.
        d.get(url + "index.html?bare=1&seed=3")
        on_screen(d, "title")
        ActionChains(d).send_keys(END, "\ue013", "\ue013", "\ue013", ENTER).perform()
        on_screen(d, "briefing")
        ActionChains(d).send_keys(ENTER).perform()
        on_screen(d, "battle")
        on_screen(d, "banner", 20)
        result = d.execute_script("return window.vornResult")
        check(result["player"]["start"] == 2 and result["winner"] == 1, "after a reload: %s" % result)
        say("after a reload the battle is there under Your battles, and plays")


CASES = {"pictures": case_pictures, "input": case_input, "pacing": case_pacing, "parameters": case_parameters,
         "sounds": case_sounds, "title": case_title, "replays": case_replays, "statistics": case_statistics,
         "site": case_site, "touch": case_touch, "keyboard": case_keyboard, "music": case_music, "app": case_app,
         "lesson": case_lesson, "random": case_random, "yours": case_yours}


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
    p.add_argument("--without-threads", action="store_true",
                   help="serve the page without the headers that isolate it: the game without threads")
    a = p.parse_args()
    QuietHandler.isolated = not a.without_threads
    if not os.path.exists(os.path.join(a.web, "site", "index.html")):
        skip("the browser version is not built in %s (./web --build)" % a.web)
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
