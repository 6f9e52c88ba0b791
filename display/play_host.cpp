/*
 * Wraps a window host and keeps the books of a battle around it. Each flip goes to the window
 * first; then the characters the game read in that pass are collected, and the trace, the outcome
 * and the replay are brought up to date. The first flip also takes the starting count and opens
 * the replay, so record has to be called before it. text_mode settles the ending from the last
 * outcome and the Esc flag, finishes the replay and closes the window.
 */
#include "play_host.h"

#include "banner.h"
#include "console.h"
#include "options.h"
#include "replay_dir.h"
#include "trace.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace display {

void PlayHost::record(record_to to, const std::string &file, unsigned int battle_seed)
{
    where = to;
    replay_path = to == record_to::file ? file : "";
    seed = battle_seed;
}

void PlayHost::begin_recording()
{
    if (where == record_to::nothing)
        return;
    std::FILE *f = nullptr;
    std::string why;
    if (where == record_to::file) {
        f = std::fopen(replay_path.c_str(), "w");
        if (!f)
            why = replay_path + ": " + std::strerror(errno);
    } else {
        std::string folder;
        if (sim::replay_folder(folder, why))
            f = sim::new_replay(folder, std::time(nullptr), replay_path, why);
    }
    if (!f) {
        // The battle is played all the same.
        std::fprintf(stderr, "vorn: the battle is not recorded: %s\n", why.c_str());
        // An empty path is how replay_file tells that no replay was written, even when a file name
        // was given.
        replay_path.clear();
        return;
    }
    recorder.start(f, seed, sim::program_version());
}

void PlayHost::page_flipped()
{
    long pass = flips++;
    if (pass == 0) {
        start = sim::count_units();
        sim::name_units();
        console_keep_reads(true);
        begin_recording();
    }
    window.page_flipped();
    // What the game read in this pass; the input for the next is in place.
    std::string typed = console_take_reads();
    esc_read = typed.find('\x1b') != std::string::npos;
    if (trace)
        sim::write_trace(trace, pass);
    last = sim::outcome_now(start, pass);
    recorder.after_flip(pass, typed);
}

void PlayHost::text_mode()
{
    sim::ending how = how_it_ended();
    if (how != sim::ending::none)
        recorder.finish(last.passes, how, last.winner);
    // A battle that a side has won ends on its last picture, with the
    // banner; Esc and the close button end it at once.
    if (how == sim::ending::wiped_out && !window.closed()) {
        banner b = end_banner(last);
        window.hold(&b, 0.5);
    }
    window.text_mode();
}

sim::ending PlayHost::how_it_ended() const
{
    if (flips == 0)
        return sim::ending::none;
    // A win is tested first, so an Esc read in the very pass that decided the battle still leaves
    // it wiped out.
    if (last.winner)
        return sim::ending::wiped_out;
    if (esc_read)
        return window.closed() ? sim::ending::closed : sim::ending::esc;
    return sim::ending::none;
}

banner end_banner(const sim::battle_outcome &o)
{
    banner b;
    // The sign of winner names the side, positive for the player; text_mode asks for a banner only
    // when it is not 0.
    bool won = o.winner > 0;
    b.title = won ? "Victory" : "Defeat";
    b.title_colour = won ? 0xFFD040u : 0xE8403Cu;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) + " left",
        "The battle lasted " + sim::battle_length(o.passes),
    };
    b.hint = "press a key";
    return b;
}

}
