#include "play_host.h"

#include "banner.h"

namespace display {

void PlayHost::page_flipped()
{
    long pass = flips++;
    if (pass == 0)
        start = sim::count_units();
    window.page_flipped();
    last = sim::outcome_now(start, pass);
}

void PlayHost::text_mode()
{
    // A battle that a side has won ends on its last picture, with the
    // banner; Esc and the close button end it at once.
    if (flips > 0 && last.winner && !window.closed()) {
        banner b = end_banner(last);
        window.hold(&b, 0.5);
    }
    window.text_mode();
}

sim::ending PlayHost::how_it_ended() const
{
    if (flips == 0)
        return sim::ending::none;
    if (last.winner)
        return sim::ending::wiped_out;
    return window.closed() ? sim::ending::closed : sim::ending::esc;
}

banner end_banner(const sim::battle_outcome &o)
{
    banner b;
    bool won = o.winner > 0;
    b.title = won ? "Victory" : "Defeat";
    b.title_colour = won ? 0xFFD040u : 0xE8403Cu;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) +
            " left",
        "The battle lasted " + sim::battle_length(o.passes),
    };
    b.hint = "press a key";
    return b;
}

}
