#include "hosts/window/play_host.h"

#include "hosts/window/stats_view.h"
#include "session/draw/result_banner.h"
#include "session/figures/report.h"
#include "session/figures/stats_screen.h"
#include "session/run/hold.h"

#include <optional>
#include <vector>

namespace win {

namespace {

// S, or a click on the banner's line that offers the statistics.
bool asks_for_stats(const session::banner &b, const session::ui_event &e)
{
    if (e.kind == session::ui_event::key)
        return e.is_char('s');
    if (e.kind != session::ui_event::button_down)
        return false;
    int line = session::banner_line_at(b, e.x, e.y);
    return line >= 0 && line < static_cast<int>(b.lines.size()) && b.lines[static_cast<size_t>(line)] == STATS_LINE;
}

// Presses in the banner's first half second were meant for the battle.
constexpr int BANNER_GRACE = 30;

}

void PlayHost::text_mode()
{
    // A battle that a side has won ends on its last picture, with the
    // banner; Esc and the close button end it at once.
    if (driver.how_it_ended() == session::ending::wiped_out && !window.closed() && window.showing()) {
        session::banner b = end_banner(driver.outcome(), stats != nullptr);
        std::vector<std::uint32_t> held(window.last_picture(), window.last_picture() + XKIT_SCREEN_W * XKIT_SCREEN_H);
        session::draw_banner(held.data(), b);
        window.let_pointer_go();
        int grace = BANNER_GRACE;
        for (;;) {
            std::optional<session::ui_event> e = session::hold_picture(window, held.data(), grace);
            grace = 0;
            if (!stats || !asks_for_stats(b, *e))
                break;
            std::string replay = recording ? recording->replay_file() : std::string();
            if (!session::show_statistics(window, *stats,
                                          replay.empty() ? session::report_writer{} : reports_beside(replay)))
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
