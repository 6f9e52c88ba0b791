// The game palette: the sixteen text colours, then one ramp per material,
// dark to light, each made by blending a few key colours.
#include "tools/mkdata/art.h"

namespace mk {

// Each ramp is its first palette entry and its number of shades, and starts where the one before
// it ends: 16 + 16 = 32 for GRASS. Lengthening one means moving every later start, or two
// materials would overwrite each other's entries. The last, PINE, ends at entry 205.
const Ramp GREY{16, 16};
const Ramp GRASS{32, 12};
const Ramp EARTH{44, 10};
const Ramp SAND{54, 8};
const Ramp ROCK{62, 10};
const Ramp WATER{72, 10};
const Ramp WOOD{82, 8};
const Ramp LEAF{90, 12};
const Ramp SKIN{102, 6};
const Ramp STEEL{108, 8};
const Ramp BLUE{116, 8};
const Ramp CRIMSON{124, 8};
const Ramp SOOT{132, 6};
const Ramp LINEN{138, 6};
const Ramp GOLD{144, 6};
const Ramp LEATHER{150, 6};
const Ramp FIRE{156, 8};
const Ramp MAGIC{164, 8};
const Ramp ROOF{172, 6};
const Ramp BLOOD{178, 4};
const Ramp SLATE{182, 10};
const Ramp BARK{192, 6};
const Ramp PINE{198, 8};

namespace {

// Components run from 0 to 63, the scale `palette_rgb8` divides by.
struct Rgb {
    int r, g, b;
};

// Needs at least two keys, and a ramp of at least two shades, because the blend reads a pair of
// keys and divides by the count less one.
struct RampKeys {
    const Ramp *ramp;
    std::vector<Rgb> keys;   // spread evenly over the ramp
};

const Rgb TEXT_COLOURS[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// A ramp missing from this list would keep its entries black, since nothing else fills them.
std::vector<RampKeys> ramp_keys()
{
    return {
        {&GREY, {{2, 2, 3}, {30, 30, 32}, {62, 62, 63}}},
        {&GRASS, {{5, 11, 3}, {13, 24, 6}, {24, 36, 10}, {40, 48, 18}}},
        {&EARTH, {{11, 7, 4}, {25, 17, 9}, {42, 31, 18}}},
        {&SAND, {{30, 24, 13}, {45, 38, 22}, {58, 53, 36}}},
        {&ROCK, {{9, 9, 9}, {28, 27, 25}, {52, 50, 46}}},
        {&WATER, {{2, 6, 15}, {6, 16, 30}, {14, 30, 44}, {36, 52, 60}}},
        {&WOOD, {{10, 5, 2}, {26, 15, 6}, {44, 30, 14}}},
        {&LEAF, {{2, 8, 4}, {6, 20, 6}, {16, 33, 8}, {36, 48, 16}}},
        {&SKIN, {{24, 12, 8}, {44, 28, 19}, {61, 46, 36}}},
        {&STEEL, {{8, 9, 12}, {30, 33, 38}, {60, 62, 63}}},
        {&BLUE, {{3, 5, 18}, {10, 20, 46}, {34, 46, 63}}},
        {&CRIMSON, {{14, 2, 5}, {36, 6, 12}, {60, 32, 24}}},
        {&SOOT, {{3, 3, 4}, {11, 10, 12}, {24, 22, 26}}},
        {&LINEN, {{34, 34, 36}, {50, 50, 50}, {63, 63, 60}}},
        {&GOLD, {{24, 14, 2}, {48, 36, 6}, {63, 58, 26}}},
        {&LEATHER, {{13, 7, 3}, {28, 16, 8}, {44, 29, 15}}},
        {&FIRE, {{24, 2, 0}, {52, 14, 0}, {63, 40, 4}, {63, 62, 40}}},
        {&MAGIC, {{12, 4, 30}, {28, 20, 58}, {30, 48, 63}, {58, 63, 63}}},
        {&ROOF, {{18, 6, 4}, {36, 14, 8}, {52, 28, 16}}},
        {&BLOOD, {{16, 0, 1}, {38, 3, 4}}},
        {&SLATE, {{3, 4, 6}, {14, 16, 21}, {36, 38, 44}}},
        {&BARK, {{20, 19, 18}, {44, 43, 40}, {62, 62, 58}}},
        {&PINE, {{1, 7, 6}, {5, 18, 13}, {14, 32, 20}, {30, 44, 26}}},
    };
}

std::array<uint8_t, 768> make_palette()
{
    // Starts zeroed, so entries 206 to 255, which no ramp covers, stay black.
    std::array<uint8_t, 768> pal{};
    for (int i = 0; i < 16; i++) {
        pal[i * 3] = static_cast<uint8_t>(TEXT_COLOURS[i].r);
        pal[i * 3 + 1] = static_cast<uint8_t>(TEXT_COLOURS[i].g);
        pal[i * 3 + 2] = static_cast<uint8_t>(TEXT_COLOURS[i].b);
    }
    for (const RampKeys &rk : ramp_keys()) {
        const Ramp &r = *rk.ramp;
        int spans = static_cast<int>(rk.keys.size()) - 1;
        for (int i = 0; i < r.count; i++) {
            // Position along the keys in 1/(count-1) steps, as a whole
            // number of parts so the blend stays exact.
            int num = i * spans, den = r.count - 1;
            // `k` is the key at or below this shade and `rem` the parts of `den` towards the next.
            // For GRASS, 12 shades over 4 keys, shade 5 gives num = 15 and den = 11, so k = 1 and
            // rem = 4.
            int k = num / den, rem = num % den;
            // The last shade falls exactly on the last key, which has no successor; stepping back
            // one span with a full `rem` gives that key's colour without reading past the end.
            if (k >= spans) {
                k = spans - 1;
                rem = den;
            }
            const Rgb &a = rk.keys[k], &b = rk.keys[k + 1];
            int idx = (r.start + i) * 3;
            // Adding half of `den` rounds to nearest. In the GRASS example red is (13 * 7 + 24 * 4
            // + 5) / 11 = 17, stored at entry 37.
            pal[idx] = static_cast<uint8_t>((a.r * (den - rem) + b.r * rem + den / 2) / den);
            pal[idx + 1] = static_cast<uint8_t>((a.g * (den - rem) + b.g * rem + den / 2) / den);
            pal[idx + 2] = static_cast<uint8_t>((a.b * (den - rem) + b.b * rem + den / 2) / den);
        }
    }
    return pal;
}

}

// The bare 768 bytes, red, green and blue for each entry, still on the 0 to 63 scale.
std::vector<uint8_t> palette_file()
{
    std::array<uint8_t, 768> pal = make_palette();
    return std::vector<uint8_t>(pal.begin(), pal.end());
}

std::array<uint8_t, 768> palette_rgb8()
{
    std::array<uint8_t, 768> pal = make_palette();
    // Widens 0..63 to the full 0..255, rounding to nearest: 21 becomes 85, 42 becomes 170 and 63
    // becomes 255. The product is worked out as an int, so it doesn't wrap at 8 bits.
    for (uint8_t &v : pal)
        v = static_cast<uint8_t>((v * 255 + 31) / 63);
    return pal;
}

}
