// The statistics screen of a battle in the window (session/figures/stats_screen.h):
// shown until a key or a click leaves it; R writes the battle's report as a
// page beside its replay and says where, on the screen and on stderr.
#pragma once

#include "hosts/window/sdl_host.h"
#include "session/figures/report.h"
#include "session/figures/stats.h"

#include <string>

namespace win {

// `report_file` is where R writes the report; "" when there is nowhere to.
// False when the window was closed meanwhile.
bool show_stats(SdlHost &window, const session::BattleStats &stats, const std::string &report_file,
                const session::report_source &source);

// Writes the battle's report as R does, and tells stderr where it went or
// why it could not be written: true or false, with what the screen says of
// it in `said`.
bool write_stats_report(const session::BattleStats &stats, const std::string &report_file,
                        const session::report_source &source, std::string &said);

}
