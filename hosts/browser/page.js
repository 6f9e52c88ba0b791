// The page around the game compiled to WebAssembly (vorn.js): reads the
// page's parameters, starts the game with them, lays the canvas out, hands
// the game the pointer and the keys, and shows how the battle ended; offers
// each battle's replay as a download, and hands the game replays to watch
// (a file chosen or dropped onto the page), which it reads as replays and
// nothing else, and the player's own battles (a battle's map and file
// dropped or chosen), which it keeps in its storage. The data files' SHA-256, which replays name, is the
// browser's own (Web Crypto).
//
// Parameters: ?seed=N, ?battle=NAME, ?random=CODE (a random battle's code),
// ?passes=N (stop after pass N and keep it on the canvas), ?input=URL (a
// runner script or replay from this site), ?bare=1 (the canvas alone at the
// top left, one screen pixel a game pixel). Without ?battle, ?random,
// ?passes and ?input the game opens its title screen; a wrong parameter is
// shown above it.
//
// For tests and tools the page tells how far it got: window.vornStopped
// (true once the game has stopped, for whatever reason), window.vornPass
// (the last pass on the canvas), window.vornFlipTimes (when each pass's tick
// came, by the page's clock, in ms), window.vornResult (the last battle's),
// window.vornProblem, and window.vornScreen (the front end's screen:
// "title", "settings", "battle", "banner", "statistics", "replay"); the
// element #status carries the same in data-state, data-pass and
// data-screen. While a replay is watched, #status shows the viewer's title
// (the replay, the pass, the last pass, the speed) and window.vornWatching
// is true.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  // A touch screen is played by fingers: the page's words say tap there.
  const touchScreen = navigator.maxTouchPoints > 0 || "ontouchstart" in window;
  const click = touchScreen ? "tap" : "click";
  const toPlay = (touchScreen ? "Tap" : "Click") + " the picture to play";
  const bare = params.get("bare") === "1";
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const statusLine = document.getElementById("status");
  const resultLine = document.getElementById("result");
  const againButton = document.getElementById("again");
  const fullButton = document.getElementById("fullscreen");
  const saveLink = document.getElementById("save");
  const watchButton = document.getElementById("watch");
  const replayInput = document.getElementById("replay-file");
  const battleButton = document.getElementById("add-battle");
  const battleInput = document.getElementById("battle-files");
  // The canvas's own drawing, without threads; with them the canvas goes to
  // picture.js, and this is never taken.
  let context = null, picture = null;

  // What the game takes from the page at each flip, in order; the kinds are
  // those of hosts/browser/web_host.cpp.
  const POINTER_AT = 1, POINTER_BY = 2, BUTTON_DOWN = 3, BUTTON_UP = 4;
  const KEY_DOWN = 5, KEY_UP = 6, FOCUS_LOST = 7, POINTER_OUT = 8;
  const TOUCH_DOWN = 9, TOUCH_MOVE = 10, TOUCH_UP = 11, PASTE = 12;
  const events = [];
  const MAX_EVENTS = 4096;
  let running = false;
  let stopped = false;
  // The game has ended (quit from its title screen, or stopped by a fault).
  let over = false;
  // The replay handed to the game next, once read ({path, name}), whether
  // one is being watched, and the viewer's title.
  let toWatch = null;
  let watching = false;
  let viewerText = "";
  const printed = [];

  window.vornStopped = false;
  window.vornPass = -1;
  window.vornFlipTimes = [];
  window.vornPictures = 0;
  window.vornResult = null;
  window.vornProblem = null;
  window.vornScreen = null;
  window.vornWatching = false;
  // A wrong parameter's message, or why a replay could not be watched,
  // stays until a battle begins or a replay is watched.
  let notice = null;

  if (bare)
    document.body.classList.add("bare");

  function say(text, state) {
    statusLine.textContent = notice ? notice : text;
    if (state)
      statusLine.dataset.state = state;
  }

  // ---- With threads: the memory the game shares (hosts/browser/page_link.h) --

  // Where its parts lie (page_link_start), and views of it; null without
  // threads, and until the game has told.
  let link = null;
  const LINK_SERIAL = 0, LINK_PASS = 4, LINK_LEAVING = 8, LINK_WRITTEN = 12, LINK_READ = 16, LINK_DROPPED = 20;
  const EVENT_BYTES = 136;
  function linkWord(at) {
    return Atomics.load(link.words, (link.base + at) >> 2);
  }
  function setLinkWord(at, v) {
    Atomics.store(link.words, (link.base + at) >> 2, v);
  }
  function linkText(text, at) {
    const b = new TextEncoder().encode(text || "");
    const n = Math.min(b.length, 31);
    link.bytes.set(b.subarray(0, n), at);
    link.bytes[at + n] = 0;
  }
  // An event into the game's ring; dropped when the ring is full.
  function linkEvent(kind, n, code, key) {
    const written = linkWord(LINK_WRITTEN);
    if (written - linkWord(LINK_READ) >= link.eventRing)
      return;
    const at = link.events + (written % link.eventRing) * EVENT_BYTES;
    link.words[at >> 2] = kind;
    for (let i = 0; i < 8; i++)
      link.doubles[((at + 8) >> 3) + i] = (n && n[i]) || 0;
    linkText(code, at + 72);
    linkText(key, at + 104);
    setLinkWord(LINK_WRITTEN, written + 1);
  }
  function dropEvents() {
    events.length = 0;
    if (link)
      setLinkWord(LINK_DROPPED, linkWord(LINK_WRITTEN));
  }
  function setToWatch(replay) {
    toWatch = replay;
    if (link)
      setLinkWord(LINK_LEAVING, replay !== null ? 1 : 0);
  }
  // What the page tells tools, read from the memory.
  function linkTimes() {
    const pass = linkWord(LINK_PASS), times = [];
    for (let p = Math.max(0, pass - link.flipRing + 1); p <= pass; p++)
      times[p] = link.doubles[(link.flips >> 3) + (p % link.flipRing)];
    return times;
  }
  function tellFromLink(name, get) {
    Object.defineProperty(window, name, { get: get, set() {}, configurable: true });
  }

  function queue(kind, n, code, key) {
    if (!running || stopped)
      return;
    if (link) {
      linkEvent(kind, n, code, key);
      return;
    }
    // Pointer movements in a row make one: the game looks at the pointer
    // once a pass.
    const last = events[events.length - 1];
    if (last && last.kind === kind && kind === POINTER_AT) {
      last.n = n;
      return;
    }
    if (last && last.kind === kind && kind === TOUCH_MOVE && last.n[6] === n[6]) {
      last.n = n;
      return;
    }
    if (last && last.kind === kind && kind === POINTER_BY && last.n[4] === n[4] && last.n[5] === n[5]) {
      last.n[0] += n[0];
      last.n[1] += n[1];
      return;
    }
    if (events.length < MAX_EVENTS)
      events.push({ kind: kind, n: n || [], code: code, key: key });
  }

  function stop() {
    stopped = true;
    running = false;
    dropEvents();
    if (document.pointerLockElement === canvas)
      document.exitPointerLock();
    statusLine.dataset.pass = String(window.vornPass);
    window.vornStopped = true;
  }

  function fail(text) {
    over = true;
    if (stopped)
      return;
    window.vornProblem = text;
    say(text, "failed");
    stop();
  }

  // ---- The game's side ----------------------------------------------------

  window.vornPage = {
    graphicsMode() {
      running = true;
      if (!watching)
        say(bare || window.vornScreen ? "" : toPlay + ".", "running");
    },
    screen(name) {
      window.vornScreen = name;
      statusLine.dataset.screen = name;
      if (name === "battle") {
        notice = null;
        if (statusLine.dataset.state === "refused")
          statusLine.dataset.state = "running";
        resultLine.hidden = true;
        saveLink.hidden = true;
      } else if (locked()) {
        // The pointer is the page's again between battles.
        document.exitPointerLock();
      }
      const words = {
        battle: toPlay + "; P pauses, H shows the controls.",
        title: "Choose a battle: the arrows and Enter, or a " + click + ".",
        settings: "Left and Right change a setting, Esc goes back.",
        banner: "",
        statistics: "A key or a " + click + " goes back.",
      };
      if (bare)
        return;
      if (name === "replay")
        say(viewerText);
      else
        say(words[name] || "");
    },
    notice(text) {
      if (params.has("input"))
        text = text.split(INPUT_FILE).join(params.get("input"));
      window.vornProblem = text;
      notice = text + " — the title screen instead.";
      say("");
    },
    quit() {
      over = true;
      window.vornScreen = "quit";
      statusLine.dataset.screen = "quit";
      notice = null;
      againButton.textContent = "Start again";
      againButton.hidden = false;
      say("The game has ended.", "stopped");
      stop();
    },
    battleEnded(result) {
      window.vornResult = result;
      tellResult(result);
      offerReplay(result.replay);
    },
    show(pixels) {
      if (!context) {
        context = canvas.getContext("2d", { alpha: false });
        picture = context.createImageData(320, 240);
      }
      picture.data.set(pixels);
      context.putImageData(picture, 0, 0);
      window.vornPictures++;
    },
    // With threads: the game's memory, and where the link lies in it. The
    // canvas goes to the worker that draws the game's pictures, and what
    // the page tells tools is read from the link from now on.
    linked(memory, where) {
      link = where;
      link.words = new Int32Array(memory);
      link.doubles = new Float64Array(memory);
      link.bytes = new Uint8Array(memory);
      const painter = new Worker("picture.js");
      const offscreen = canvas.transferControlToOffscreen();
      painter.postMessage({ canvas: offscreen, memory: memory, serial: link.base, picture: link.picture,
                            pixels: link.pixels }, [offscreen]);
      tellFromLink("vornPass", function () { return linkWord(LINK_PASS); });
      tellFromLink("vornPictures", function () { return linkWord(LINK_SERIAL); });
      tellFromLink("vornFlipTimes", linkTimes);
      setToWatch(toWatch);
      for (const e of events.splice(0))
        linkEvent(e.kind, e.n, e.code, e.key);
    },
    takeEvent() {
      return events.shift();
    },
    flipped(pass, now) {
      window.vornPass = pass;
      window.vornFlipTimes[pass] = now;
    },
    problem(text) {
      // The script is named as the page was given it.
      if (params.has("input"))
        text = text.split(INPUT_FILE).join(params.get("input"));
      fail("The game cannot start: " + text + ".");
    },
    ended(result) {
      window.vornResult = result;
      tellResult(result);
      offerReplay(result.replay);
      againButton.hidden = false;
      say("", "stopped");
      stop();
    },
    // The SHA-256 of a file's bytes, as 64 hexadecimal digits; "" where the
    // browser offers none (a page served neither from this machine nor over
    // https is no secure context, which Web Crypto needs).
    async sha256(bytes) {
      if (!window.crypto || !crypto.subtle)
        return "";
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
      return Array.from(digest, function (b) { return b.toString(16).padStart(2, "0"); }).join("");
    },
    // A replay was handed over: a battle going on ends first, and one
    // watched is left for it.
    leaving() {
      return toWatch !== null;
    },
    replayToWatch() {
      const r = toWatch;
      setToWatch(null);
      return r;
    },
    battleToTake() {
      const b = battleToTake;
      battleToTake = null;
      return b ? b.id : null;
    },
    battleTaken(id, name, why) {
      const b = handedBattles[id];
      delete handedBattles[id];
      if (!b)
        return;
      if (why === null && keepBattle(id, b)) {
        window.vornProblem = null;
        notice = null;
        say(name + " is among Your battles.", "running");
        return;
      }
      removeBattle(id);
      if (why === null)
        why = "the page's storage has no room for it";
      refuseBattle(why.split(OWN_BATTLES + "/").join(""));
    },
    watching(name) {
      watching = true;
      document.body.classList.add("watching");
      stopped = false;
      window.vornStopped = false;
      window.vornWatching = true;
      window.vornProblem = null;
      notice = null;
      dropEvents();
      resultLine.hidden = true;
      if (!window.vornScreen)
        vornPage.screen("replay");
      // The keys go to the viewer, not to the button that chose the file.
      canvas.focus();
      viewerText = "Replay " + name;
      say(viewerText, "watching");
    },
    viewerTitle(text) {
      viewerText = text.replace(/^vorn \u2014 /, "");
      if (window.vornScreen === "replay")
        say(viewerText);
    },
    // The watching is over (refused: why); `goesOn`, the game goes on with
    // its front end, else it waits for the next replay.
    watched(refused, text, goesOn) {
      watching = false;
      window.vornWatching = false;
      document.body.classList.remove("watching");
      if (refused) {
        window.vornProblem = text;
        notice = "The replay cannot be watched: " + text + ".";
        say("", "refused");
      } else if (!goesOn) {
        say("", "stopped");
      }
      viewerText = "";
      if (!goesOn) {
        stopped = true;
        running = false;
        statusLine.dataset.pass = String(window.vornPass);
        window.vornStopped = true;
      } else {
        statusLine.dataset.state = refused ? "refused" : "running";
      }
    },
  };

  // ---- Replays --------------------------------------------------------------

  const WATCH_FILE = "/tmp/watch.vreplay";
  let savedURL = null;

  // The battle's replay, as a download named by when the battle began.
  function offerReplay(replay) {
    if (!replay)
      return;
    let bytes;
    try {
      bytes = Module.FS.readFile(replay.path);
    } catch (e) {
      return;
    }
    if (savedURL)
      URL.revokeObjectURL(savedURL);
    savedURL = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    saveLink.href = savedURL;
    saveLink.download = replay.name;
    saveLink.hidden = false;
  }

  // A file the player chose or dropped: read as bytes, at most REPLAY_LIMIT,
  // and handed to the game's replay reader, which checks it as the native
  // programs do and reads its events as the battle plays them.
  function watchFile(file) {
    if (!file)
      return;
    const refuse = function (text) {
      window.vornProblem = text;
      notice = "The replay cannot be watched: " + text + ".";
      say("", "refused");
    };
    if (file.size > REPLAY_LIMIT) {
      refuse(file.name + " is larger than " + (REPLAY_LIMIT >> 20) + " MB");
      return;
    }
    if (over) {
      say("The game has ended: Start again to watch a replay.");
      return;
    }
    if (!window.Module || !Module.FS || (!running && !stopped)) {
      say("The replay cannot be watched yet: the game is still loading.");
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      Module.FS.writeFile(WATCH_FILE, new Uint8Array(buffer));
      setToWatch({ path: WATCH_FILE, name: file.name });
      if (!watching)
        say("Opening the replay " + file.name + "…");
    }).catch(function (e) {
      refuse(file.name + ": " + e.message);
    });
  }

  // ---- The player's own battles ----------------------------------------------

  // A battle the player hands the page: its map NAME.map, with its file
  // NAME.toml or alone, dropped together or chosen with "Add a battle". It
  // is put where the game reads the player's own battles, and once the game
  // lists it under "Your battles" it is kept in the page's storage
  // (vorn.battle.NAME.map, the map's bytes in base64, and
  // vorn.battle.NAME.toml) and put there again at every visit; one the game
  // refuses is taken away again, and the page says why.
  const OWN_BATTLES = "/home/web_user/.local/share/vorn/battles";
  const BATTLE_KEY = "vorn.battle.";
  // A battle's file and its map are far under this.
  const BATTLE_LIMIT = 1024 * 1024;
  // The names the game takes for a battle (session/campaign/ladder.h).
  const BATTLE_NAME = /^[A-Za-z0-9_-]{1,64}$/;
  let battleToTake = null;
  const handedBattles = {};

  function isBattleFile(file) {
    return /\.(map|toml)$/i.test(file.name);
  }
  function refuseBattle(text) {
    window.vornProblem = text;
    notice = "The battle cannot be added: " + text + ".";
    say("", "refused");
  }
  function base64(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    return btoa(text);
  }
  function unbase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++)
      bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // The battle's files where the game reads them; a map alone leaves no
  // file of an earlier battle of that name beside it.
  function putBattle(id, b) {
    Module.FS.mkdirTree(OWN_BATTLES);
    Module.FS.writeFile(OWN_BATTLES + "/" + id + ".map", b.map);
    if (b.toml !== null)
      Module.FS.writeFile(OWN_BATTLES + "/" + id + ".toml", b.toml);
    else
      removeFile(OWN_BATTLES + "/" + id + ".toml");
  }
  function removeFile(path) {
    try {
      Module.FS.unlink(path);
    } catch (e) {
      // It was not there.
    }
  }
  function removeBattle(id) {
    removeFile(OWN_BATTLES + "/" + id + ".map");
    removeFile(OWN_BATTLES + "/" + id + ".toml");
    // What was kept of an earlier battle of the name is put back.
    const kept = keptBattle(id);
    if (kept)
      putBattle(id, kept);
  }
  function keepBattle(id, b) {
    try {
      localStorage.setItem(BATTLE_KEY + id + ".map", base64(b.map));
      if (b.toml !== null)
        localStorage.setItem(BATTLE_KEY + id + ".toml", b.toml);
      else
        localStorage.removeItem(BATTLE_KEY + id + ".toml");
      return true;
    } catch (e) {
      localStorage.removeItem(BATTLE_KEY + id + ".map");
      localStorage.removeItem(BATTLE_KEY + id + ".toml");
      return false;
    }
  }
  function keptBattle(id) {
    try {
      const map = localStorage.getItem(BATTLE_KEY + id + ".map");
      if (map === null)
        return null;
      return { map: unbase64(map), toml: localStorage.getItem(BATTLE_KEY + id + ".toml") };
    } catch (e) {
      return null;
    }
  }
  // Before the game starts: the battles kept, where it reads them.
  function putKeptBattles() {
    let ids = [];
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const m = /^vorn\.battle\.([A-Za-z0-9_-]{1,64})\.map$/.exec(localStorage.key(i));
        if (m)
          ids.push(m[1]);
      }
    } catch (e) {
      ids = [];
    }
    for (const id of ids) {
      const b = keptBattle(id);
      if (b)
        putBattle(id, b);
    }
  }

  async function addBattle(files) {
    let map = null, toml = null;
    for (const f of files) {
      const ext = f.name.slice(f.name.lastIndexOf(".") + 1).toLowerCase();
      if (ext === "map" ? map : toml)
        return refuseBattle("hand over one battle at a time: its map, and its file beside it");
      if (ext === "map")
        map = f;
      else
        toml = f;
    }
    if (!map)
      return refuseBattle((toml ? toml.name : "the files") + " come without a map: hand over NAME.map with NAME.toml");
    const id = map.name.slice(0, -4);
    if (toml && toml.name.slice(0, -5) !== id)
      return refuseBattle(toml.name + " is not the file of " + map.name + ": it would be " + id + ".toml");
    if (!BATTLE_NAME.test(id))
      return refuseBattle(map.name + ": a battle's name is letters, digits, - and _, at most 64");
    for (const f of [map, toml])
      if (f && f.size > BATTLE_LIMIT)
        return refuseBattle(f.name + " is larger than " + (BATTLE_LIMIT >> 20) + " MB");
    if (over)
      return say("The game has ended: Start again to add a battle.");
    if (!window.Module || !Module.FS || (!running && !stopped))
      return say("The battle cannot be added yet: the game is still loading.");
    let b;
    try {
      b = { map: new Uint8Array(await map.arrayBuffer()), toml: toml ? await toml.text() : null };
    } catch (e) {
      return refuseBattle(map.name + ": " + e.message);
    }
    putBattle(id, b);
    handedBattles[id] = b;
    battleToTake = { id: id };
    say("Adding the battle " + id + "…");
  }

  // Files chosen or dropped: a battle's map and file, or a replay.
  function handOver(files) {
    if (!files.length)
      return;
    if (Array.from(files).some(isBattleFile))
      addBattle(Array.from(files));
    else
      watchFile(files[0]);
  }

  watchButton.addEventListener("click", function () {
    replayInput.click();
  });
  replayInput.addEventListener("change", function () {
    watchFile(replayInput.files[0]);
    replayInput.value = "";
  });
  battleButton.addEventListener("click", function () {
    battleInput.click();
  });
  battleInput.addEventListener("change", function () {
    handOver(battleInput.files);
    battleInput.value = "";
  });
  document.addEventListener("dragover", function (e) {
    e.preventDefault();
  });
  document.addEventListener("drop", function (e) {
    e.preventDefault();
    if (e.dataTransfer)
      handOver(e.dataTransfer.files);
  });

  function tellResult(result) {
    const title = result.winner > 0 ? "Victory" : result.winner < 0 ? "Defeat" : "Battle ended";
    resultLine.textContent = title + ": your side has " + result.player.left + " of " +
      result.player.start + " units left, the computer's " + result.computer.left + " of " +
      result.computer.start + ", after " + result.length + ".";
    resultLine.hidden = false;
  }

  // A fatal error of the game ends the run with the game's message, which it
  // printed just before.
  function exited(status) {
    if (status !== 0)
      fail("The game stopped: " + (printed.length ? printed.join(" ") : "status " + status + "."));
  }

  // ---- The input script -----------------------------------------------------

  // A parameter's value as the game is handed it: a NUL character, which
  // would end it early (siege%00 taken for siege), is handed as the two
  // characters \0, which the game refuses as it refuses any wrong value.
  function argument(name) {
    return params.get(name).split("\0").join("\\0");
  }
  const args = [];
  for (const [name, option] of [
    ["seed", "--seed"],
    ["passes", "--passes"],
    ["battle", "--battle"],
    ["random", "--random"],
  ])
    if (params.has(name))
      args.push(option, argument(name));

  const INPUT_FILE = "/tmp/input.txt";
  // A script or a replay of hours of play is well under this.
  const INPUT_LIMIT = 16 * 1024 * 1024;
  // A replay of the longest battle it holds (ten hours, a line or two a
  // pass) is under this.
  const REPLAY_LIMIT = 64 * 1024 * 1024;

  // The body of a response, its bytes as they came, refused once it is larger than `limit`
  // bytes, whatever the response said of its length.
  async function readAtMost(response, limit) {
    const tooLarge = new Error("it is larger than " + (limit >> 20) + " MB");
    const said = Number(response.headers.get("Content-Length"));
    if (said > limit)
      throw tooLarge;
    const reader = response.body.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      total += value.length;
      if (total > limit) {
        reader.cancel();
        throw tooLarge;
      }
      parts.push(value);
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const p of parts) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  }
  const preRun = [];
  // An input that cannot be had: the game starts with its title screen, and
  // the page says why.
  function withoutInput(text) {
    args.length = 0;
    if (params.has("seed"))
      args.push("--seed", argument("seed"));
    vornPage.notice(text);
  }
  if (params.has("input")) {
    args.push("--input", INPUT_FILE);
    // Fetched from this site only, as text, and handed to the game's script
    // reader; nothing of it is ever run.
    preRun.push(function () {
      let url;
      try {
        url = new URL(params.get("input"), location.href);
      } catch (e) {
        url = null;
      }
      if (!url || url.origin !== location.origin) {
        withoutInput("The input must come from this site: " + params.get("input"));
        return;
      }
      Module.addRunDependency("input");
      // A redirect is refused before it is followed, so that no request
      // ever leaves this site; and no more than INPUT_LIMIT bytes are read.
      fetch(url.href, { credentials: "same-origin", redirect: "error" })
        .catch(function () {
          throw new Error("it could not be fetched from this site (a redirect is not followed)");
        })
        .then(function (r) {
          if (!r.ok)
            throw new Error("HTTP " + r.status);
          return readAtMost(r, INPUT_LIMIT);
        })
        .then(function (bytes) {
          Module.FS.writeFile(INPUT_FILE, bytes);
          Module.removeRunDependency("input");
        })
        .catch(function (e) {
          withoutInput("Cannot read the input " + url.pathname + ": " + e.message + ".");
          Module.removeRunDependency("input");
        });
    });
  }

  preRun.push(putKeptBattles);
  window.Module = {
    arguments: args,
    preRun: preRun,
    print(text) {
      console.log(text);
      printed.push(text);
    },
    printErr(text) {
      console.warn(text);
    },
    onExit: exited,
    onAbort(what) {
      fail("The game stopped: " + what);
    },
    setStatus(text) {
      if (!running && !stopped && /^Downloading/.test(text))
        say("Loading the game…");
    },
  };

  // Opened as a file the page cannot fetch the game's data: instead of a
  // game that cannot start, it shows how to serve its folder.
  function unserved() {
    const path = decodeURIComponent(location.pathname);
    const folder = path.slice(0, path.lastIndexOf("/")) || "/";
    const quoted = "'" + folder.replace(/'/g, "'\\''") + "'";
    document.getElementById("serve-command").textContent =
      "python3 -m http.server --bind 127.0.0.1 --directory " + quoted + " 8000";
    canvas.hidden = true;
    document.getElementById("unserved").hidden = false;
    fail("The page must be served over http, not opened as a file.");
  }

  // The game itself, once the page is ready for it: with threads where the
  // browser isolates the page from other sites (served with the headers
  // that threads need), so that the game runs beside the page's own work;
  // without them otherwise. Both builds pack the same data, vorn.data.
  window.vornThreads = window.crossOriginIsolated === true;
  window.Module.locateFile = function (name, prefix) {
    return prefix + (name === "vorn-threads.data" ? "vorn.data" : name);
  };
  function load() {
    const game = document.createElement("script");
    game.src = window.vornThreads ? "vorn-threads.js" : "vorn.js";
    game.onerror = function () {
      fail("The game could not be loaded.");
    };
    document.body.appendChild(game);
    window.addEventListener("error", function (e) {
      if (!running)
        fail("The game could not be loaded: " + e.message);
    });
    keepOffline();
  }

  // Played offline once loaded, and installed as an app: the site's worker
  // keeps the page's files where the browser lets a page have one (served
  // over https, or from this machine).
  function keepOffline() {
    if (!window.isSecureContext || !("serviceWorker" in navigator))
      return;
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("service-worker.js").catch(function (e) {
        console.warn("The page will not play offline: " + e.message);
      });
    });
  }
  if (location.protocol === "file:")
    unserved();
  else
    load();

  // ---- The picture on the page ----------------------------------------------

  // The largest picture that fits the stage beside the order buttons, on
  // every screen, upright or lying: in the screen's own pixels, each game
  // pixel as many of them as its place on the stage covers, drawn sharp
  // (each shows one game pixel's colour, never a blend). The canvas is
  // centred there on black; the buttons go under the picture on an upright
  // screen, beside it on one lying down.
  const bar = document.getElementById("bar");
  const pad = document.getElementById("pad");
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    let size = 1;
    if (!bare) {
      if (!document.fullscreenElement)
        stage.style.height = Math.max(240, window.innerHeight - bar.offsetHeight) + "px";
      const lying = stage.clientWidth > stage.clientHeight * 1.2;
      stage.classList.toggle("lying", lying);
      stage.classList.toggle("upright", !lying);
      let w = stage.clientWidth, h = stage.clientHeight;
      if (!pad.hidden) {
        if (lying)
          w -= pad.offsetWidth + 8;
        else
          h -= pad.offsetHeight + 8;
      }
      size = Math.max(1, Math.min(w * ratio / 320, h * ratio / 240));
    }
    canvas.style.width = (Math.floor(320 * size) / ratio) + "px";
    canvas.style.height = (Math.floor(240 * size) / ratio) + "px";
  }
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  layout();

  fullButton.addEventListener("click", function () {
    if (stage.requestFullscreen)
      stage.requestFullscreen().catch(function () {});
  });
  againButton.addEventListener("click", function () {
    location.reload();
  });

  // ---- The pointer ----------------------------------------------------------

  function locked() {
    return document.pointerLockElement === canvas;
  }

  function box() {
    const r = canvas.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  }

  canvas.addEventListener("mousemove", function (e) {
    if (locked())
      queue(POINTER_BY, [e.movementX, e.movementY].concat(box()));
    else
      queue(POINTER_AT, [e.clientX, e.clientY].concat(box()));
  });

  const held = new Set();
  canvas.addEventListener("mousedown", function (e) {
    e.preventDefault();
    canvas.focus();
    if (!running)
      return;
    if (!locked()) {
      queue(POINTER_AT, [e.clientX, e.clientY].concat(box()));
      // The pointer is the game's from the first click in a battle on: edge
      // scrolling needs it kept inside the picture. The viewer keeps the
      // page's, to click the time bar with.
      if (canvas.requestPointerLock && !watching &&
          (window.vornScreen === null || window.vornScreen === "battle")) {
        const p = canvas.requestPointerLock();
        if (p && p.catch)
          p.catch(function () {});
      }
    }
    held.add(e.button);
    queue(BUTTON_DOWN, [e.button]);
  });
  // A button let go anywhere, also beside the canvas, comes up.
  window.addEventListener("mouseup", function (e) {
    if (!held.delete(e.button))
      return;
    if (!locked() && e.target === canvas)
      queue(POINTER_AT, [e.clientX, e.clientY].concat(box()));
    queue(BUTTON_UP, [e.button]);
  });
  canvas.addEventListener("mouseleave", function () {
    if (!locked())
      queue(POINTER_OUT);
  });
  canvas.addEventListener("contextmenu", function (e) {
    e.preventDefault();
  });

  // When the browser let go of the pointer or of the full screen, for the
  // Esc that did it.
  let letGo = -Infinity;
  document.addEventListener("pointerlockchange", function () {
    if (!locked())
      letGo = performance.now();
    if (running && !bare && !watching && (window.vornScreen === null || window.vornScreen === "battle"))
      say(locked() ? "Esc lets the pointer go." : toPlay + ".");
  });
  document.addEventListener("fullscreenchange", function () {
    if (!document.fullscreenElement)
      letGo = performance.now();
  });

  // ---- The keys -------------------------------------------------------------

  // Esc belongs to the browser while the pointer is captured or the page is
  // in full screen: that press only lets them go, and does not end the
  // battle. The browser may hand the key on after it let go.
  function browsersEscape() {
    return locked() || document.fullscreenElement || performance.now() - letGo < 500;
  }

  // Keys the browser keeps for itself: with Ctrl, Alt or the system key held,
  // and the function keys but F8, the sound's.
  function browsersKey(e) {
    return e.ctrlKey || e.altKey || e.metaKey || (/^F\d+$/.test(e.code) && e.code !== "F8");
  }

  // The game's keys are the game's only while the picture has the focus:
  // elsewhere Tab, Enter and Space are the page's, to reach and press its
  // buttons and links.
  function gameHasKeys() {
    return document.activeElement === canvas;
  }

  const swallowed = new Set();
  window.addEventListener("keydown", function (e) {
    // Tab and Shift+Tab always move the focus.
    if (!running || !gameHasKeys() || e.code === "Tab")
      return;
    if (e.code === "Escape" && (swallowed.has(e.code) || browsersEscape())) {
      swallowed.add(e.code);
      return;
    }
    if (!browsersKey(e))
      e.preventDefault();
    queue(KEY_DOWN, [e.repeat ? 1 : 0], e.code, e.key);
  });
  // A paste while the picture has the keys goes to the game, for the field
  // of a battle's code: a code and the blanks around it fit in its 31 bytes.
  window.addEventListener("paste", function (e) {
    if (!running || !gameHasKeys())
      return;
    e.preventDefault();
    const text = (e.clipboardData && e.clipboardData.getData("text")) || "";
    queue(PASTE, [], "", text.trim().slice(0, 31));
  });
  // A key comes up wherever the focus is now, so that none stays held.
  window.addEventListener("keyup", function (e) {
    if (swallowed.delete(e.code))
      return;
    if (!running)
      return;
    queue(KEY_UP, [], e.code, e.key);
  });
  // Keys held as the focus leaves the picture come up.
  canvas.addEventListener("blur", lost);
  // Keys and buttons down when the page loses the keyboard come up.
  function lost() {
    held.clear();
    queue(FOCUS_LOST);
  }
  window.addEventListener("blur", lost);
  document.addEventListener("visibilitychange", function () {
    if (document.hidden)
      lost();
  });

  // ---- Fingers ----------------------------------------------------------------

  // Fingers on the picture go to the game as they are, which turns them into
  // its pointer, button and Left Shift (taps, drags, long presses, a second
  // finger, two fingers moving the view); the page neither pans nor zooms
  // under them, and no mouse events are made of them.
  function fingers(kind) {
    return function (e) {
      e.preventDefault();
      if (kind === TOUCH_DOWN) {
        canvas.focus();
        showPad();
      }
      for (const t of e.changedTouches)
        queue(kind, [t.clientX, t.clientY].concat(box(), [t.identifier, performance.now()]));
    };
  }
  canvas.addEventListener("touchstart", fingers(TOUCH_DOWN), { passive: false });
  canvas.addEventListener("touchmove", fingers(TOUCH_MOVE), { passive: false });
  canvas.addEventListener("touchend", fingers(TOUCH_UP), { passive: false });
  canvas.addEventListener("touchcancel", fingers(TOUCH_UP), { passive: false });

  // The order buttons, on a screen that has a touch: each is the key it
  // stands for, pressed and let go; Keep makes the next group's button keep
  // the selection as that group (Shift with its digit).
  const keepButton = document.getElementById("keep");
  function showPad() {
    if (bare || !pad.hidden)
      return;
    pad.hidden = false;
    layout();
  }
  function tap(code, key) {
    queue(KEY_DOWN, [0], code, key);
    queue(KEY_UP, [], code, key);
  }
  pad.addEventListener("click", function (e) {
    const b = e.target.closest("button");
    if (!b || !running)
      return;
    if (b === keepButton) {
      keepButton.setAttribute("aria-pressed", keepButton.getAttribute("aria-pressed") === "true" ? "false" : "true");
    } else if (b.dataset.group) {
      const keep = keepButton.getAttribute("aria-pressed") === "true";
      if (keep)
        queue(KEY_DOWN, [0], "ShiftLeft", "Shift");
      tap("Digit" + b.dataset.group, b.dataset.group);
      if (keep)
        queue(KEY_UP, [], "ShiftLeft", "Shift");
      keepButton.setAttribute("aria-pressed", "false");
    } else if (b.dataset.key) {
      tap(b.dataset.key, b.dataset.char);
    }
  });
  // A finger on a button presses it at once, without the page's zoom.
  pad.addEventListener("touchstart", function (e) {
    const b = e.target.closest("button");
    e.preventDefault();
    if (b)
      b.click();
  }, { passive: false });
  if (!bare && touchScreen)
    showPad();

  // The keys are the game's from the start: the picture takes the focus.
  canvas.focus({ preventScroll: true });
})();
