// The battle's sounds in the browser: the session's cues (session/
// sound_cues.h) handed to the page, which plays them through Web Audio
// (hosts/browser/sound.js, the object `vornSound`) from the sound files of
// the packed data, once the player's first click or key lets it.
#pragma once

#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/figures/sound_files.h"

namespace web {

// The key that switches the sound off and on: F8, as a USB usage.
constexpr int MUTE_KEY = 0x41;

class WebSound : public session::SoundOutput {
public:
    // Has the page decode the bank's sound files.
    void load(const session::SoundBank &bank);
    void start(const session::sound_cue &c) override;
    void stop_all() override;
    void change(int voice, int volume, int pan, int ms) override;
    void fade_out(int voice, int ms) override;
    // The player's volume of the battle's sounds, 0..100.
    void set_volume(int percent);
    // The player's mute key.
    void toggle_muted();
    // Hushed (a replay watched faster than twice its speed, or a pass played
    // unseen), nothing plays and nothing starts; the looped background
    // comes back when it is lifted.
    void set_hushed(bool on) override;

private:
    bool hushed = false;
};

// The music in the page: the session's pieces handed to `vornMusic`, which
// decodes each from the packed data when it is first asked for and plays it
// through Web Audio, under the same mute key as the sounds.
class WebMusic : public session::MusicOutput {
public:
    void load(const session::MusicBank &bank);
    void play(session::music_id m, bool loop, int fade_ms, int delay_ms) override;
    void stop(int fade_ms) override;
    void set_level(int percent, int ms) override;
    // The player's music volume, 0..100.
    void set_volume(int percent);
    // Hushed: the viewer away from 1x.
    void set_hushed(bool on) override;
};

}
