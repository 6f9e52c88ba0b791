// The banner the window host draws over the last picture of a battle: a
// title, a few lines, the choices the player has (after a battle begun
// from the front end: play again, the next battle, the menu, ...) and a
// hint, on a darkened panel in the middle of the map view (or moved the
// least way for its words to miss the pointer). It goes into the
// host's own 320 x 240 picture, never into the game's video memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session {

struct box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// One of the banner's choices: what it says, the letter that picks it
// (lower case; 0 for none) and what it stands for.
struct banner_choice {
    std::string label;
    int key = 0;
    std::string id;
};

struct banner {
    std::string title;   // drawn twice the size
    std::uint32_t title_colour = 0xFFFFFFu;
    std::vector<std::string> lines;
    std::vector<banner_choice> choices;   // in a row under the lines
    int chosen = -1;                      // the one the keys are on
    std::string hint;                     // the last line, dimmer
    int shift_x = 0, shift_y = 0;         // from its place over the view's middle
};

// Where the banner goes on the 320 x 240 picture.
box banner_box(const banner &b);
// Moves the banner the least way from the view's middle for none of its
// words (the title, the lines, the choices' labels, the hint) to lie under
// `keep_clear` (the pointer as the banner opens); where no place on the
// picture does, it stays in the middle.
void place_clear_of(banner &b, const box &keep_clear);
// Where its words lie, with their shadows.
std::vector<box> banner_words(const banner &b);
// Where each of its choices is drawn, in their order.
std::vector<box> choice_boxes(const banner &b);

// Which of the banner's lines is at pixel (x, y): 0 the first of `lines`,
// lines.size() the hint; -1 none (the title, the edge, outside).
int banner_line_at(const banner &b, int x, int y);

// Draws it over the picture (320 x 240, 0xRRGGBB in each pixel's low bytes).
void draw_banner(std::uint32_t *picture, const banner &b);

}
