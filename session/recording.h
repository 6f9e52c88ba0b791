// A battle recorded as it is played: a watcher of the pass driver that
// begins the replay at the first frame (into the player's replay folder, or
// the file given), writes each pass's input, and closes it with the end
// lines when the battle is over. A replay that cannot be begun gives one
// warning line, and the battle is played all the same.
#pragma once

#include "driver.h"
#include "recorder.h"

#include <string>

namespace session {

class Recording : public Watcher {
public:
    enum class to { nothing, replay_folder, file };
    // Where, and the seed the battle was given, which the replay keeps.
    void record(to where, const std::string &file, unsigned int seed);
    // The replay written, or "" when none was.
    const std::string &replay_file() const { return path; }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

private:
    void begin();

    to where = to::nothing;
    std::string path;
    unsigned int seed = 0;
    Recorder recorder;
};

}
