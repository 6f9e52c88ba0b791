#include "hosts/browser/web_sound.h"

#include <emscripten.h>

#include <string>

namespace web {

namespace {

EM_JS(void, page_sound_load, (const char *name, const char *path),
      { vornSound.load(UTF8ToString(name), UTF8ToString(path)); });

EM_JS(void, page_sound_start, (int pass, const char *name, int voice, int volume, int pan, int loop),
      { vornSound.start(pass, UTF8ToString(name), voice, volume, pan, loop != 0); });

EM_JS(void, page_sound_stop_all, (), { vornSound.stopAll(); });

EM_JS(void, page_sound_toggle_muted, (), { vornSound.toggleMuted(); });

EM_JS(void, page_sound_hush, (int on), { vornSound.hush(on != 0); });

}

void WebSound::load(const session::SoundBank &bank)
{
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        auto s = static_cast<session::sound_id>(k);
        if (bank.has(s))
            page_sound_load(session::sound_name(s), ("/" + session::sound_file(s)).c_str());
    }
}

void WebSound::start(const session::sound_cue &c)
{
    page_sound_start(static_cast<int>(c.pass), session::sound_name(c.sound), c.voice, c.volume, c.pan, c.loop);
}

void WebSound::stop_all() { page_sound_stop_all(); }

void WebSound::toggle_muted() { page_sound_toggle_muted(); }

void WebSound::set_hushed(bool on)
{
    if (on == hushed)
        return;
    hushed = on;
    page_sound_hush(on ? 1 : 0);
}

}
