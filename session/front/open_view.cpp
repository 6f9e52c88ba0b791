/*
 * Drops any earlier press at pass 0, asks for the wanted view, then steps it while busy.
 */
#include "session/front/open_view.h"

namespace session {

void OpenView::on(int at_x, int at_y)
{
    asked = true;
    x = at_x;
    y = at_y;
}

void OpenView::after_flip(long pass, const std::string &)
{
    if (pass == 0) {
        hand.reset();
        if (asked)
            hand.look_at(x, y);
    }
    if (hand.busy())
        hand.after_flip(pass);
}

}
