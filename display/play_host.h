// The battle played in the window: the window host with what the player
// sees and is told around it. It counts the passes, knows how the battle
// stands after each of them, records it, writes the state trace when asked,
// and when a side has been wiped out keeps the last picture on the screen
// with a banner over it until a key or a click.
#pragma once

#include "outcome.h"
#include "recorder.h"
#include "sdl_host.h"

#include <cstdio>
#include <string>

namespace display {

class PlayHost : public Host {
public:
    explicit PlayHost(SdlHost &window) : window(window) {}

    // The state trace, written at every flip; null for none.
    std::FILE *trace = nullptr;
    // Where the battle is recorded: nowhere, a new file in the player's
    // replay folder, or the file given. The seed goes into the replay.
    enum class record_to { nothing, replay_folder, file };
    void record(record_to where, const std::string &file, unsigned int seed);

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void page_flipped() override;

    // How the battle ended, once it has (none after a fatal error).
    sim::ending how_it_ended() const;
    const sim::battle_outcome &outcome() const { return last; }
    // The replay written, or "" when none was.
    const std::string &replay_file() const { return replay_path; }

private:
    void begin_recording();

    SdlHost &window;
    long flips = 0;
    sim::battle_count start;
    sim::battle_outcome last;
    bool esc_read = false;   // the game read Esc in the last pass
    record_to where = record_to::nothing;
    std::string replay_path;
    unsigned int seed = 0;
    sim::Recorder recorder;
};

// The banner over the end of a battle that a side has won.
struct banner;
banner end_banner(const sim::battle_outcome &o);

}
