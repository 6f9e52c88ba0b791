// A battle recorded as it is played: a watcher of the pass driver that
// begins the replay at the first frame (into the player's replay folder, or
// the file given), writes each pass's input, and closes it with the end
// lines when the battle is over. A replay that cannot be begun gives one
// warning line, and the battle is played all the same. One that could not
// be written to its end (a full disk) is said so when the battle is over: a
// file the game made is then taken away when nothing of it was written, or
// kept under a name that says it is partial.
#pragma once

#include "session/replay/recorder.h"
#include "session/run/driver.h"

#include <string>

namespace session {

// What a battle's replay says at its end besides how it ended.
class EndNote {
public:
    virtual ~EndNote() = default;
    // One line, without its "# " ("objective 1 met: ..."); "" for none.
    virtual std::string end_note() const = 0;
};

class Recording : public Watcher {
public:
    enum class to { nothing, replay_folder, file };
    // Where, and the seed the battle was given, which the replay keeps.
    void record(to where, const std::string &file, unsigned int seed);
    // The battle of the campaign the next replay names (none: a map
    // alone, as `record` leaves it), whether its map was made for it, and
    // what notes its end.
    void name_battle(const named_battle &b, bool map_made, const EndNote *note)
    {
        battle = b;
        made_map = map_made;
        end_note = note;
    }
    // The replay written whole, or "" when none was.
    const std::string &replay_file() const { return path; }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

private:
    void begin();

    to where = to::nothing;
    std::string path;
    bool made = false;   // the game made the file (it was not there before)
    unsigned int seed = 0;
    named_battle battle;
    bool made_map = false;
    const EndNote *end_note = nullptr;
    Recorder recorder;
};

}
