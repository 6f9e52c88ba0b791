#include "play_host.h"

#include "result_banner.h"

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

session::banner end_banner(const session::battle_outcome &o) { return session::result_banner(o, "press a key"); }

}
