/*
 * Writes a battle's report through session::write_report and tells the outcome twice: a short line
 * in `said` for the screen, a fuller one through say().
 */
#include "hosts/window/stats_view.h"

#include "session/base/say.h"
#include "session/replay/report_source.h"

#include <cstdio>

namespace win {

namespace {

bool write_stats_report(const session::BattleStats &stats, const std::string &report_file,
                        const session::report_source &source, std::string &said)
{
    std::string problem;
    if (session::write_report(report_file, stats.figures(), stats.world(), source, problem)) {
        said = "report written: " + report_file;
        session::say("vorn: report written in %s\n", report_file.c_str());
        return true;
    }
    said = "no report: " + problem;
    session::say("vorn: the report could not be written: %s\n", problem.c_str());
    return false;
}

}

session::report_writer reports_beside(const std::string &replay)
{
    // The replay's name is captured by copy, since the writer is called after this function has
    // returned, when the caller's string may be gone.
    return [replay](const session::BattleStats &stats, std::string &said) {
        return write_stats_report(stats, session::report_beside(replay), session::replay_source(replay), said);
    };
}

}
