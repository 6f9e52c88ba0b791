// What the rest of the kit tells the held drawing (kit/held.cpp).
#pragma once

namespace kit::held {

// A page flip: the frame drawn since the last one is complete.
void frame_ended();
// Video memory is cleared: nothing held is drawn any more.
void drop();
// Someone is about to read the page at page_offs: everything held that
// may change it is drawn now.
void settle_page(unsigned page_offs);

}
