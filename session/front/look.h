// How the front end's screens look: drawn in the game's own screen, where
// the map view's place holds their lists, the mini-map's the chosen
// battle's map and the status panel's its army; their colours, the
// background and the game's own pointer over them.
#pragma once

#include "session/draw/artwork.h"
#include "session/draw/banner.h"
#include "session/draw/canvas.h"

#include <cstdint>

namespace session {

namespace look {
constexpr int VIEW_X = 88, VIEW_Y = 10, VIEW_W = 220, VIEW_H = 220;
constexpr int LIST_X = 94, LIST_W = 208, LIST_TOP = 75, ROW_H = 11, MAX_ROWS = 8;
constexpr int DETAIL_TOP = 166, HINT_Y = VIEW_Y + VIEW_H - 11;
constexpr std::uint32_t WHITE = 0xFFF0F0F0u, GREY = 0xFFA0A0A0u, DARK = 0xFF606060u;
}

// The palette colour nearest to an RGB, for the front end's own colours.
std::uint32_t nearest_colour(const artwork &art, std::uint32_t rgb);

// The game's background picture, or a plain one without it.
void draw_background(canvas &c, const artwork &art);

// The game's own pointer at (x, y), kept on the screen, and where it lies.
void draw_pointer(canvas &c, const artwork &art, int x, int y);
box pointer_area(int x, int y);

// The game pixel a pointer at (x, y) points at: its hot spot.
int hot_x(int x);
int hot_y(int y);

}
