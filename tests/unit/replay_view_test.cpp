// The replay viewer without a window: where its keys and clicks take it,
// and that the picture of every pass it goes to is the pass as the battle
// played straight through shows it; the time bar's columns and passes.
#include "kit/host.h"
#include "session/draw/timebar.h"
#include "session/replay/replay_view.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "tests/support/fixtures.h"

#include "game/vorn.h"
#include "kit/xkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using session::ui_event;
using session::ui_key;
using session::viewer_key;
constexpr int PIXELS = XKIT_SCREEN_W * XKIT_SCREEN_H;
using picture = std::vector<std::uint32_t>;

TEST(TimeBar, EveryColumnOfTheTrackGoesToAPassThatLiesThere)
{
    for (long last : {0L, 1L, 7L, 219L, 600L, 1463L, 36000L, 2147483647L}) {
        SCOPED_TRACE(last);
        int left = session::timebar_x(0, last), right = session::timebar_x(last, last);
        EXPECT_GE(left, 88);
        EXPECT_EQ(right, last > 0 ? 307 : left);
        for (int x = left; x <= right; x++) {
            long p = session::timebar_pass_at(x, session::TIMEBAR_TOP + 4, last);
            ASSERT_GE(p, 0);
            // The first pass at the column or after it: where every column
            // has one, the column's own.
            EXPECT_GE(session::timebar_x(p, last), x) << "column " << x;
            if (last >= right - left) {
                EXPECT_EQ(session::timebar_x(p, last), x) << "column " << x;
            }
            if (p > 0) {
                EXPECT_LT(session::timebar_x(p - 1, last), x) << "column " << x;
            }
        }
        // Beside the track's ends, its ends; above the bar or beside its
        // slack, nothing.
        EXPECT_EQ(session::timebar_pass_at(left - 2, session::TIMEBAR_TOP, last), 0);
        EXPECT_EQ(session::timebar_pass_at(right + 2, 239, last), last);
        EXPECT_EQ(session::timebar_pass_at(left + 5, session::TIMEBAR_TOP - 1, last), -1);
        EXPECT_EQ(session::timebar_pass_at(left - 10, session::TIMEBAR_TOP + 4, last), -1);
        EXPECT_EQ(session::timebar_pass_at(318, session::TIMEBAR_TOP + 4, last), -1);
    }
}

// A screen that hands the viewer one step of input each time it waits for
// a tick, and keeps what was on the screen when the step before it was done.
class ScriptedScreen : public session::Device {
public:
    std::vector<std::vector<ui_event>> steps;
    struct seen {
        long pass;
        picture shown;
    };
    std::vector<seen> after;   // after step k, what the viewer held

    void flip(long) override {}
    void show_pass(const std::uint32_t *p, long pass) override
    {
        on_screen = pass;
        shown.assign(p, p + PIXELS);
    }
    void wait_frame() override { waited = true; }
    std::vector<ui_event> take_ui_events() override
    {
        if (!waited)
            return {};
        waited = false;
        if (next > 0 && after.size() < next)
            after.push_back({on_screen, shown});
        if (next < steps.size())
            return steps[next++];
        return {key(viewer_key::leave)};
    }
    // A key the viewer takes as `k`.
    static ui_event key(viewer_key k)
    {
        switch (k) {
        case viewer_key::pause: return ui_event::key_of(ui_key::space);
        case viewer_key::restart: return ui_event::key_of(ui_key::home);
        case viewer_key::to_end: return ui_event::key_of(ui_key::end);
        case viewer_key::back: return ui_event::key_of(ui_key::left);
        case viewer_key::forward: return ui_event::key_of(ui_key::right);
        case viewer_key::leave: return ui_event::key_of(ui_key::esc);
        case viewer_key::step: return ui_event::key_of(ui_key::character, '.');
        case viewer_key::faster: return ui_event::key_of(ui_key::character, '+');
        case viewer_key::slower: return ui_event::key_of(ui_key::character, '-');
        case viewer_key::statistics: return ui_event::key_of(ui_key::character, 's');
        default: return ui_event::key_of(ui_key::other);
        }
    }

private:
    size_t next = 0;
    bool waited = false;
    long on_screen = -1;
    picture shown;
};

