/*
 * Decides which piece of music plays and tells the output only when that changes. `now` remembers
 * the piece, or -1 for silence, and is changed only in play and stop, even when there is no
 * output. A battle's pass 0 starts the approach, later passes swap it with the fighting as blows
 * come and cease, and the end of the battle replaces either.
 */
#include "session/figures/soundscape.h"

#include <cstring>

namespace session {

music_id battle_music(long pass, long last_blow, music_id now)
{
    if (last_blow < 0)
        return music_id::approach;
    if (last_blow == pass)
        return music_id::fighting;
    // Only a blow starts the fighting; this line merely holds it. After a blow at pass 100 it
    // lasts through pass 999, and pass 1000, 900 passes on, calls for the approach.
    return now == music_id::fighting && pass - last_blow < CALM_PASSES ? music_id::fighting : music_id::approach;
}

Soundscape::Soundscape(const BattleEvents &e, SoundCues &c, const MusicBank &b, MusicOutput *o)
    : events(e), cues(c), bank(b), out(o)
{
}

void Soundscape::play(music_id m, int fade_ms, int delay_ms)
{
    if (now == static_cast<int>(m))
        return;
    if (!bank.has(m)) {
        stop(fade_ms);
        return;
    }
    now = static_cast<int>(m);
    if (out)
        out->play(m, music_loops(m), fade_ms, delay_ms);
}

void Soundscape::stop(int fade_ms)
{
    if (now < 0)
        return;
    now = -1;
    if (out)
        out->stop(fade_ms);
}

void Soundscape::screen(const char *name)
{
    for (const char *lists : {"title", "settings", "replays", "briefing", "random"})
        if (std::strcmp(name, lists) == 0)
            play(music_id::title, TO_TITLE_MS);
}

void Soundscape::paused(bool on)
{
    if (out)
        out->set_level(on ? PAUSED_LEVEL : 100, on ? 300 : 600);
    cues.lower_wind(on ? PAUSED_LEVEL : 100);
}

void Soundscape::menu(menu_sound s)
{
    cues.menu(s == menu_sound::move     ? sound_id::menu_move
              : s == menu_sound::choose ? sound_id::menu_choose
                                        : sound_id::menu_back);
}

void Soundscape::after_flip(long pass, const std::string &)
{
    if (pass == 0) {
        last_blow = -1;
        if (out)
            out->set_level(100, 0);
        play(music_id::approach, TO_TITLE_MS);
        return;
    }
    for (const battle_event &e : events.last_pass())
        if (e.kind == happening::blow)
            last_blow = pass;
    // Between the battle's pieces; what the end or the front end plays is
    // not the battle's to change.
    if (now != static_cast<int>(music_id::approach) && now != static_cast<int>(music_id::fighting))
        return;
    music_id next = battle_music(pass, last_blow, static_cast<music_id>(now));
    play(next, next == music_id::fighting ? TO_FIGHTING_MS : TO_CALM_MS);
}

void Soundscape::ended(const battle_outcome &o, ending how)
{
    if (how != ending::wiped_out || o.winner == 0) {
        stop(BATTLE_END_MS);
        return;
    }
    // The battle's music goes out under the call; the piece comes after it.
    sound_id call = o.winner > 0 ? sound_id::victory : sound_id::defeat;
    // A call of 90 passes gives 1500 + 300 = 1800 ms; a silent one leaves just the 300.
    int after_call = static_cast<int>(cues.bank_passes(call) * 1000 / 60) + 300;
    // Must come before play: with `now` already -1, a missing victory or defeat piece makes play's
    // own stop do nothing, so this slow fade is not replaced by one of 0 ms.
    stop(BATTLE_END_MS);
    play(o.winner > 0 ? music_id::victory : music_id::defeat, 0, after_call);
}

}
