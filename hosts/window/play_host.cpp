#include "hosts/window/play_host.h"

#include "hosts/window/stats_view.h"
#include "session/draw/result_banner.h"
#include "session/figures/report.h"

#include <SDL.h>

namespace win {

namespace {

// S, or a click on the banner's line that offers the statistics.
bool asks_for_stats(const session::banner &b, const press &p)
{
    if (p.kind == press::key)
        return p.keycode == SDLK_s;
    if (p.kind != press::click)
        return false;
    int line = session::banner_line_at(b, p.x, p.y);
    return line >= 0 && line < static_cast<int>(b.lines.size()) && b.lines[static_cast<size_t>(line)] == STATS_LINE;
}

}

void PlayHost::text_mode()
{
    // A battle that a side has won ends on its last picture, with the
    // banner; Esc and the close button end it at once.
    if (driver.how_it_ended() == session::ending::wiped_out && !window.closed()) {
        session::banner b = end_banner(driver.outcome(), stats != nullptr);
        double grace = 0.5;
        for (;;) {
            press p = window.hold(&b, grace);
            grace = 0;
            if (!stats || !asks_for_stats(b, p))
                break;
            std::string replay = recording ? recording->replay_file() : std::string();
            std::string report = replay.empty() ? std::string() : session::report_beside(replay);
            if (!show_stats(window, *stats, report, session::replay_source(replay)))
                break;
        }
    }
    window.text_mode();
}

session::banner end_banner(const session::battle_outcome &o, bool with_stats)
{
    session::banner b = session::result_banner(o, "press a key");
    if (with_stats)
        b.lines.push_back(STATS_LINE);
    return b;
}

}
