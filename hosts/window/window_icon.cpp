/*
 * Decodes the PNG carried in the program on the first call that needs it and hands the pixels to
 * SDL. They stay in static storage, so later windows reuse them.
 */
#include "hosts/window/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstddef>
#include <cstring>
#include <vector>

extern const unsigned char vorn_icon_png[];
extern const std::size_t vorn_icon_png_size;

namespace win {

namespace {

// The icon as rows of red, green, blue and alpha; false when it cannot be
// read.
bool decode(std::vector<unsigned char> &rgba, int &w, int &h)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, vorn_icon_png, vorn_icon_png_size))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        // Needed only between the two reads: png_image_finish_read releases the image itself,
        // whether it succeeds or fails.
        png_image_free(&image);
        return false;
    }
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        // Left empty, so that set_icon takes the icon as not yet decoded and its next call tries
        // again.
        rgba.clear();
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

}

void set_icon(SDL_Window *window)
{
    static std::vector<unsigned char> rgba;
    static int w = 0, h = 0;
    if (!window || (rgba.empty() && !decode(rgba, w, h)))
        return;
    // The surface borrows the pixels of rgba, and freeing it leaves them in place.
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}
