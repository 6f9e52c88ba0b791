/*
 * Passes the session's sound and music calls on to the page's own functions; nothing is decoded or
 * mixed here. Each load walks the ids below its count and gives the page a name and a file for
 * those the bank holds. A later start or play picks its sound or piece by that same name, so both
 * sides must take it from the same function. The only state kept here is the sounds' hush flag.
 */
#include "hosts/browser/web_sound.h"

#include "hosts/browser/page_calls.h"

#include <string>

namespace web {

void WebSound::load(const session::SoundBank &bank)
{
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        auto s = static_cast<session::sound_id>(k);
        // The leading slash makes the path absolute, so it does not depend on the current folder.
        if (bank.has(s))
            page_sound_load(session::sound_name(s), ("/" + session::sound_file(s)).c_str());
    }
}

void WebSound::start(const session::sound_cue &c)
{
    page_sound_start(static_cast<int>(c.pass), session::sound_name(c.sound), c.voice, c.volume, c.pan, c.loop);
}

void WebSound::stop_all() { page_sound_stop_all(); }

void WebSound::change(int voice, int volume, int pan, int ms) { page_sound_change(voice, volume, pan, ms); }

void WebSound::fade_out(int voice, int ms) { page_sound_fade_out(voice, ms); }

void WebSound::set_volume(int percent) { page_sound_volume(percent); }

void WebMusic::load(const session::MusicBank &bank)
{
    for (int k = 0; k < session::MUSIC_COUNT; k++) {
        auto m = static_cast<session::music_id>(k);
        if (bank.has(m))
            page_music_load(session::music_name(m), ("/" + session::music_file(m)).c_str());
    }
}

void WebMusic::play(session::music_id m, bool loop, int fade_ms, int delay_ms)
{
    page_music_play(session::music_name(m), loop ? 1 : 0, fade_ms, delay_ms);
}

void WebMusic::stop(int fade_ms) { page_music_stop(fade_ms); }

void WebMusic::set_level(int percent, int ms) { page_music_level(percent, ms); }

void WebMusic::set_volume(int percent) { page_music_volume(percent); }

void WebMusic::set_hushed(bool on) { page_music_hush(on ? 1 : 0); }

void WebSound::toggle_muted() { page_sound_toggle_muted(); }

void WebSound::set_hushed(bool on)
{
    // Only a change reaches the page, so a caller may repeat the same setting freely.
    if (on == hushed)
        return;
    hushed = on;
    page_sound_hush(on ? 1 : 0);
}

}
