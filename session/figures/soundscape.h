// What the player hears besides the battle's own sounds, the same in every
// host: the music following the game, the wind lowered in a pause, and the
// front end's quiet sounds. A watcher of the pass driver after the sound
// cues; the front end tells it its screens, its pause and its moves.
//
// The music: the title theme on the title screen and its lists; the
// approach from a battle's first frame, while the armies close; the
// fighting from the first blow, going back to the approach once no blow
// has fallen for CALM_PASSES; at the end, the battle's music goes out and
// victory or defeat begins once the battle's call has been heard (a battle
// left has none). A pause or the help lowers the music and the wind to
// PAUSED_LEVEL of their level.
#pragma once

#include "session/figures/events.h"
#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/run/driver.h"

namespace session {

constexpr long CALM_PASSES = 15 * 60;
constexpr int PAUSED_LEVEL = 35;
// How long the pieces take over from each other, in milliseconds.
constexpr int TO_FIGHTING_MS = 1500, TO_CALM_MS = 4000, TO_TITLE_MS = 1500, BATTLE_END_MS = 2500;

// The piece a battle calls for at `pass`, the last blow having fallen at
// `last_blow` (-1: none yet), with `now` playing: the approach until the
// first blow, the fighting from it until CALM_PASSES have gone without one.
music_id battle_music(long pass, long last_blow, music_id now);

// The front end's sounds.
enum class menu_sound { move, choose, back };

class Soundscape : public Watcher {
public:
    // Reads `events`, which the driver tells of each pass first; plays into
    // `out` (none: nothing is heard) and has `cues` play the wind and the
    // front end's sounds.
    Soundscape(const BattleEvents &events, SoundCues &cues, const MusicBank &bank, MusicOutput *out = nullptr);

    // The front end shows a screen: "title", "settings", "replays",
    // "battle", "banner", "statistics", "replay".
    void screen(const char *name);
    // A pause or the help begins or ends.
    void paused(bool on);
    // The front end's pointer or keys moved to another choice, took one,
    // or went back.
    void menu(menu_sound s);

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

    // What plays, for tests: the piece, or -1 for none.
    int playing() const { return now; }

private:
    void play(music_id m, int fade_ms, int delay_ms = 0);
    void stop(int fade_ms);

    const BattleEvents &events;
    SoundCues &cues;
    const MusicBank &bank;
    MusicOutput *out;
    int now = -1;
    long last_blow = -1;
};

}
