// The statistics of a battle in the window: its report written as a page
// beside its replay, told on the screen and on stderr.
#pragma once

#include "session/figures/report.h"
#include "session/figures/stats.h"
#include "session/figures/stats_screen.h"

#include <string>

namespace win {

// The statistics screen's R for a battle recorded in `replay`: its report
// written as a page beside it, and stderr told where it went or why it could
// not be written.
session::report_writer reports_beside(const std::string &replay);

}
