// The statistics screen after a battle, drawn in the game's 320 x 240
// picture: each side's units standing over time, with the first blow and
// each side's last fall marked; the losses by unit type; the player's
// actions a minute; and the world's mini picture with the squares where
// units fell, marked by side. A host shows it and hands it the keys: R
// writes the battle's report where the host can put one, any other key or a
// click leaves it.
#pragma once

#include "session/figures/stats.h"
#include "session/run/driver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace session {

class StatsScreen {
public:
    // `mini` is the world one pixel a square (mini_picture); `can_report`:
    // the host has somewhere to write the report.
    StatsScreen(const battle_figures &f, std::vector<std::uint32_t> mini, bool can_report);

    // Draws the whole screen into a 320 x 240 picture of 0xAARRGGBB pixels.
    void draw(std::uint32_t *picture) const;

    enum class action { leave, write_report };
    // A key: `character` is what it types ('r'), 0 for a key that types
    // nothing; a click is a key that types nothing.
    action key(int character) const;

    // What became of the report, shown at the foot: where it went, or why
    // it could not be written.
    void reported(bool written, const std::string &what);

private:
    const battle_figures &f;
    std::vector<std::uint32_t> mini;
    bool can_report;
    std::string note;
    bool note_ok = true;
};

// Writes a battle's report where a host keeps it: true with where it went
// in `said`, false with why it could not be written.
using report_writer = std::function<bool(const BattleStats &, std::string &said)>;

// The statistics screen of a battle on the device, in every host, until a
// key or a click leaves it; R writes the report by `report`, where one is
// given. False when the window was closed meanwhile; true also once
// `give_up` holds (asked before each frame).
bool show_statistics(Device &device, const BattleStats &stats, const report_writer &report = {},
                     const std::function<bool()> &give_up = {});

}
