// Watching a replay in the page: the viewer (session/replay/replay_view.h) on the
// canvas, the page's clock and its pointer and keys, with the battle's
// sounds (hushed where the viewer hushes them; F8 switches them off and on)
// and, at the end, the battle's statistics. The page's pointer is not
// captured while a replay is watched: it shows, to click the time bar with.
#pragma once

#include "hosts/browser/web_input.h"
#include "hosts/browser/web_sound.h"
#include "kit/retrace.h"
#include "kit/xkit.h"
#include "session/figures/stats.h"
#include "session/replay/replay_view.h"

#include <cstdint>
#include <vector>

namespace web {

class WebViewer : public session::ViewerScreen {
public:
    // The figures that S shows at the replay's end, and where the sounds
    // play; none by default.
    session::BattleStats *stats = nullptr;
    WebSound *sound = nullptr;

    void graphics_mode() override;
    void show(const std::uint32_t *picture, long pass) override;
    void start_tick() override;
    void wait_tick() override;
    std::vector<session::viewer_input> take_input() override;
    void breathe() override;
    void title(const std::string &t) override;
    void hush(bool on) override;
    // The statistics screen until a key or a click; the page writes no
    // report.
    bool statistics(const session::battle_outcome &o, session::ending how) override;

private:
    void put(const std::uint32_t *picture);

    kit::Retrace retrace;
    double tick = 0;   // by the page's clock, in ms
    PagePointer pointer;
    std::uint32_t rgba[XKIT_SCREEN_W * XKIT_SCREEN_H];
};

}
