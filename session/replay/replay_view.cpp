#include "session/replay/replay_view.h"

#include "session/draw/banner.h"
#include "session/draw/result_banner.h"
#include "session/draw/timebar.h"
#include "session/run/run_battle.h"

#include "game/vorn.h"
#include "kit/host.h"
#include "kit/xkit.h"

#include <algorithm>
#include <cstdio>

namespace session {

namespace {
// Sounds are heard up to twice the battle's speed.
constexpr int FASTEST_HEARD = NORMAL_SPEED + 1;
}

namespace {
constexpr int PIXELS = XKIT_SCREEN_W * XKIT_SCREEN_H;
// A run to somewhere shows its sign once it takes longer than about two
// ticks, and then keeps it fresh.
constexpr auto SIGN_AFTER = std::chrono::milliseconds(33);
constexpr auto SIGN_EVERY = std::chrono::milliseconds(50);
}

ReplayViewer::ReplayViewer(Device &screen, Driver &driver, const replay &r, const std::string &file)
    : screen_(screen), driver_(driver), rp_(r), file_(file), game_(PIXELS, 0xFF000000u), picture_(PIXELS)
{
}

int ReplayViewer::watch()
{
    driver_.set_device(this);
    driver_.play(rp_);
    screen_.feed_game(false);
    for (;;) {
        begin_run();
        int status = run_battle(driver_, rp_.header.seed);
        if (!restart_requested()) {
            hush(false, false);
            screen_.feed_game(true);
            return status;
        }
        end_count_line();
    }
}

void ReplayViewer::hush(bool sounds, bool music_too)
{
    if (sound)
        sound->set_hushed(sounds);
    if (music)
        music->set_hushed(music_too);
}

void ReplayViewer::begin_run()
{
    viewer_.restarted();
    now_ = -1;
    ending_ = false;
    target_ = restart_to_;
    restart_to_ = -1;
    driver_.trace_to(trace_);
    sign_at_ = std::chrono::steady_clock::now() + SIGN_AFTER;
}

void ReplayViewer::text_mode()
{
    // The first call of each run comes before its first frame; a run that
    // ends to start again keeps the window.
    if (driver_.last_pass() < 0 || restart_to_ >= 0)
        return;
    screen_.text_mode();
}

bool ReplayViewer::bar_shown() const
{
    return !timedemo && (viewer_.paused_now() || pointer_near_ || ending_ || target_ > now_ || restart_to_ >= 0);
}

bool ReplayViewer::moving_on() const { return viewer_.wants_leave() || restart_to_ >= 0 || target_ > now_; }

void ReplayViewer::look_for_blow(long pass)
{
    if (first_blow_ >= 0 || !vorn::guy_attributes)
        return;
    // Health only ever goes down, by blows.
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
        if (g->health < vorn::guy_attributes[g->type].maxhealth) {
            first_blow_ = pass;
            return;
        }
}

void ReplayViewer::compose(bool sign)
{
    picture_ = game_;
    long going = restart_to_ >= 0 ? restart_to_ : target_ > now_ ? target_ : -1;
    if (bar_shown())
        draw_timebar(picture_.data(), {std::max(0L, shown_), rp_.last_pass, first_blow_, going});
    if (sign && going >= 0)
        draw_sign(picture_.data(), going_to_text(going), now_, going);
    if (ending_) {
        battle_outcome o = outcome_now(start_, shown_);
        banner b = result_banner(o, "Home watches it again, Esc leaves");
        if (!rp_.complete && !o.winner)
            b.title = "End of the replay";
        draw_banner(picture_.data(), b);
    }
    screen_.show_pass(picture_.data(), shown_);
    std::string t =
        viewer_title(file_, std::max(0L, shown_), rp_.last_pass, viewer_.speed_index(), viewer_.paused_now());
    if (t != title_now_) {
        screen_.title(t);
        title_now_ = t;
    }
}

// Pass `pass` is on the visible page: it becomes the one on the screen.
void ReplayViewer::put_pass(long pass)
{
    kit::visible_picture(game_.data(), kit::pixel_order::argb);
    shown_ = pass;
    compose(false);
}

void ReplayViewer::go_to(long target)
{
    long to = std::clamp(target, 0L, rp_.last_pass);
    // NOLINTNEXTLINE(bugprone-branch-clone): two reasons to go back, each told
    if (restart_to_ >= 0) {
        restart_to_ = to;   // already on the way back: there instead
    } else if (to >= now_ && (to > now_ || target_ > now_)) {
        // Forward from here; or here, where a run forward was going on.
        if (target_ <= now_)
            sign_at_ = std::chrono::steady_clock::now() + SIGN_AFTER;
        target_ = to;
    } else if (to < now_) {
        restart_to_ = to;   // back: from the start
    }
}

void ReplayViewer::take()
{
    for (const ui_event &in : screen_.take_ui_events()) {
        viewer_key what = viewer_key_for(in);
        if (in.kind == ui_event::pointer) {
            pointer_near_ = near_timebar(in.y);
        } else if (in.kind == ui_event::pointer_gone) {
            pointer_near_ = false;
        } else if (in.kind == ui_event::button_down) {
            long to = timebar_pass_at(in.x, in.y, rp_.last_pass);
            if (to >= 0)
                go_to(to);
            else if (ending_)
                viewer_.key(viewer_key::leave);
        } else if (what == viewer_key::none) {
            continue;
        } else {
            long from = restart_to_ >= 0 ? restart_to_ : target_ > now_ ? target_ : now_;
            switch (what) {
            case viewer_key::restart: go_to(0); break;
            case viewer_key::back: go_to(from - STRIDE); break;
            case viewer_key::forward: go_to(from + STRIDE); break;
            case viewer_key::to_end: go_to(rp_.last_pass); break;
            case viewer_key::statistics:
                if (ending_)
                    statistics();
                break;
            case viewer_key::other:
                if (ending_)
                    viewer_.key(viewer_key::leave);
                break;
            default: viewer_.key(what); break;
            }
        }
    }
}

// The battle's statistics at its last pass, in the flip of which the viewer
// holds it, until the player leaves them.
void ReplayViewer::statistics()
{
    if (!stats)
        return;
    battle_outcome o = outcome_now(start_, now_);
    ending how = o.winner ? ending::wiped_out : rp_.how != ending::none ? rp_.how : ending::esc;
    // The battle is over at its last pass, before the game has closed.
    stats->ended(o, how);
    bool open = show_statistics(screen_, *stats, report);
    screen_.screen_shown("replay");
    if (!open)
        viewer_.key(viewer_key::leave);
}

// A pass played unseen, on the way somewhere: now and then the sign, the
// player's hand and the system's turn.
void ReplayViewer::on_the_way()
{
    auto now = std::chrono::steady_clock::now();
    if (now < sign_at_)
        return;
    sign_at_ = now + SIGN_EVERY;
    compose(true);
    take();
    screen_.breathe();
}

void ReplayViewer::watched(long pass, bool over)
{
    bool arrived = target_ == pass;
    if (arrived)
        target_ = -1;
    Viewer::turn t = viewer_.at_pass(pass, over ? pass : rp_.last_pass);
    if (arrived && !t.show)
        t = {true, viewer_.paused_now() ? 0 : SPEEDS[viewer_.speed_index()].ticks};
    if (t.show)
        put_pass(pass);
    take();
    for (int k = 0; k < t.ticks && !moving_on(); k++) {
        if (k)
            screen_.next_tick();
        screen_.wait_frame();
        take();
    }
    while (viewer_.holding() && !moving_on() && !over)
        hold(pass);
}

// One tick of the pass held on the screen: shown when it is not yet, its
// picture composed again otherwise (the bar, the banner), and what the
// player did taken in.
void ReplayViewer::hold(long pass)
{
    if (shown_ != pass)
        put_pass(pass);
    else
        compose(false);
    screen_.wait_frame();
    take();
}

// The last pass stays, with how the battle ended over it.
void ReplayViewer::at_end(long pass)
{
    ending_ = true;
    while (!viewer_.wants_leave() && restart_to_ < 0)
        hold(pass);
    ending_ = false;
}

void ReplayViewer::flip(long pass)
{
    now_ = pass;
    if (pass == 0)
        start_ = count_units();
    // The replay's last pass, or the battle's, when a side was wiped out
    // before it.
    // (The first frame is not a pass the game asks that of.)
    bool over = pass >= rp_.last_pass || (pass > 0 && vorn::checkwinner() != 0);
    // The bar marks the first blow once the battle has come to it.
    look_for_blow(pass);
    if (timedemo) {
        put_pass(pass);
        take();
    } else {
        // No way goes beyond the battle's end.
        if (over && target_ > pass)
            target_ = pass;
        if (target_ > pass)
            on_the_way();
        if (!moving_on()) {
            // The last pass is the end as soon as it is on the screen: what
            // leaves the end leaves it also while it is still shown at its
            // speed.
            ending_ = over;
            watched(pass, over);
            if (over && !moving_on())
                at_end(pass);
            ending_ = false;
        }
    }
    // What is heard of this pass (the sounds start once it is flipped).
    bool quiet = timedemo || unseen();
    hush(quiet || viewer_.speed_index() > FASTEST_HEARD, quiet || viewer_.speed_index() != NORMAL_SPEED);
    // The game reads Esc in the next pass and ends; that pass is not part
    // of the replay and is neither shown nor traced.
    if (viewer_.wants_leave() || restart_to_ >= 0)
        driver_.stop();
}

}
