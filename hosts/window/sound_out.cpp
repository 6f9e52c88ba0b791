/*
 * Plays the battle's sounds and music through SDL_mixer and ties both to one mute key. SoundOut
 * opens the mixer, loads the sounds and turns each cue into a channel, a level and a panning; it
 * has to be open before the music is loaded and closed after it. MusicOut works by request: calls
 * such as play() and stop() note what is wanted under a mutex, and a timer's tick carries it out.
 * Sound owns both and keeps their opening, closing and muting in step.
 */
#include "hosts/window/sound_out.h"

#include "session/base/say.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace win {

static_assert(MUTE_KEY == SDL_SCANCODE_F8, "the mute key is F8");

namespace {

// While the mixer looks for a sound device, what the system's sound
// libraries print on stderr about devices they cannot find (a machine
// without sound gets a dozen such lines) goes nowhere; the game says in one
// line of its own what came of it.
class QuietStderr {
public:
    // Keeps a copy of the real stderr before pointing the descriptor at /dev/null, and redirects
    // only when both descriptors were had: without the copy there would be no way back.
    QuietStderr()
    {
        // Unbuffered: nothing of the game's own is waiting to go.
        (void)std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStderr()
    {
        (void)std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

private:
    int saved;
};

constexpr int OUTPUT_RATE = 44100;
// 1024 frames at 44100 a second are about 23 ms of sound; a larger buffer would make the cues lag
// more.
constexpr int BUFFER_FRAMES = 1024;
// A sound that a voice's next one cuts, or that the end of a battle stops,
// fades out over this long instead of breaking off with a click.
constexpr int FADE_MS = 15, END_FADE_MS = 80;

int mixer_level(int percent) { return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100; }

}

SoundOut::~SoundOut() { close(); }

bool SoundOut::open(const session::SoundBank &bank)
{
    if (opened)
        return true;
    std::string why;
    {
        // Lives only for this block, so that stderr is back before the failure line below is
        // printed.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, BUFFER_FRAMES) != 0) {
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) {
        session::say("vorn: no sound (%s); the battle goes on silently\n", why.c_str());
        return false;
    }
    opened = true;
    // Two channels a voice: the one fading out what was cut, the other
    // playing the new sound.
    Mix_AllocateChannels(2 * session::VOICES);
    // Voice v owns channels 2v and 2v + 1. play() switches before it starts a sound, so a voice's
    // first sound comes out on the odd one.
    for (int v = 0; v < session::VOICES; v++)
        channels[v] = 2 * v;
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        auto s = static_cast<session::sound_id>(k);
        if (!bank.has(s))
            continue;
        std::string path = session::sound_file(s);
        chunks[k] = Mix_LoadWAV(path.c_str());
        if (!chunks[k])
            session::say("vorn: %s: %s; that sound stays silent\n", path.c_str(), Mix_GetError());
    }
    apply_volume();
    return true;
}

void SoundOut::close()
{
    if (!opened)
        return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk *&c : chunks) {
        if (c)
            Mix_FreeChunk(c);
        c = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

void SoundOut::apply_volume()
{
    if (opened)
        Mix_MasterVolume(muted_ || hushed ? 0 : mixer_level(volume_));
}

void SoundOut::set_volume(int percent)
{
    volume_ = std::clamp(percent, 0, 100);
    apply_volume();
}

void SoundOut::set_muted(bool on)
{
    muted_ = on;
    apply_volume();
}

void SoundOut::set_hushed(bool on)
{
    // Without this check a repeated lift would start the looped sound a second time.
    if (on == hushed)
        return;
    hushed = on;
    if (opened && hushed)
        Mix_HaltChannel(-1);
    apply_volume();
    if (!hushed && looping)
        play(loop);
}

// Starts a cue on the voice's other channel while the old sound fades out on the current one:
// voice 3, now on channel 6, goes to 7, and to 6 again for the next. A cue whose file did not load
// still cuts the voice, but leaves its channel as it was.
void SoundOut::play(const session::sound_cue &c)
{
    Mix_Chunk *chunk = chunks[static_cast<int>(c.sound)];
    if (!opened || c.voice < 0 || c.voice >= session::VOICES)
        return;
    int &channel = channels[c.voice];
    if (Mix_Playing(channel))
        Mix_FadeOutChannel(channel, FADE_MS);
    if (!chunk)
        return;
    channel = 2 * c.voice + (channel == 2 * c.voice ? 1 : 0);
    place(channel, c.volume, c.pan);
    Mix_PlayChannel(channel, chunk, c.loop ? -1 : 0);
}

void SoundOut::place(int channel, int volume, int pan)
{
    Mix_Volume(channel, mixer_level(volume));
    // Full on the side it leans to, less on the other.
    pan = std::clamp(pan, -100, 100);
    // At pan 50 the left side gets 255 * 50 / 100 = 127 and the right stays at 255; at -100 the
    // right gets 0.
    auto left = static_cast<Uint8>(255 * std::min(100, 100 - pan) / 100);
    auto right = static_cast<Uint8>(255 * std::min(100, 100 + pan) / 100);
    Mix_SetPanning(channel, left, right);
}

void SoundOut::change(int voice, int volume, int pan, int)
{
    if (voice < 0 || voice >= session::VOICES)
        return;
    // The remembered loop follows the change even while hushed, so that it comes back with its
    // latest volume and pan.
    if (looping && loop.voice == voice)
        loop.volume = volume, loop.pan = pan;
    if (opened && !hushed && Mix_Playing(channels[voice]))
        place(channels[voice], volume, pan);
}

void SoundOut::fade_out(int voice, int ms)
{
    if (voice < 0 || voice >= session::VOICES)
        return;
    if (looping && loop.voice == voice)
        looping = false;
    if (opened && Mix_Playing(channels[voice]))
        Mix_FadeOutChannel(channels[voice], std::max(1, ms));
}

void SoundOut::start(const session::sound_cue &c)
{
    // Noted even while hushed, since set_hushed() starts it when the hush is lifted; a cue that
    // does not loop is dropped then.
    if (c.loop) {
        looping = true;
        loop = c;
    }
    if (!hushed)
        play(c);
}

void SoundOut::stop_all()
{
    looping = false;
    if (opened)
        Mix_FadeOutChannel(-1, END_FADE_MS);
}

}

namespace win {

namespace {
constexpr unsigned int MUSIC_TICK_MS = 20;
}

MusicOut::~MusicOut() { close(); }

void MusicOut::open(const session::MusicBank &bank)
{
    if (opened || SDL_InitSubSystem(SDL_INIT_TIMER) != 0)
        return;
    Mix_Init(MIX_INIT_OGG);
    for (int k = 0; k < session::MUSIC_COUNT; k++) {
        auto m = static_cast<session::music_id>(k);
        if (!bank.has(m))
            continue;
        std::string path = session::music_file(m);
        pieces[k] = Mix_LoadMUS(path.c_str());
        if (!pieces[k])
            session::say("vorn: %s: %s; that music stays silent\n", path.c_str(), Mix_GetError());
    }
    opened = true;
    // Started last: the loading above takes no lock, so no tick may run before it is done.
    timer = SDL_AddTimer(MUSIC_TICK_MS, tick_of, this);
}

void MusicOut::close()
{
    if (timer)
        SDL_RemoveTimer(timer);
    timer = 0;
    // A tick under way ends before the music goes.
    std::lock_guard<std::mutex> hold(lock);
    if (!opened)
        return;
    opened = false;
    Mix_HaltMusic();
    for (Mix_Music *&p : pieces) {
        if (p)
            Mix_FreeMusic(p);
        p = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

// Runs on SDL's timer thread, hence the mutex; returning the interval keeps the timer going, where
// 0 would end it.
unsigned int MusicOut::tick_of(unsigned int interval, void *self)
{
    static_cast<MusicOut *>(self)->tick();
    return interval;
}

// The level on its straight way between two values: going from 100 to 40 over 1000 ms, it is 100 -
// 60 * 250 / 1000 = 85 after 250 ms. Equal times mean no move, and checking for them keeps `span`
// from being 0.
int MusicOut::level_now(unsigned int now) const
{
    if (SDL_TICKS_PASSED(now, level_until) || level_until == level_since)
        return level_to;
    long span = static_cast<long>(level_until - level_since), gone = static_cast<long>(now - level_since);
    return static_cast<int>(level_from + (level_to - level_from) * gone / span);
}

// Sets the volume, then carries out a stop, then a start that is due. When another piece still
// plays, that one is faded out and the new one stays pending, so that later ticks try again until
// the channel is free. A piece that did not load is dropped when its turn comes.
void MusicOut::tick()
{
    std::lock_guard<std::mutex> hold(lock);
    if (!opened)
        return;
    unsigned int now = SDL_GetTicks();
    Mix_VolumeMusic(muted_ || hushed_ ? 0 : MIX_MAX_VOLUME * volume_ / 100 * level_now(now) / 100);
    bool playing = Mix_PlayingMusic() != 0, going = Mix_FadingMusic() == MIX_FADING_OUT;
    if (stopping && playing && !going)
        Mix_FadeOutMusic(std::max(1, fade_ms));
    stopping = false;
    if (next < 0 || !SDL_TICKS_PASSED(now, next_at))
        return;
    if (!playing) {
        if (pieces[next])
            Mix_FadeInMusic(pieces[next], next_loops ? -1 : 1, next_fade);
        next = -1;
    } else if (!going) {
        // The piece before goes out first: the channel holds one.
        Mix_FadeOutMusic(std::max(1, next_fade));
    }
}

void MusicOut::set_volume(int percent)
{
    std::lock_guard<std::mutex> hold(lock);
    volume_ = std::clamp(percent, 0, 100);
}

void MusicOut::set_muted(bool on)
{
    std::lock_guard<std::mutex> hold(lock);
    muted_ = on;
}

void MusicOut::set_hushed(bool on)
{
    std::lock_guard<std::mutex> hold(lock);
    hushed_ = on;
}

// Holds one request: a later play() replaces one still waiting, and stop() drops it, so a stop has
// to come before the play that follows it.
void MusicOut::play(session::music_id m, bool loop, int fade, int delay_ms)
{
    std::lock_guard<std::mutex> hold(lock);
    next = static_cast<int>(m);
    next_loops = loop;
    next_fade = std::max(0, fade);
    next_at = SDL_GetTicks() + static_cast<unsigned int>(std::max(0, delay_ms));
}

void MusicOut::stop(int fade)
{
    std::lock_guard<std::mutex> hold(lock);
    next = -1;
    stopping = true;
    fade_ms = fade;
}

void MusicOut::set_level(int percent, int ms)
{
    std::lock_guard<std::mutex> hold(lock);
    unsigned int now = SDL_GetTicks();
    // Read before the new target is set, so that a move cut short goes on from the level reached
    // instead of jumping.
    level_from = level_now(now);
    level_to = std::clamp(percent, 0, 100);
    level_since = now;
    level_until = now + static_cast<unsigned int>(std::max(0, ms));
}

Sound::Sound(SdlHost &window, const session::vorn_options &o, int volume, int music_volume)
{
    session::load_banks(bank, music_bank, [](const std::string &line) { session::say("vorn: %s\n", line.c_str()); });
    if (out.open(bank))
        music.open(music_bank);
    out.set_volume(volume);
    out.set_muted(o.mute);
    music.set_volume(music_volume);
    music.set_muted(o.mute);
    // The callback holds `this`, so the Sound must stay where it is while the window may call it.
    // The music takes over the sounds' mute state instead of toggling its own, so one press sets
    // both alike.
    window.keep_key(MUTE_KEY, [this] {
        out.toggle_muted();
        music.set_muted(out.muted());
    });
}

void Sound::close()
{
    music.close();
    out.close();
}

}