// The battle played straight through: the picture of each pass, and the
// pass in which the first blow fell.
class Straight : public session::Watcher {
public:
    std::map<long, picture> pictures;
    long first_blow = -1;
    void after_flip(long pass, const std::string &) override
    {
        picture p(PIXELS);
        kit::visible_picture(p.data(), kit::pixel_order::argb);
        pictures[pass] = p;
        for (const vorn::guy_type *g = vorn::guys; g && first_blow < 0; g = g->next)
            if (g->health < vorn::guy_attributes[g->type].maxhealth)
                first_blow = pass;
    }
};

// The rows above the time bar.
bool same_above_bar(const picture &a, const picture &b)
{
    return std::equal(a.begin(), a.begin() + session::TIMEBAR_TOP * XKIT_SCREEN_W, b.begin());
}

// Watches the replay in this process as the window does, run after run;
// how many runs it took, and where the viewer found the first blow.
int watch(const session::replay &r, ScriptedScreen &screen, long &first_blow)
{
    // Every run of the battle has a first frame.
    struct Runs : session::Watcher {
        int count = 0;
        void after_flip(long pass, const std::string &) override { count += pass == 0; }
    } runs;
    session::Driver driver;
    session::ReplayViewer viewer(screen, driver, r, "test.vreplay");
    driver.watch(&runs);
    viewer.watch();
    EXPECT_FALSE(driver.out_of_step());
    first_blow = viewer.first_blow();
    return runs.count;
}

// A battle won before the replay's last pass (one cut off after it, say)
// ends where the battle did: no way goes beyond it, and its end holds.
TEST(ReplayViewer, ABattleOverBeforeTheReplaysEndEndsThere)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, fixture::map_file().unit(5, 5, 1).unit(8, 5, 2));
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    session::replay r;
    r.header.seed = 1;
    r.last_pass = 5000;
    Straight straight;
    {
        session::Driver driver;
        driver.watch(&straight);
        session::run_battle(driver, r.header.seed);
    }
    long end = straight.pictures.rbegin()->first;
    ASSERT_LT(end, 1000);
    auto key = ScriptedScreen::key;
    ScriptedScreen screen;
    screen.steps = {{key(viewer_key::pause)},   {key(viewer_key::to_end)},  {key(viewer_key::forward)},
                    {key(viewer_key::restart)}, {key(viewer_key::forward)}, {key(viewer_key::other)}};
    long first_blow = -1;
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    int runs = watch(r, screen, first_blow);
    std::string counts = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(home), 0);
    // Each run's count line is a line of its own; the last is left for the
    // watcher's host to end, as a battle's is.
    EXPECT_EQ(counts, "Number of guys = 2\nNumber of guys = 2");
    EXPECT_EQ(first_blow, straight.first_blow);
    ASSERT_EQ(screen.after.size(), 5u);
    long want[] = {0, end, end, 0, end};
    for (size_t k = 0; k < 5; k++)
        EXPECT_EQ(screen.after[k].pass, want[k]) << "step " << k;
    EXPECT_FALSE(same_above_bar(screen.after[1].shown, straight.pictures[end]));   // the banner
    EXPECT_EQ(runs, 2);
}

// The first pass is on the screen at once, whatever the replay's length
// and wherever its first blow falls: the bar marks the blow once the battle
// has come to it.
TEST(ReplayViewer, ShowsItsFirstPassAtOnceAndMarksTheFirstBlowAsItComes)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, fixture::map_file().unit(2, 2, 1).unit(20, 2, 2).unit(50, 90, 1).unit(90, 90, 2));
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    session::replay r;
    r.header.seed = 1;
    r.last_pass = session::REPLAY_PASSES_MAX;
    struct FirstSight : ScriptedScreen {
        long blow_at_first_sight = -2, first_pass = -1;
        const session::ReplayViewer *viewer = nullptr;
        void show_pass(const std::uint32_t *p, long pass) override
        {
            if (first_pass < 0) {
                first_pass = pass;
                blow_at_first_sight = viewer->first_blow();
            }
            ScriptedScreen::show_pass(p, pass);
        }
    } screen;
    auto key = ScriptedScreen::key;
    screen.steps = {{key(viewer_key::pause)}, {key(viewer_key::forward)}, {key(viewer_key::leave)}};
    session::Driver driver;
    session::ReplayViewer viewer(screen, driver, r, "test.vreplay");
    screen.viewer = &viewer;
    viewer.watch();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(home), 0);
    EXPECT_EQ(screen.first_pass, 0);
    EXPECT_EQ(screen.blow_at_first_sight, -1);
    ASSERT_EQ(screen.after.size(), 2u);
    EXPECT_EQ(screen.after[1].pass, session::ReplayViewer::STRIDE);
    EXPECT_GT(viewer.first_blow(), 0);
    EXPECT_LT(viewer.first_blow(), session::ReplayViewer::STRIDE);
}

