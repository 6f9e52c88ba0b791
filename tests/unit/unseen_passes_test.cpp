// Passes nobody looks at are drawn only as far as a later pass's picture
// needs them: the picture of every pass that is looked at is the one of a
// run that draws every pass, pixel for pixel, whatever the passes between
// did (a hand that selects, shift-selects past the panel's first eight,
// orders, scrolls by the keys, the edges and the mini-map, and leaves the
// pointer over every part of the screen).
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "tests/support/fixtures.h"

#include "game/vorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using session::event_kind;

// A hand of its own, the same in every run: what it does after a pass
// depends only on the battle and its own generator.
class Hand : public session::Watcher {
public:
    std::set<long> looked_at;
    bool draw_every_pass = false;
    std::map<long, std::vector<unsigned char>> pictures;

    void after_flip(long pass, const std::string &) override
    {
        if (pass == 0 && draw_every_pass)
            kit::hold_drawing(false);
        if (looked_at.count(pass)) {
            std::vector<unsigned char> &p = pictures[pass];
            p.resize(XKIT_SCREEN_W * XKIT_SCREEN_H);
            kit::read_visible_page(p.data());
        }
        act(pass);
    }

private:
    std::mt19937 rng{77};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    static void send(long pass, event_kind k, int a, int b = 0) { session::apply({pass, k, a, b, 0}); }

    // One of the player's units in the view, at the middle of its square;
    // false for none.
    static bool unit_in_view(int n, int &x, int &y)
    {
        std::vector<const vorn::guy_type *> seen;
        for (const vorn::guy_type *g = vorn::guys; g; g = g->next) {
            int col = g->x - vorn::view_mapx, row = g->y - vorn::view_mapy;
            if (g->control == vorn::PLAYER && col >= 0 && col < vorn::VIEW_SQUARES && row >= 0 &&
                row < vorn::VIEW_SQUARES)
                seen.push_back(g);
        }
        if (seen.empty())
            return false;
        const vorn::guy_type *g = seen[static_cast<size_t>(n) % seen.size()];
        x = vorn::square_x(g->x, vorn::view_mapx) + 10 - vorn::HOT_SPOT;
        y = vorn::square_y(g->y, vorn::view_mapy) + 10 - vorn::HOT_SPOT;
        return true;
    }

    // The square of one of the player's units; false for none.
    static bool unit_anywhere(int n, int &x, int &y)
    {
        std::vector<const vorn::guy_type *> all;
        for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
            if (g->control == vorn::PLAYER)
                all.push_back(g);
        if (all.empty())
            return false;
        x = all[static_cast<size_t>(n) % all.size()]->x;
        y = all[static_cast<size_t>(n) % all.size()]->y;
        return true;
    }

    void act(long pass)
    {
        if (held_key) {
            send(pass, event_kind::release, session::named_keys[held_key - 1].brk);
            held_key = 0;
        }
        if (MouseButtonStatus) {
            send(pass, event_kind::buttons, 0);
            return;
        }
        if (shifted) {
            send(pass, event_kind::release, session::named_keys[4].brk);
            shifted = false;
        }
        int x, y;
        if (ordering) {
            ordering = false;
            send(pass, event_kind::mouse, pick(vorn::VIEW_LEFT, vorn::VIEW_RIGHT - 8),
                 pick(vorn::VIEW_TOP, vorn::VIEW_BOTTOM - 8));
            send(pass, event_kind::buttons, 1);
            return;
        }
        switch (pick(0, 40)) {
        case 0:
        case 1:
        case 8:
        case 9:   // a unit, or several with Left Shift
            if (unit_in_view(pick(0, 20), x, y)) {
                if (pick(0, 19)) {
                    send(pass, event_kind::press, session::named_keys[4].make);
                    shifted = true;
                }
                send(pass, event_kind::mouse, x, y);
                send(pass, event_kind::buttons, 1);
            }
            break;
        case 2:   // an order, given onto the ground once the key is read
            send(pass, event_kind::type, pick(0, 1) ? 'a' : 'm');
            ordering = true;
            break;
        case 3:   // the mini-map: anywhere, or where the player's units are
            if (pick(0, 1) && unit_anywhere(pick(0, 20), x, y)) {
                send(pass, event_kind::mouse, vorn::minimap_x(std::max(x - 5, 0)) - vorn::HOT_SPOT + 1,
                     vorn::minimap_y(std::max(y - 5, 0)) - vorn::HOT_SPOT + 1);
            } else {
                send(pass, event_kind::mouse, pick(vorn::MINIMAP_LEFT, vorn::MINIMAP_LEFT + 60),
                     pick(vorn::MINIMAP_TOP, vorn::MINIMAP_TOP + 60));
            }
            send(pass, event_kind::buttons, 1);
            break;
        case 4:   // an arrow key
            held_key = pick(1, 4);
            send(pass, event_kind::press, session::named_keys[held_key - 1].make);
            break;
        case 5:   // the computer's side off and on
            if (pick(0, 5) == 0)
                send(pass, event_kind::type, 'i');
            break;
        case 6:
        case 7:   // the pointer anywhere, the edges too
            send(pass, event_kind::mouse, pick(0, 5) ? pick(0, 319) : pick(0, 1) * 319,
                 pick(0, 5) ? pick(0, 239) : pick(0, 1) * 239);
            break;
        default: break;
        }
    }

    int held_key = 0;
    bool shifted = false, ordering = false;
};

std::map<long, std::vector<unsigned char>> pictures_of(const std::set<long> &passes, bool draw_every_pass)
{
    session::Driver driver;
    Hand hand;
    hand.looked_at = passes;
    hand.draw_every_pass = draw_every_pass;
    driver.watch(&hand);
    driver.stop_after(*passes.rbegin());
    testing::internal::CaptureStdout();   // the count line
    session::run_battle(driver, 5);
    testing::internal::GetCapturedStdout();
    return hand.pictures;
}

TEST(UnseenPasses, EveryPassLookedAtIsTheOneDrawingEveryPassShows)
{
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    std::string data = fixture::default_data_dir();
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(chdir(data.c_str()), 0);
    // Looked at after gaps of one pass to a hundred, odd and even, so that
    // either page is looked at after any number of passes on the other.
    std::set<long> passes{0, 1, 2, 3, 5, 8};
    std::mt19937 rng(3);
    for (long p = 8; p < 1400;) {
        p += std::uniform_int_distribution<long>(1, p % 7 == 0 ? 60 : 9)(rng);
        passes.insert(p);
    }
    auto drawn = pictures_of(passes, true);
    auto held = pictures_of(passes, false);
    ASSERT_EQ(chdir(home), 0);
    ASSERT_EQ(drawn.size(), passes.size()) << "the battle ended early";
    ASSERT_EQ(held.size(), drawn.size());
    for (const auto &[pass, picture] : drawn) {
        const std::vector<unsigned char> &h = held[pass];
        size_t differ = 0;
        for (size_t i = 0; i < picture.size(); i++)
            differ += h[i] != picture[i];
        EXPECT_EQ(differ, 0u) << "pass " << pass;
    }
}

}
