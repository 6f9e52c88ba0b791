// The battle's sounds in the window, through SDL_mixer: the session's cues
// (session/figures/sound_cues.h) played on the mixer's channels, one channel a
// voice, at the player's volume. On a machine without sound the game plays
// on silently, having said so in one line.
#pragma once

#include "hosts/window/sdl_host.h"
#include "session/figures/sound_cues.h"
#include "session/figures/sound_files.h"
#include "session/program/options.h"

struct Mix_Chunk;

namespace win {

// The key that switches the sound off and on: F8, by its place on the
// keyboard (its USB usage, the window system's scancode).
constexpr int MUTE_KEY = 0x41;

class SoundOut : public session::SoundOutput {
public:
    SoundOut() = default;
    SoundOut(const SoundOut &) = delete;
    SoundOut &operator=(const SoundOut &) = delete;
    ~SoundOut() override;

    // Opens the mixer (the window system must be started) and reads the
    // bank's sounds into it; a file the mixer cannot read gets one warning
    // line and stays silent. False, with one line on stderr, when there is
    // no sound to be had: the output then stays silent.
    bool open(const session::SoundBank &bank);
    // Closes the mixer, before the window system stops.
    void close();

    // The player's volume, 0..100 (100: as the cues ask).
    void set_volume(int percent);
    int volume() const { return volume_; }
    // Muted, nothing is heard, but the cues go on playing unheard, so that
    // unmuting brings back the sounds of the battle as it goes on.
    void set_muted(bool on);
    void toggle_muted() { set_muted(!muted_); }
    bool muted() const { return muted_; }
    // Hushed (a replay watched faster than twice its speed), nothing plays
    // and nothing starts; the looped background comes back when lifted.
    void set_hushed(bool on) override;

    void start(const session::sound_cue &c) override;
    void stop_all() override;

private:
    void apply_volume();
    void play(const session::sound_cue &c);

    bool opened = false;
    Mix_Chunk *chunks[session::SOUND_COUNT] = {};
    int channels[session::VOICES] = {};   // the mixer channel each voice plays on
    int volume_ = 100;
    bool muted_ = false, hushed = false;
    bool looping = false;
    session::sound_cue loop{};
};

}

namespace win {

// The battle's sounds in the window: the files checked, the mixer opened,
// the player's volume, and F8 to switch the sound off and on.
struct Sound {
    session::SoundBank bank;
    SoundOut out;
    Sound(SdlHost &window, const session::vorn_options &o, int volume);
};

}
