// The battle's sounds in the page, through Web Audio. The game (hosts/
// browser/web_sound.cpp) names the sound files of the packed data, which
// are decoded here, and starts its cues: each on its voice (a new sound on
// a voice fades out the one it cuts), at its volume and pan. Browsers let a
// page make sound only once the player has clicked or typed in it: until
// then the cues are only listed, and the looped background starts with the
// first click or key.
//
// For tests and tools: window.vornSounds lists every cue the game started,
// heard or not ({pass, sound, voice, volume, pan, loop}, and hushed: true
// for one started while the sounds were hushed; at most 100 000);
// window.vornSoundsDecoded counts the files decoded, window.vornSoundsPlayed
// the sounds that went out through Web Audio; window.vornSoundState()
// tells "none" (no Web Audio here), "waiting" (for a click or key),
// "running" or "muted".
//
// The music (the object `vornMusic`): one piece at a time from the packed
// data's music folder, decoded when it is first asked for, the next piece
// coming in as the one before goes out. window.vornMusicStarted lists the
// pieces that went out through Web Audio ({name, loop}); window.vornMusicNow()
// tells the piece the game asked for last, or null.
"use strict";

(function () {
  const FADE = 0.015, END_FADE = 0.08;   // seconds
  const MAX_LISTED = 100000;
  const Context = window.AudioContext || window.webkitAudioContext;
  let context = null, master = null, effects = null;
  let musicVolume = null, musicLevel = null;
  const buffers = {};   // sound name -> AudioBuffer
  const voices = [];    // voice -> {source, left, right}
  let loopCue = null;
  let muted = false, hushed = false;

  window.vornSounds = [];
  window.vornSoundsDecoded = 0;
  window.vornSoundsPlayed = 0;

  function audio() {
    if (!context && Context) {
      context = new Context();
      master = context.createGain();
      master.connect(context.destination);
      effects = context.createGain();
      effects.gain.value = effectsVolume;
      effects.connect(master);
      musicVolume = context.createGain();
      musicVolume.gain.value = musicHushed ? 0 : musicVolumeValue;
      musicVolume.connect(master);
      musicLevel = context.createGain();
      musicLevel.connect(musicVolume);
      context.addEventListener("statechange", function () {
        if (context.state !== "running")
          return;
        if (loopCue && !hushed)
          play(loopCue);
        if (wanted && !piece)
          startWanted();
      });
    }
    return context;
  }

  // The player's first click or key lets the page make sound.
  function allow() {
    const c = audio();
    if (c && c.state === "suspended")
      c.resume().catch(function () {});
  }
  for (const kind of ["pointerdown", "mousedown", "keydown", "touchstart"])
    window.addEventListener(kind, allow, true);

  function fadeOut(voice, seconds) {
    const v = voices[voice];
    if (!v)
      return;
    voices[voice] = null;
    const now = context.currentTime;
    for (const g of [v.left, v.right]) {
      g.gain.setValueAtTime(g.gain.value, now);
      g.gain.linearRampToValueAtTime(0, now + seconds);
    }
    try {
      v.source.stop(now + seconds);
    } catch (e) {
      // already stopped
    }
  }

  function play(cue) {
    if (!context)
      return;
    fadeOut(cue.voice, FADE);
    const buffer = buffers[cue.sound];
    if (!buffer || context.state !== "running")
      return;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = cue.loop;
    // Full on the side it leans to, less on the other, as in the window.
    const pan = Math.max(-100, Math.min(100, cue.pan));
    const left = context.createGain(), right = context.createGain();
    left.gain.value = cue.volume / 100 * Math.min(100, 100 - pan) / 100;
    right.gain.value = cue.volume / 100 * Math.min(100, 100 + pan) / 100;
    const both = context.createChannelMerger(2);
    source.connect(left);
    source.connect(right);
    left.connect(both, 0, 0);
    right.connect(both, 0, 1);
    both.connect(effects);
    const v = { source: source, left: left, right: right };
    voices[cue.voice] = v;
    source.onended = function () {
      if (voices[cue.voice] === v)
        voices[cue.voice] = null;
    };
    source.start();
    window.vornSoundsPlayed++;
  }

  // What the voice plays moves to a volume and a pan.
  function change(voice, volume, pan, seconds) {
    const v = voices[voice];
    if (loopCue && loopCue.voice === voice) {
      loopCue.volume = volume;
      loopCue.pan = pan;
    }
    if (!v || !context)
      return;
    pan = Math.max(-100, Math.min(100, pan));
    const now = context.currentTime;
    const gains = [volume / 100 * Math.min(100, 100 - pan) / 100, volume / 100 * Math.min(100, 100 + pan) / 100];
    [v.left, v.right].forEach(function (g, i) {
      g.gain.setValueAtTime(g.gain.value, now);
      g.gain.linearRampToValueAtTime(gains[i], now + seconds);
    });
  }

  // ---- The music ----
  let effectsVolume = 1, musicVolumeValue = 1, musicHushed = false;
  const musicPaths = {};     // name -> path in the packed data
  const musicBuffers = {};   // name -> AudioBuffer, or a promise of it
  let wanted = null;         // {name, loop, fade, at}: what the game asked for
  let piece = null;          // {source, gain, name}: what plays
  window.vornMusicStarted = [];

  function decoded(name) {
    if (!musicBuffers[name]) {
      let bytes;
      try {
        bytes = Module.FS.readFile(musicPaths[name]);
      } catch (e) {
        console.warn("vorn: " + musicPaths[name] + ": cannot be read; that music stays silent");
        return Promise.reject(e);
      }
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      musicBuffers[name] = context.decodeAudioData(copy).then(function (b) {
        musicBuffers[name] = b;
        return b;
      }, function (e) {
        console.warn("vorn: " + musicPaths[name] + ": cannot be decoded (" + e + "); that music stays silent");
        throw e;
      });
    }
    return Promise.resolve(musicBuffers[name]);
  }

  function fadeOutPiece(seconds) {
    if (!piece)
      return;
    const now = context.currentTime, p = piece;
    piece = null;
    p.gain.gain.setValueAtTime(p.gain.gain.value, now);
    p.gain.gain.linearRampToValueAtTime(0, now + Math.max(0.01, seconds));
    try {
      p.source.stop(now + Math.max(0.01, seconds));
    } catch (e) {
      // already stopped
    }
  }

  function startWanted() {
    const w = wanted;
    if (!w || !context || context.state !== "running" || !musicPaths[w.name])
      return;
    decoded(w.name).then(function (buffer) {
      if (wanted !== w || piece || context.state !== "running")
        return;
      const now = context.currentTime;
      const when = Math.max(now, w.at);
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = w.loop;
      const gain = context.createGain();
      gain.gain.setValueAtTime(w.fade > 0 ? 0 : 1, when);
      if (w.fade > 0)
        gain.gain.linearRampToValueAtTime(1, when + w.fade);
      source.connect(gain);
      gain.connect(musicLevel);
      source.start(when);
      piece = { source: source, gain: gain, name: w.name };
      source.onended = function () {
        if (piece && piece.source === source)
          piece = null;
      };
      window.vornMusicStarted.push({ name: w.name, loop: w.loop });
    }, function () {});
  }

  window.vornMusicNow = function () {
    return wanted ? wanted.name : null;
  };

  window.vornMusic = {
    load(name, path) {
      musicPaths[name] = path;
    },
    play(name, loop, fadeMs, delayMs) {
      audio();
      const now = context ? context.currentTime : 0;
      if (context)
        fadeOutPiece(fadeMs / 1000);
      wanted = { name: name, loop: loop, fade: fadeMs / 1000, at: now + delayMs / 1000 };
      startWanted();
    },
    stop(fadeMs) {
      wanted = null;
      if (context)
        fadeOutPiece(fadeMs / 1000);
    },
    level(percent, ms) {
      if (!musicLevel)
        return;
      const now = context.currentTime;
      musicLevel.gain.setValueAtTime(musicLevel.gain.value, now);
      musicLevel.gain.linearRampToValueAtTime(percent / 100, now + Math.max(0.01, ms / 1000));
    },
    // The viewer hears the music at 1x only.
    hush(on) {
      musicHushed = on;
      if (musicVolume)
        musicVolume.gain.value = on ? 0 : musicVolumeValue;
    },
    volume(percent) {
      musicVolumeValue = percent / 100;
      if (musicVolume && !musicHushed)
        musicVolume.gain.value = musicVolumeValue;
    },
  };

  window.vornSoundState = function () {
    if (!Context)
      return "none";
    if (!context || context.state !== "running")
      return "waiting";
    return muted ? "muted" : "running";
  };

  window.vornSound = {
    // A sound file of the packed data, decoded for playing.
    load(name, path) {
      const c = audio();
      if (!c)
        return;
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        console.warn("vorn: " + path + ": cannot be read; that sound stays silent");
        return;
      }
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      c.decodeAudioData(copy).then(function (buffer) {
        buffers[name] = buffer;
        window.vornSoundsDecoded++;
        if (loopCue && !hushed && loopCue.sound === name && !voices[loopCue.voice])
          play(loopCue);
      }, function (e) {
        console.warn("vorn: " + path + ": cannot be decoded (" + e + "); that sound stays silent");
      });
    },
    start(pass, name, voice, volume, pan, loop) {
      const cue = { pass: pass, sound: name, voice: voice, volume: volume, pan: pan, loop: loop };
      if (hushed)
        cue.hushed = true;
      if (window.vornSounds.length < MAX_LISTED)
        window.vornSounds.push(cue);
      if (loop)
        loopCue = cue;
      if (!hushed)
        play(cue);
    },
    // Hushed, nothing plays and nothing starts (a replay watched fast, or
    // played unseen); lifted, the looped background comes back.
    hush(on) {
      if (on === hushed)
        return;
      hushed = on;
      if (!context)
        return;
      if (hushed) {
        for (let v = 0; v < voices.length; v++)
          fadeOut(v, FADE);
      } else if (loopCue) {
        play(loopCue);
      }
    },
    stopAll() {
      loopCue = null;
      if (context)
        for (let v = 0; v < voices.length; v++)
          fadeOut(v, END_FADE);
    },
    change(voice, volume, pan, ms) {
      change(voice, volume, pan, ms / 1000);
    },
    fadeOut(voice, ms) {
      if (loopCue && loopCue.voice === voice)
        loopCue = null;
      if (context)
        fadeOut(voice, ms / 1000);
    },
    volume(percent) {
      effectsVolume = percent / 100;
      if (effects)
        effects.gain.value = effectsVolume;
    },
    toggleMuted() {
      muted = !muted;
      if (master)
        master.gain.value = muted ? 0 : 1;
      const button = document.getElementById("sound");
      if (button)
        button.textContent = muted ? "Sound off" : "Sound on";
    },
  };

  const button = document.getElementById("sound");
  if (button)
    button.addEventListener("click", function () {
      window.vornSound.toggleMuted();
    });
})();
