// The battle's sounds in the window, through SDL_mixer: the session's cues
// (session/figures/sound_cues.h) played on the mixer's channels, one channel a
// voice, at the player's volume. On a machine without sound the game plays
// on silently, having said so in one line.
#pragma once

#include "hosts/window/sdl_host.h"
#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/figures/sound_files.h"
#include "session/program/options.h"

#include <mutex>

struct Mix_Chunk;
// SDL_mixer's own name for it.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
typedef struct _Mix_Music Mix_Music;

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
    void change(int voice, int volume, int pan, int ms) override;
    void fade_out(int voice, int ms) override;

private:
    void apply_volume();
    void play(const session::sound_cue &c);
    void place(int channel, int volume, int pan);

    bool opened = false;
    Mix_Chunk *chunks[session::SOUND_COUNT] = {};
    int channels[session::VOICES] = {};   // the mixer channel each voice plays on
    int volume_ = 100;
    bool muted_ = false, hushed = false;
    bool looping = false;
    session::sound_cue loop{};
};

// The music in the window, on SDL_mixer's music channel, which plays one
// piece at a time: a piece that takes over from another begins once the
// other has faded out. The mixer's music is driven from a timer of its own
// every MUSIC_TICK_MS, which carries out the fades, the pieces' starts
// after their delay, and the level moving, so that the game never waits
// for it.
class MusicOut : public session::MusicOutput {
public:
    MusicOut() = default;
    MusicOut(const MusicOut &) = delete;
    MusicOut &operator=(const MusicOut &) = delete;
    ~MusicOut() override;

    // Reads the bank's pieces into the mixer, which SoundOut has opened; a
    // file the mixer cannot read gets one warning line and stays silent.
    void open(const session::MusicBank &bank);
    void close();

    // The player's music volume, 0..100.
    void set_volume(int percent);
    // Muted (F8) or hushed (a replay watched at another speed than 1x),
    // the music goes on unheard.
    void set_muted(bool on);
    void set_hushed(bool on) override;

    void play(session::music_id m, bool loop, int fade_ms, int delay_ms) override;
    void stop(int fade_ms) override;
    void set_level(int percent, int ms) override;

private:
    static unsigned int tick_of(unsigned int interval, void *self);
    void tick();
    int level_now(unsigned int now) const;

    std::mutex lock;
    bool opened = false;
    Mix_Music *pieces[session::MUSIC_COUNT] = {};
    int timer = 0;
    // What is asked for, which the timer carries out.
    int next = -1;   // the piece to begin, or -1
    bool next_loops = false;
    int next_fade = 0;
    unsigned int next_at = 0;   // SDL ticks
    int fade_ms = 0;
    bool stopping = false;
    // The level moves from `level_from` to `level_to` between these times.
    int level_from = 100, level_to = 100;
    unsigned int level_since = 0, level_until = 0;
    int volume_ = 100;
    bool muted_ = false, hushed_ = false;
};

}

namespace win {

// The battle's sounds and the music in the window: the files checked, the
// mixer opened, the player's volumes, and F8 to switch both off and on.
struct Sound {
    session::SoundBank bank;
    session::MusicBank music_bank;
    SoundOut out;
    MusicOut music;
    Sound(SdlHost &window, const session::vorn_options &o, int volume, int music_volume);
    void close();
};

}
