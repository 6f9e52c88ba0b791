/*
 * Compares a host's new picture with a kept copy, and replaces the copy when they differ or it no
 * longer counts.
 */
#include "session/run/shown_picture.h"

#include "kit/xkit.h"

#include <algorithm>

namespace session {

bool ShownPicture::changed(const std::uint32_t *picture)
{
    constexpr std::size_t PIXELS = XKIT_SCREEN_W * XKIT_SCREEN_H;
    // known_ is tested first: before the first picture on_screen_ is empty and must not be read.
    if (known_ && std::equal(picture, picture + PIXELS, on_screen_.begin()))
        return false;
    on_screen_.assign(picture, picture + PIXELS);
    known_ = true;
    return true;
}

}
