#include "hosts/window/stats_view.h"

#include "session/figures/stats_screen.h"

#include "kit/xkit.h"

#include <cstdio>
#include <vector>

namespace win {

bool show_stats(SdlHost &window, const session::BattleStats &stats, const std::string &report_file,
                const session::report_source &source)
{
    session::StatsScreen screen(stats.figures(), session::mini_picture(stats.world()), !report_file.empty());
    std::vector<std::uint32_t> picture(XKIT_SCREEN_W * XKIT_SCREEN_H);
    for (;;) {
        screen.draw(picture.data());
        press p = window.hold_picture(picture.data(), 0);
        if (p.kind == press::close)
            return false;
        int typed = p.kind == press::key && p.keycode > 0 && p.keycode < 128 ? p.keycode : 0;
        if (screen.key(typed) != session::StatsScreen::action::write_report)
            return true;
        std::string said;
        bool written = write_stats_report(stats, report_file, source, said);
        screen.reported(written, said);
    }
}

bool write_stats_report(const session::BattleStats &stats, const std::string &report_file,
                        const session::report_source &source, std::string &said)
{
    std::string problem;
    if (session::write_report(report_file, stats.figures(), stats.world(), source, problem)) {
        said = "report written: " + report_file;
        std::fprintf(stderr, "vorn: report written in %s\n", report_file.c_str());
        return true;
    }
    said = "no report: " + problem;
    std::fprintf(stderr, "vorn: the report could not be written: %s\n", problem.c_str());
    return false;
}

}
