#include "play_host.h"

namespace win {

void PlayHost::text_mode()
{
    // A battle that a side has won ends on its last picture, with the
    // banner; Esc and the close button end it at once.
    if (driver.how_it_ended() == session::ending::wiped_out && !window.closed()) {
        session::banner b = end_banner(driver.outcome());
        window.hold(&b, 0.5);
    }
    window.text_mode();
}

session::banner end_banner(const session::battle_outcome &o)
{
    session::banner b;
    bool won = o.winner > 0;
    b.title = won ? "Victory" : "Defeat";
    b.title_colour = won ? 0xFFD040u : 0xE8403Cu;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) + " left",
        "The battle lasted " + session::battle_length(o.passes),
    };
    b.hint = "press a key";
    return b;
}

}
