// The one PNG encoder, for the runner's pictures, the report's world, and
// the tools' sheets, icons and maps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace session {

// What a row's bytes are: red, green, blue (and alpha) a pixel, or one
// index into the palette.
enum class png_pixels { rgb, rgba, indexed };

struct png_picture {
    int width = 0, height = 0;
    png_pixels pixels = png_pixels::rgb;
    const std::uint32_t *palette = nullptr;          // indexed: 256 colours as 0xRRGGBB
    bool see_through_zero = false;                   // indexed: colour 0 lets what is behind show
    std::function<const unsigned char *(int)> row;   // the bytes of row y
};

// Appends the PNG file of `p` to `out`. False, with libpng's reason in
// `why`, when it cannot be made.
bool png_bytes(const png_picture &p, std::string &out, std::string &why);

// A palette of 256 colours as 0xRRGGBB from 768 bytes of red, green, blue.
std::array<std::uint32_t, 256> png_palette(const unsigned char *rgb);

}
