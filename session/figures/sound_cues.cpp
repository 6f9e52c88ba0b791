#include "session/figures/sound_cues.h"

#include "game/vorn.h"

#include <algorithm>
#include <cstdlib>

namespace session {

namespace {

// Each sound's level at full volume, in percent of its file's: the battle's
// sounds leave room for six of them at once, with the player's own over
// them.
constexpr int LEVEL[SOUND_COUNT] = {
    24,   // sword-player
    24,   // sword-computer
    22,   // bow
    24,   // bolt
    26,   // fireball
    24,   // burst
    22,   // hit
    30,   // cry-player
    30,   // cry-computer
    45,   // move
    45,   // attack
    40,   // select
    70,   // victory
    70,   // defeat
    60,   // ambient: quiet in its file already
    25,   // menu-move
    35,   // menu-choose
    30,   // menu-back
    50,   // alert
};

// The battle's sounds in families, which share the voices: blows 0, shots
// 1, arrivals 2, cries 3; of the sounds of one pass the cries come first.
constexpr int FAMILY[SOUND_COUNT] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A sound is not cut for one this much quieter.
constexpr int LOUDER = 20;
// Nor is a sound cut before it has been heard this many passes: the strike
// at its start is what tells it.
constexpr long HEARD = 12;

constexpr int FAMILIES = 4;

// The wind fades away over this long at the end of a battle.
constexpr int WIND_FADE_MS = 3000;

// The nearest a sound off the view may be heard at, and the quietest.
constexpr int OFF_VIEW = 50, QUIETEST = 6;

struct candidate {
    sound_id sound;
    int volume, pan;
    size_t order;
};

// The sound of a battle event, if it has one.
bool battle_sound(const battle_event &e, sound_id &s)
{
    switch (e.kind) {
    case happening::blow: {
        // A shooter's blow is heard as its shot.
        int types = std::max(static_cast<int>(vorn::guytypes), vorn::format::UNIT_TYPES);
        if (!vorn::guy_attributes || e.type < 0 || e.type >= types || vorn::guy_attributes[e.type].shot)
            return false;
        s = e.type == 0                ? sound_id::sword_player
            : e.type == 1              ? sound_id::sword_computer
            : e.side == vorn::COMPUTER ? sound_id::sword_computer
                                       : sound_id::sword_player;
        return true;
    }
    case happening::shot:
        s = e.type == 2 ? sound_id::bolt : e.type == 3 ? sound_id::fireball : sound_id::bow;
        return true;
    case happening::burst: s = e.type == 2 || e.type == 3 ? sound_id::burst : sound_id::hit; return true;
    case happening::fall: s = e.side == vorn::COMPUTER ? sound_id::cry_computer : sound_id::cry_player; return true;
    default: return false;
    }
}

int level(sound_id s) { return LEVEL[static_cast<int>(s)]; }
int family(sound_id s) { return FAMILY[static_cast<int>(s)]; }

}

std::string cue_line(const sound_cue &c)
{
    return std::to_string(c.pass) + " " + sound_name(c.sound) + " voice " + std::to_string(c.voice) + " volume " +
           std::to_string(c.volume) + " pan " + std::to_string(c.pan) + (c.loop ? " loop" : "");
}

placing place(int x, int y, int view_x, int view_y)
{
    const int side = vorn::VIEW_SQUARES;
    // Half squares from the view's middle.
    int dx = 2 * (x - view_x) - (side - 1), dy = 2 * (y - view_y) - (side - 1);
    int pan = std::clamp(dx * 7, -90, 90);
    int off_x = std::max({0, view_x - x, x - (view_x + side - 1)});
    int off_y = std::max({0, view_y - y, y - (view_y + side - 1)});
    int off = std::max(off_x, off_y);
    if (off == 0)
        return {100 - std::max(std::abs(dx), std::abs(dy)), pan};
    int volume = OFF_VIEW * 8 / (8 + off);
    return {volume < QUIETEST ? 0 : volume, pan};
}

placing wind_place(int view_x, int view_y)
{
    const int world = vorn::WORLD_SIZE, side = vorn::VIEW_SQUARES;
    // Half squares from the world's middle to the view's.
    int dx = 2 * view_x + side - world, dy = 2 * view_y + side - world;
    int edge = std::max(std::abs(dx), std::abs(dy));   // 0 in the middle
    int reach = world - side;                          // at the edge
    return {55 + 45 * std::min(edge, reach) / std::max(1, reach), std::clamp(dx * 40 / std::max(1, reach), -40, 40)};
}

SoundCues::SoundCues(const BattleEvents &events, const SoundBank &bank, SoundOutput *out)
    : events(events), bank(bank), out(out)
{
}

void SoundCues::begin()
{
    list.clear();
    for (voice_state &v : voices)
        v = voice_state{};
    if (out)
        out->stop_all();
}

void SoundCues::start(long pass, sound_id s, int voice, int volume, int pan, bool loop)
{
    sound_cue c{pass, s, voice, std::clamp(volume, 1, 100), pan, loop};
    if (keeping)
        list.push_back(c);
    if (out)
        out->start(c);
}

void SoundCues::battle_sounds(long pass)
{
    std::vector<candidate> heard;
    const std::vector<battle_event> &all = events.last_pass();
    for (size_t i = 0; i < all.size(); i++) {
        sound_id s;
        if (!battle_sound(all[i], s) || !bank.has(s))
            continue;
        placing p = place(all[i].x, all[i].y, vorn::view_mapx, vorn::view_mapy);
        if (p.volume > 0)
            heard.push_back({s, p.volume * level(s) / 100, p.pan, i});
    }
    // Of each kind, the nearest few; then the most important first.
    std::stable_sort(heard.begin(), heard.end(), [](const candidate &a, const candidate &b) {
        return a.sound != b.sound ? a.sound < b.sound : a.volume > b.volume;
    });
    std::vector<candidate> chosen;
    for (size_t i = 0; i < heard.size(); i++)
        if (i < PER_PASS || heard[i - PER_PASS].sound != heard[i].sound)
            chosen.push_back(heard[i]);
    std::sort(chosen.begin(), chosen.end(), [](const candidate &a, const candidate &b) {
        if (family(a.sound) != family(b.sound))
            return family(a.sound) > family(b.sound);
        if (a.volume != b.volume)
            return a.volume > b.volume;
        return a.order < b.order;
    });
    for (const candidate &c : chosen) {
        int f = family(c.sound);
        int held[FAMILIES] = {};
        for (const voice_state &v : voices)
            if (v.until > pass)
                held[v.family]++;
        int take = -1;
        for (int v = 0; v < BATTLE_VOICES && take < 0; v++)
            if (voices[v].until <= pass)
                take = v;
        if (take < 0) {
            // None free: a family with its share gives up a voice to one
            // under it; a family with its share renews its own. Only a
            // sound heard long enough, and not clearly louder than the new
            // one, is cut: the oldest.
            bool under = held[f] < FAMILY_VOICES;
            for (int v = 0; v < BATTLE_VOICES; v++) {
                const voice_state &w = voices[v];
                bool pool = under ? held[w.family] >= FAMILY_VOICES : w.family == f;
                if (!pool || w.since + HEARD > pass || w.volume >= c.volume + LOUDER)
                    continue;
                if (take < 0 || w.since < voices[take].since ||
                    (w.since == voices[take].since && w.volume < voices[take].volume))
                    take = v;
            }
        }
        if (take < 0)
            continue;
        voices[take] = {pass, pass + bank.passes(c.sound), f, c.volume};
        start(pass, c.sound, take, c.volume, c.pan, false);
    }
}

void SoundCues::player_sounds(long pass)
{
    for (const battle_event &e : events.last_pass()) {
        sound_id s;
        if (e.kind == happening::selection)
            s = sound_id::select;
        else if (e.kind == happening::move_order)
            s = sound_id::move;
        else if (e.kind == happening::attack_order)
            s = sound_id::attack;
        else
            continue;
        if (bank.has(s))
            start(pass, s, PLAYER_VOICE, level(s), 0, false);
    }
}

void SoundCues::place_wind(int ms)
{
    if (wind.volume == 0)
        return;
    placing p = wind_place(vorn::view_mapx, vorn::view_mapy);
    int volume = std::max(1, level(sound_id::ambient) * p.volume / 100 * wind_percent / 100);
    // Only a change that is heard is told.
    if (ms == 0 && std::abs(volume - wind.volume) < 2 && std::abs(p.pan - wind.pan) < 4)
        return;
    wind = {volume, p.pan};
    if (out)
        out->change(AMBIENT_VOICE, volume, p.pan, ms ? ms : 250);
}

void SoundCues::lower_wind(int percent)
{
    wind_percent = std::clamp(percent, 0, 100);
    place_wind(300);
}

void SoundCues::menu(sound_id s)
{
    if (bank.has(s))
        start(last, s, PLAYER_VOICE, level(s), 0, false);
}

void SoundCues::after_flip(long pass, const std::string &)
{
    last = pass;
    if (pass == 0) {
        begin();
        wind = {0, 0};
        wind_percent = 100;
        if (bank.has(sound_id::ambient)) {
            placing p = wind_place(vorn::view_mapx, vorn::view_mapy);
            wind = {std::max(1, level(sound_id::ambient) * p.volume / 100), p.pan};
            start(pass, sound_id::ambient, AMBIENT_VOICE, wind.volume, wind.pan, true);
        }
        return;
    }
    place_wind(0);
    battle_sounds(pass);
    player_sounds(pass);
    alert_sounds(pass);
}

void SoundCues::alert_sounds(long pass)
{
    if (!alerts || alerts->last_pass().empty() || !bank.has(sound_id::alert))
        return;
    // One call a pass, from the side of the first place that called.
    const alert &a = alerts->last_pass().front();
    start(pass, sound_id::alert, PLAYER_VOICE, level(sound_id::alert),
          place(a.x, a.y, vorn::view_mapx, vorn::view_mapy).pan, false);
}

void SoundCues::ended(const battle_outcome &o, ending how)
{
    bool called = how == ending::wiped_out && o.winner != 0;
    if (out && !called)
        out->stop_all();
    // The battle's last sounds ring out, and the wind fades away under the
    // call.
    if (out && called)
        out->fade_out(AMBIENT_VOICE, WIND_FADE_MS);
    wind = {0, 0};
    if (!called)
        return;
    sound_id call = o.winner > 0 ? sound_id::victory : sound_id::defeat;
    if (bank.has(call))
        start(last, call, PLAYER_VOICE, level(call), 0, false);
}

}
