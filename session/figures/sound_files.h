// The sounds of a battle: their names, the files they are read from, and
// the check every host's sound file goes through before it is played. The
// data generator draws one file of each; a map maker may put another file
// of the same name in its place.
//
// Files are "sounds/NAME.wav" in the data folder. The generator's are 16-bit
// mono at 22 050 Hz; a replacement may be any plain WAV (8-, 16-, 24- or
// 32-bit samples or 32-bit floats, mono or stereo, 8 000 to 96 000 Hz) of at
// most a minute. A file that is missing or that this check refuses gives
// one warning line and is silent; a data folder without a sounds folder
// plays silently without a word.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace session {

enum class sound_id : int {
    sword_player,     // a blow of the player's swordsmen
    sword_computer,   // a blow of the computer's swordsmen
    bow,              // an arrow sent
    bolt,             // the player's caster sends its bolt
    fireball,         // the computer's caster sends its fireball
    burst,            // a bolt or a fireball arrives
    hit,              // an arrow arrives
    cry_player,       // one of the player's units falls
    cry_computer,     // one of the computer's units falls
    move,             // the player sends units to walk
    attack,           // the player sends units to attack
    select,           // the player picks units
    victory,          // the computer's side is wiped out
    defeat,           // the player's side is wiped out
    ambient,          // the wind over the battlefield, looped
    menu_move,        // the front end's pointer or keys move to another choice
    menu_choose,      // a choice is taken
    menu_back,        // back to the screen before
    alert,            // one of the player's units is struck out of view
};
constexpr int SOUND_COUNT = 19;

constexpr const char *SOUND_NAMES[SOUND_COUNT] = {
    "sword-player", "sword-computer", "bow",         "bolt",      "fireball", "burst",   "hit",
    "cry-player",   "cry-computer",   "move",        "attack",    "select",   "victory", "defeat",
    "ambient",      "menu-move",      "menu-choose", "menu-back", "alert",
};

inline const char *sound_name(sound_id s) { return SOUND_NAMES[static_cast<int>(s)]; }
// "sounds/NAME.wav", from the data folder.
std::string sound_file(sound_id s);

// What the check learns of a WAV file.
struct wav_info {
    int format = 0;     // 1 integer samples, 3 floats
    int channels = 0;   // 1 or 2
    int rate = 0;       // frames a second
    int bits = 0;       // bits a sample
    long frames = 0;    // how many
    double seconds() const { return rate ? static_cast<double>(frames) / rate : 0; }
};

constexpr long MAX_SOUND_FILE_BYTES = 24L * 1024 * 1024;
constexpr int MAX_SOUND_SECONDS = 60;

// Whether `path` is a regular file; false with "missing" or "not a file".
bool is_file(const std::string &path, std::string &problem);

// Reads the file's header and checks that the sound is one the hosts can
// play; false, with what is wrong, when not. With `samples`, a 16-bit file's
// samples (the first channel's) are read too.
bool read_wav(const std::string &path, wav_info &info, std::string &problem, std::vector<int16_t> *samples = nullptr);

// The battle's sounds as found in the data folder (the working folder).
class SoundBank {
public:
    // Checks every file; `warn` is given one line for each one that is
    // missing or refused. Without a sounds folder, nothing is said and
    // every sound is silent.
    void load(const std::function<void(const std::string &)> &warn);
    bool has(sound_id s) const { return passes_[static_cast<int>(s)] > 0; }
    // How many passes (of 60 a second) the sound lasts, rounded up; 0 for a
    // silent one.
    long passes(sound_id s) const { return passes_[static_cast<int>(s)]; }
    // For tests: a sound of this many passes, whatever the files say.
    void set_passes(sound_id s, long passes) { passes_[static_cast<int>(s)] = passes; }

private:
    long passes_[SOUND_COUNT] = {};
};

}