TEST(ReplayViewer, GoesWhereItsKeysAndClicksSayToThePicturesOfThePasses)
{
    // Two swordsmen who meet after a walk: the first blow falls early in
    // the replay's 700 passes; each side has another far off, so that the
    // battle goes on.
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, fixture::map_file().unit(2, 2, 1).unit(20, 2, 2).unit(50, 90, 1).unit(90, 90, 2));
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();   // the count lines

    session::replay r;
    r.header.seed = 1;
    r.last_pass = 700;
    Straight straight;
    {
        session::Driver driver;
        driver.watch(&straight);
        driver.stop_after(r.last_pass);
        session::run_battle(driver, r.header.seed);
    }
    ASSERT_GT(straight.first_blow, 0);
    ASSERT_LT(straight.first_blow, r.last_pass);
    ASSERT_TRUE(straight.pictures.count(r.last_pass)) << "the battle ended before its last pass";

    const int click_x = session::timebar_x(350, r.last_pass);
    const long clicked = session::timebar_pass_at(click_x, session::TIMEBAR_TOP + 4, r.last_pass);
    ui_event click = ui_event::at(ui_event::button_down, click_x, session::TIMEBAR_TOP + 4, 1);
    ui_event click_off = click;
    click_off.y = 100;
    auto key = ScriptedScreen::key;
    struct step {
        std::vector<ui_event> in;
        long pass;   // where it goes
    };
    const step steps[] = {
        {{key(viewer_key::pause)}, 0},
        {{key(viewer_key::forward)}, 600},
        {{key(viewer_key::forward)}, 700},   // no further than the end
        {{key(viewer_key::back)}, 100},      // back, from the start
        {{key(viewer_key::back), key(viewer_key::back)}, 0},
        {{key(viewer_key::to_end)}, 700},
        {{click}, clicked},
        {{click_off, key(viewer_key::other)}, clicked},   // off the bar, not at the end: nothing
        {{key(viewer_key::restart)}, 0},
        {{key(viewer_key::step)}, 1},
        // Each from where the last went: 601, the end, then 10 s back from it.
        {{key(viewer_key::forward), key(viewer_key::forward), key(viewer_key::back)}, 100},
        {{key(viewer_key::to_end)}, 700},
    };
    ScriptedScreen screen;
    for (const step &s : steps)
        screen.steps.push_back(s.in);
    // At the end, any other key leaves.
    screen.steps.push_back({key(viewer_key::other)});

    long first_blow = -1;
    int runs = watch(r, screen, first_blow);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(home), 0);

    EXPECT_EQ(first_blow, straight.first_blow);
    ASSERT_EQ(screen.after.size(), std::size(steps));
    for (size_t k = 0; k < std::size(steps); k++) {
        SCOPED_TRACE("step " + std::to_string(k));
        const auto &seen = screen.after[k];
        EXPECT_EQ(seen.pass, steps[k].pass);
        ASSERT_TRUE(straight.pictures.count(seen.pass));
        // At the end the banner is over the map view.
        if (seen.pass != r.last_pass)
            EXPECT_TRUE(same_above_bar(seen.shown, straight.pictures[seen.pass]));
        else
            EXPECT_FALSE(same_above_bar(seen.shown, straight.pictures[seen.pass]));
    }
    // The first run, then again after each way back: Left, the two Lefts,
    // the click, Home.
    EXPECT_EQ(runs, 5);
}

}
