// What is heard of a battle: after each flip, the pass's events (blows,
// shots, arrivals, falls, the player's selections and orders) become the
// sounds to start, each placed where it happened as seen from the view, and
// at the end the victory or defeat call. Every host plays the same cues
// through its own SoundOutput; what is started, with its pass, voice,
// volume and pan, is the same on every host.
//
// Placing: a sound in the view is at full volume in its middle and a little
// less at its edges, panned by its column (at most 70 % to one side); off
// the view it is at half volume or less, falling with its distance from the
// view's edge in squares, panned up to 90 %, and one more than about 70
// squares away is not started at all. The player's own sounds and the calls
// are in the middle.
//
// Voices: the battle's sounds share BATTLE_VOICES voices. A sound takes a
// free voice; when none is free, and its family (blows, shots, arrivals,
// cries) has fewer than FAMILY_VOICES of them, the oldest sound of a family
// that has that many; when its family has its share, the oldest of its own. No
// sound is cut before it has been heard a fifth of a second, nor for one
// much quieter; a sound that finds none to cut is not started. So a crowd
// is heard clashing, shooting and falling alike. In one pass at most
// PER_PASS sounds of one kind start, the nearest ones, cries first. The
// player's sounds and the calls have a voice of their own, and so has the
// wind, which starts with the battle's first frame: louder and panned
// towards the world's edge the nearer the view is to it, where the land lies
// open, and fading away at the end of a battle while the call is heard.
// Between battles, the front end's sounds take the player's voice, and so,
// during one, does the call of an alert (session/figures/alerts.h), from the
// side where the unit was struck.
#pragma once

#include "session/figures/alerts.h"
#include "session/figures/events.h"
#include "session/figures/sound_files.h"
#include "session/run/driver.h"

#include <string>
#include <vector>

namespace session {

constexpr int BATTLE_VOICES = 6;
constexpr int PLAYER_VOICE = BATTLE_VOICES;   // clicks, orders, calls
constexpr int AMBIENT_VOICE = BATTLE_VOICES + 1;
constexpr int VOICES = BATTLE_VOICES + 2;
constexpr int FAMILY_VOICES = 2;
constexpr int PER_PASS = 2;

struct sound_cue {
    long pass;
    sound_id sound;
    int voice;    // 0..VOICES-1; a cue on a voice cuts what it played
    int volume;   // percent of the file's own level, 1..100
    int pan;      // -100 all left .. 100 all right
    bool loop;    // played again and again until stopped
};

// A cue as one line: "PASS NAME voice V volume N pan P" (and " loop").
std::string cue_line(const sound_cue &c);

// Where a host plays the cues.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void start(const sound_cue &c) = 0;
    // Every voice falls silent: a battle begins again or is over.
    virtual void stop_all() = 0;
    // The sounds are hushed (a replay played unseen or fast) or heard.
    virtual void set_hushed(bool) {}
    // What plays on the voice moves to this volume and pan, over `ms`.
    virtual void change(int /*voice*/, int /*volume*/, int /*pan*/, int /*ms*/) {}
    // What plays on the voice fades out over `ms` and is not started again.
    virtual void fade_out(int /*voice*/, int /*ms*/) {}
};

// How loud and to which side a sound on square (x, y) is heard, with the
// view's corner at (view_x, view_y); volume 0 when it is too far off.
struct placing {
    int volume;   // 0..100
    int pan;      // -90..90
};
placing place(int x, int y, int view_x, int view_y);
// The wind's placing with the view's corner at (view_x, view_y), at full
// level: 100 with the view at the world's edge, less towards its middle.
placing wind_place(int view_x, int view_y);

class SoundCues : public Watcher {
public:
    // Reads `events`, which the driver must tell of each pass first; plays
    // into `out` (none: the cues are only worked out).
    SoundCues(const BattleEvents &events, const SoundBank &bank, SoundOutput *out = nullptr);

    // The alerts to call, told of each pass before these cues.
    void alerts_from(const BattleAlerts *a) { alerts = a; }

    // Keeps every cue started since the battle's first frame, for tests.
    void keep_list(bool on) { keeping = on; }
    const std::vector<sound_cue> &started() const { return list; }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

    // The wind at this percent of its level (a pause lowers it).
    void lower_wind(int percent);
    // One of the front end's sounds, on the player's voice.
    void menu(sound_id s);
    // How long a sound of the bank lasts, in passes.
    long bank_passes(sound_id s) const { return bank.passes(s); }

private:
    struct voice_state {
        long since = 0;   // the pass it started in
        long until = 0;   // the pass after its last
        int family = 0, volume = 0;
    };
    void begin();
    void start(long pass, sound_id s, int voice, int volume, int pan, bool loop);
    void battle_sounds(long pass);
    void player_sounds(long pass);
    void alert_sounds(long pass);
    void place_wind(int ms);

    const BattleEvents &events;
    const BattleAlerts *alerts = nullptr;
    const SoundBank &bank;
    SoundOutput *out;
    bool keeping = false;
    std::vector<sound_cue> list;
    voice_state voices[BATTLE_VOICES];
    long last = -1;
    int wind_percent = 100;
    placing wind{0, 0};   // as last told; volume 0: no wind plays
};

}
