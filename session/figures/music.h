// The game's music: its pieces, the files they are read from, and what a
// host plays them on. The build makes one file of each from its score
// (tools/mkmusic); a map maker may put another Ogg Vorbis file of the same
// name in its place.
//
// Files are "music/NAME.ogg" in the data folder. A file that is missing or
// is not an Ogg file gives one warning line and stays silent.
#pragma once

#include <functional>
#include <string>

namespace session {

enum class music_id : int {
    title,      // the title screen and its lists
    approach,   // while the armies close
    fighting,   // from the first blow
    victory,    // the computer's side wiped out
    defeat,     // the player's side wiped out
};
constexpr int MUSIC_COUNT = 5;

constexpr const char *MUSIC_NAMES[MUSIC_COUNT] = {"title", "approach", "fighting", "victory", "defeat"};

inline const char *music_name(music_id m) { return MUSIC_NAMES[static_cast<int>(m)]; }
// "music/NAME.ogg", from the data folder.
std::string music_file(music_id m);
// The title, the approach and the fighting go round and round; victory and
// defeat are heard once.
inline bool music_loops(music_id m)
{
    return m == music_id::title || m == music_id::approach || m == music_id::fighting;
}

constexpr long MAX_MUSIC_FILE_BYTES = 16L * 1024 * 1024;

// Whether the file is one the hosts may try to play: a regular file of at
// most 16 MB that begins as an Ogg stream; false, with what is wrong.
bool check_music_file(const std::string &path, std::string &problem);

// The music as found in the data folder (the working folder).
class MusicBank {
public:
    // Checks every file; `warn` is given one line for each one that is
    // missing or refused, or one line when the folder is missing.
    void load(const std::function<void(const std::string &)> &warn);
    bool has(music_id m) const { return present[static_cast<int>(m)]; }
    // For tests.
    void set_present(music_id m, bool on) { present[static_cast<int>(m)] = on; }

private:
    bool present[MUSIC_COUNT] = {};
};

class SoundBank;

// Both banks of the data folder: a folder of them that is missing is told
// in one line ("vorn: the data folder has no sounds/ and no music/: ...");
// a file missing or refused in a folder that is there, in one line each.
void load_banks(SoundBank &sounds, MusicBank &music, const std::function<void(const std::string &)> &warn);

// Where a host plays the music: one piece at a time, the next taking over
// from the one before.
class MusicOutput {
public:
    virtual ~MusicOutput() = default;
    // After `delay_ms`, the piece begins (once, or again and again),
    // coming in over `fade_ms` as what played before goes out over as long.
    virtual void play(music_id m, bool loop, int fade_ms, int delay_ms) = 0;
    // What plays goes out over `fade_ms`; a piece waiting to begin does not.
    virtual void stop(int fade_ms) = 0;
    // The music is heard at `percent` of its level (a pause lowers it),
    // moving there over `ms`.
    virtual void set_level(int percent, int ms) = 0;
    // The music is hushed (a replay watched at another speed than 1x,
    // played unseen) or heard.
    virtual void set_hushed(bool) {}
};

}
