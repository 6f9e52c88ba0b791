/*
 * Draws shapes, text and small bitmaps straight into a pixel buffer that the caller owns, and fits
 * strings to a given number of characters. Rectangles are cut to the picture before their loops
 * run, while bitmaps and copied pictures are tested pixel by pixel, so they may hang over an edge.
 */
#include "session/draw/canvas.h"

#include "session/draw/font.h"

#include <algorithm>

namespace session {

void canvas::pixel(int x, int y, std::uint32_t colour)
{
    if (x >= 0 && y >= 0 && x < PICTURE_W && y < PICTURE_H)
        px[y * PICTURE_W + x] = colour;
}

void canvas::fill(int x, int y, int w, int h, std::uint32_t colour)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, PICTURE_W), y1 = std::min(y + h, PICTURE_H);
    // A box wholly off to one side has x1 below x0; the max turns that into an empty range instead
    // of a reversed one. With x = -5 and w = 10, columns 0 to 4 are filled.
    for (int j = y0; j < y1; j++)
        std::fill(px + j * PICTURE_W + x0, px + j * PICTURE_W + std::max(x0, x1), colour);
}

void canvas::dim(int x, int y, int w, int h, int keep)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, PICTURE_W), y1 = std::min(y + h, PICTURE_H);
    for (int j = y0; j < y1; j++)
        for (int i = x0; i < x1; i++) {
            // The pixel is changed in place, so dimming twice with keep 4 leaves a quarter.
            std::uint32_t &c = px[j * PICTURE_W + i];
            std::uint32_t r = (c >> 16 & 0xFF) * keep / 8, g = (c >> 8 & 0xFF) * keep / 8, b = (c & 0xFF) * keep / 8;
            c = (c & 0xFF000000u) | r << 16 | g << 8 | b;
        }
}

void canvas::frame(int x, int y, int w, int h, std::uint32_t colour)
{
    fill(x, y, w, 1, colour);
    fill(x, y + h - 1, w, 1, colour);
    fill(x, y, 1, h, colour);
    fill(x + w - 1, y, 1, h, colour);
}

void canvas::text(int x, int y, const std::string &s, std::uint32_t colour, int scale, bool shadow)
{
    // The shadow goes first so that the text covers it.
    if (shadow)
        draw_text(px, PICTURE_W, PICTURE_H, x + 1, y + 1, s, 0xFF000000u, scale);
    draw_text(px, PICTURE_W, PICTURE_H, x, y, s, colour, scale);
}

void canvas::text_centred(int x, int y, const std::string &s, std::uint32_t colour, int scale, bool shadow)
{
    text(x - text_width(s, scale) / 2, y, s, colour, scale, shadow);
}

void canvas::bitmap(int x, int y, const bitmap20 &b, const palette &p, bool masked, int w, int h)
{
    for (int j = 0; j < h && j < 20; j++)
        for (int i = 0; i < w && i < 20; i++) {
            // Rows are 20 bytes apart even when a smaller w is drawn. The mask tests the index,
            // not the colour it stands for.
            unsigned char c = b[j * 20 + i];
            if (!masked || c)
                pixel(x + i, y + j, p[c]);
        }
}

void canvas::pixels(int x, int y, const std::uint32_t *from, int w, int h)
{
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            pixel(x + i, y + j, from[j * w + i]);
}

std::string cut_text(const std::string &s, size_t most)
{
    if (s.size() <= most)
        return s;
    if (most <= 3)
        return s.substr(0, most);
    // Spaces before the dots are dropped, so the result can be shorter than most: "Hello world"
    // cut at 9 becomes "Hello...".
    std::string t = s.substr(0, most - 3);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t + "...";
}

std::vector<std::string> wrap_text(const std::string &s, size_t width)
{
    std::vector<std::string> lines;
    std::string line, word;
    auto put_word = [&]() {
        // A word longer than a line is split, starting on a line of its own: "go abcdefgh" at
        // width 5 gives "go", "abcde", "fgh".
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Runs of spaces end here with an empty word, so they count as one break.
        if (word.empty())
            return;
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (char c : s) {
        if (c == ' ')
            put_word();
        else
            word += c;
    }
    put_word();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}
