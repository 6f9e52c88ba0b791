#include "session/run/driver.h"

#include "session/run/trace.h"

#include "kit/console.h"
#include "kit/dos.h"
#include "kit/xkit.h"

namespace session {

void Driver::play(std::vector<event> events)
{
    playback_ = Playback(std::move(events));
    replay_last_ = -1;
    replay_complete_ = false;
}

void Driver::play(const recorded_input &r)
{
    playback_ = r.source ? Playback(r.source) : Playback(r.events);
    replay_last_ = r.last_pass;
    replay_complete_ = r.complete;
}

void Driver::begin_run()
{
    flips_ = 0;
    played_ = -1;
    host_stop_ = esc_read_ = told_end_ = out_of_step_ = false;
    stopping_ = stop_reason::none;
    start_ = battle_count{};
    last_ = battle_outcome{};
    playback_.rewind();
    kit::console_reset();
    dos::reset_keyboard();
    MouseButtonStatus = 0;
}

ending Driver::how_it_ended() const
{
    if (played_ < 0)
        return ending::none;
    if (last_.winner)
        return ending::wiped_out;
    if (esc_read_)
        return device_ && device_->closed() ? ending::closed : ending::esc;
    return ending::none;
}

void Driver::graphics_mode()
{
    // A pass that nobody looks at is drawn only as far as a later one needs.
    kit::hold_drawing(true);
    if (device_)
        device_->graphics_mode();
}

void Driver::text_mode()
{
    // The end of a battle that got as far as its first frame; the first
    // call of a run comes before it, the fatal exit's after an ending that
    // is none.
    ending how = how_it_ended();
    kit::hold_drawing(false);
    if (!told_end_ && how != ending::none) {
        told_end_ = true;
        for (Watcher *w : watchers_)
            w->ended(last_, how);
    }
    if (device_)
        device_->text_mode();
}

void Driver::wind_down(stop_reason why)
{
    kit::console_request_quit();
    stopping_ = why;
}

// The game leaves its loop after this pass and lets go of the pictures it
// draws from: what the kit holds of them is drawn now, for whoever reads the
// last picture after the battle.
void Driver::last_pass_drawn() { kit::settle(); }

void Driver::page_flipped()
{
    long pass = flips_++;
    if (stopping_ != stop_reason::none) {
        // A pass the game plays only to read the Esc that stops it. After a
        // complete replay's last pass, the battle should have ended by
        // itself instead.
        if (stopping_ == stop_reason::replay_end && replay_complete_ && !(limit_ > 0 && pass >= limit_))
            out_of_step_ = true;
        last_pass_drawn();
        return;
    }
    played_ = pass;
    last_flip_ = std::chrono::steady_clock::now();
    if (pass == 0) {
        first_flip_ = last_flip_;
        start_ = count_units();
        name_units();
        kit::console_keep_reads(true);
    }
    if (device_)
        device_->flip(pass);
    // What the game read in this pass; the player's input for the next is in
    // place.
    std::string typed = kit::console_take_reads();
    esc_read_ = typed.find('\x1b') != std::string::npos;
    last_ = outcome_now(start_, pass);

    stop_reason stop = host_stop_                                  ? stop_reason::host
                       : replay_last_ >= 0 && pass >= replay_last_ ? stop_reason::replay_end
                                                                   : stop_reason::none;
    if (stop == stop_reason::none)
        playback_.after_flip(pass);
    if (trace_)
        write_trace(trace_, pass);
    for (Watcher *w : watchers_)
        w->after_flip(pass, typed);

    if (esc_read_ || last_.winner)
        last_pass_drawn();
    if (stop != stop_reason::none) {
        wind_down(stop);
    } else if (limit_ >= 0 && pass + 1 == (limit_ > 0 ? limit_ : 1)) {
        // The next pass reads Esc and is the last; after the first frame
        // alone, that next pass is only winding down.
        kit::console_request_quit();
        if (limit_ == 0)
            stopping_ = stop_reason::asked;
    }
}

}
