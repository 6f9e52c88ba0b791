// Watching a replay in the page: the viewer (session/replay_view.h) on the
// canvas, the page's clock and its pointer and keys. The page's pointer is
// not captured while a replay is watched: it shows, to click the time bar
// with.
#pragma once

#include "replay_view.h"
#include "retrace.h"
#include "web_input.h"
#include "xkit.h"

#include <cstdint>
#include <vector>

namespace web {

class WebViewer : public session::ViewerScreen {
public:
    void graphics_mode() override;
    void show(const std::uint32_t *picture, long pass) override;
    void start_tick() override;
    void wait_tick() override;
    std::vector<session::viewer_input> take_input() override;
    void breathe() override;
    void title(const std::string &t) override;

private:
    kit::Retrace retrace;
    double tick = 0;   // by the page's clock, in ms
    PagePointer pointer;
    std::uint32_t rgba[XKIT_SCREEN_W * XKIT_SCREEN_H];
};

}
