// What the game asks of the page (page.js's vornPage, and sound.js's
// vornSound and vornMusic), as functions of the game's own, declared in
// page_calls.h. The page's objects live on the browser's main thread. In the
// build with threads the game runs on a thread of its own: each of these is
// then called on the main thread and waited for (the game's memory is
// shared, so a pointer means the same there). In the build without threads
// the game runs on the main thread and they are plain calls.
mergeInto(LibraryManager.library, {
  page_graphics_mode__proxy: "sync",
  page_graphics_mode__sig: "v",
  page_graphics_mode: function() { vornPage.graphicsMode(); },

  page_show__proxy: "sync",
  page_show__sig: "viii",
  page_show: function(rgba, w, h) { vornPage.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h); },

  // The page's events into records of 136 bytes (web::page_event): the kind
  // at 0, eight numbers at 8, the key's place at 72 and its meaning at 104.
  $page_events_into: function(events, most, leaving) {
    var n = 0, e;
    while (n < most && (e = vornPage.takeEvent())) {
      var at = events + n * 136;
      HEAP32[at >> 2] = e.kind;
      for (var i = 0; i < 8; i++)
        HEAPF64[(at + 8 >> 3) + i] = (e.n && e.n[i]) || 0;
      stringToUTF8(e.code || "", at + 72, 32);
      stringToUTF8(e.key || "", at + 104, 32);
      n++;
    }
    HEAP32[leaving >> 2] = vornPage.leaving() ? 1 : 0;
    return n;
  },

  page_take_events__deps: ["$page_events_into"],
  page_take_events__proxy: "sync",
  page_take_events__sig: "iiii",
  page_take_events: function(events, most, leaving) { return page_events_into(events, most, leaving); },

  page_pass__deps: ["$page_events_into"],
  page_pass__proxy: "sync",
  page_pass__sig: "iidiiiiii",
  page_pass: function(pass, now, rgba, w, h, events, most, leaving) {
    if (rgba)
      vornPage.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
    vornPage.flipped(pass, now);
    return page_events_into(events, most, leaving);
  },

  page_link_start__proxy: "sync",
  page_link_start__sig: "viiiiiii",
  page_link_start: function(link, flips_at, flip_ring, events_at, event_ring, picture_at, pixels) {
    vornPage.linked(HEAPU8.buffer, {
      base: link, flips: link + flips_at, flipRing: flip_ring, events: link + events_at, eventRing: event_ring,
      picture: link + picture_at, pixels: pixels
    });
  },

  page_flipped_at__proxy: "sync",
  page_flipped_at__sig: "vid",
  page_flipped_at: function(pass, now) { vornPage.flipped(pass, now); },

  page_screen__proxy: "sync",
  page_screen__sig: "vi",
  page_screen: function(name) { vornPage.screen(UTF8ToString(name)); },

  page_notice__proxy: "sync",
  page_notice__sig: "vi",
  page_notice: function(text) { vornPage.notice(UTF8ToString(text)); },

  page_viewer_title__proxy: "sync",
  page_viewer_title__sig: "vi",
  page_viewer_title: function(text) { vornPage.viewerTitle(UTF8ToString(text)); },

  // ---- The page's storage -------------------------------------------------

  // The text under vorn.NAME, in memory the caller frees; null when there is
  // none, or when the storage cannot be used (*failed set).
  page_storage_get__proxy: "sync",
  page_storage_get__sig: "iii",
  page_storage_get: function(name, failed) {
    try {
      var v = window.localStorage.getItem("vorn." + UTF8ToString(name));
      return v == null ? 0 : allocateUTF8(v);
    } catch (e) {
      HEAP32[failed >> 2] = 1;
      return 0;
    }
  },

  page_storage_set__proxy: "sync",
  page_storage_set__sig: "iii",
  page_storage_set: function(name, text) {
    try {
      window.localStorage.setItem("vorn." + UTF8ToString(name), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  page_storage_set_aside__proxy: "sync",
  page_storage_set_aside__sig: "ii",
  page_storage_set_aside: function(name) {
    try {
      var key = "vorn." + UTF8ToString(name);
      var v = window.localStorage.getItem(key);
      if (v != null)
        window.localStorage.setItem(key + ".bad", v);
      window.localStorage.removeItem(key);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ---- The front end's dealings with the page -------------------------------

  page_quit__proxy: "sync",
  page_quit__sig: "v",
  page_quit: function() { vornPage.quit(); },

  page_ended__proxy: "sync",
  page_ended__sig: "viiiiiiiiiii",
  page_ended: function(winner, player_start, player_left, computer_start, computer_left, passes, length, last_pass,
                       last, replay_path, replay_name) {
    var result = {
      winner: winner,
      player: {start: player_start, left: player_left},
      computer: {start: computer_start, left: computer_left},
      passes: passes,
      length: UTF8ToString(length),
      lastPass: last_pass,
      replay: replay_path ? {path: UTF8ToString(replay_path), name: UTF8ToString(replay_name)} : null
    };
    if (last)
      vornPage.ended(result);
    else
      vornPage.battleEnded(result);
  },

  // A replay the page was handed to watch: where it put it, and the name it
  // goes by; 0 when there is none.
  page_replay_to_watch__proxy: "sync",
  page_replay_to_watch__sig: "iiii",
  page_replay_to_watch: function(path, name, size) {
    var r = vornPage.replayToWatch();
    if (!r)
      return 0;
    stringToUTF8(r.path, path, size);
    stringToUTF8(r.name, name, size);
    return 1;
  },

  page_watching__proxy: "sync",
  page_watching__sig: "vi",
  page_watching: function(name) { vornPage.watching(UTF8ToString(name)); },

  page_battle_to_take__proxy: "sync",
  page_battle_to_take__sig: "iii",
  page_battle_to_take: function(id, size) {
    var b = vornPage.battleToTake();
    if (!b)
      return 0;
    stringToUTF8(b, id, size);
    return 1;
  },

  page_battle_taken__proxy: "sync",
  page_battle_taken__sig: "viii",
  page_battle_taken: function(id, name, why) {
    vornPage.battleTaken(UTF8ToString(id), UTF8ToString(name), why ? UTF8ToString(why) : null);
  },

  page_watched__proxy: "sync",
  page_watched__sig: "viii",
  page_watched: function(refused, text, goes_on) { vornPage.watched(refused != 0, UTF8ToString(text), goes_on != 0); },

  // ---- Sounds and music ---------------------------------------------------

  page_sound_load__proxy: "sync",
  page_sound_load__sig: "vii",
  page_sound_load: function(name, path) { vornSound.load(UTF8ToString(name), UTF8ToString(path)); },

  page_sound_start__proxy: "sync",
  page_sound_start__sig: "viiiiii",
  page_sound_start: function(pass, name, voice, volume, pan, loop) {
    vornSound.start(pass, UTF8ToString(name), voice, volume, pan, loop != 0);
  },

  page_sound_stop_all__proxy: "sync",
  page_sound_stop_all__sig: "v",
  page_sound_stop_all: function() { vornSound.stopAll(); },

  page_sound_toggle_muted__proxy: "sync",
  page_sound_toggle_muted__sig: "v",
  page_sound_toggle_muted: function() { vornSound.toggleMuted(); },

  page_sound_hush__proxy: "sync",
  page_sound_hush__sig: "vi",
  page_sound_hush: function(on) { vornSound.hush(on != 0); },

  page_sound_change__proxy: "sync",
  page_sound_change__sig: "viiii",
  page_sound_change: function(voice, volume, pan, ms) { vornSound.change(voice, volume, pan, ms); },

  page_sound_fade_out__proxy: "sync",
  page_sound_fade_out__sig: "vii",
  page_sound_fade_out: function(voice, ms) { vornSound.fadeOut(voice, ms); },

  page_sound_volume__proxy: "sync",
  page_sound_volume__sig: "vi",
  page_sound_volume: function(percent) { vornSound.volume(percent); },

  page_music_load__proxy: "sync",
  page_music_load__sig: "vii",
  page_music_load: function(name, path) { vornMusic.load(UTF8ToString(name), UTF8ToString(path)); },

  page_music_play__proxy: "sync",
  page_music_play__sig: "viiii",
  page_music_play: function(name, loop, fade_ms, delay_ms) {
    vornMusic.play(UTF8ToString(name), loop != 0, fade_ms, delay_ms);
  },

  page_music_stop__proxy: "sync",
  page_music_stop__sig: "vi",
  page_music_stop: function(fade_ms) { vornMusic.stop(fade_ms); },

  page_music_level__proxy: "sync",
  page_music_level__sig: "vii",
  page_music_level: function(percent, ms) { vornMusic.level(percent, ms); },

  page_music_volume__proxy: "sync",
  page_music_volume__sig: "vi",
  page_music_volume: function(percent) { vornMusic.volume(percent); },

  page_music_hush__proxy: "sync",
  page_music_hush__sig: "vi",
  page_music_hush: function(on) { vornMusic.hush(on != 0); },

  // ---- SHA-256 --------------------------------------------------------------

  // The SHA-256 of the file at path, by the browser's Web Crypto, as 64
  // hexadecimal digits into out (65 bytes); *done becomes 1 when they are
  // there and 2 when the page cannot tell them. The digest comes later, so
  // the caller waits for *done (page_sha256 in web_hash.cpp).
  page_sha256_start__proxy: "sync",
  page_sha256_start__sig: "viii",
  page_sha256_start: function(path, out, done) {
    var finish = function(hex) {
      if (hex && hex.length == 64)
        stringToUTF8(hex, out, 65);
#if USE_PTHREADS
      Atomics.store(HEAP32, done >> 2, hex && hex.length == 64 ? 1 : 2);
      Atomics.notify(HEAP32, done >> 2);
#else
      HEAP32[done >> 2] = hex && hex.length == 64 ? 1 : 2;
#endif
    };
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      finish("");
      return;
    }
    vornPage.sha256(bytes).then(finish, function() { finish(""); });
  },
});
