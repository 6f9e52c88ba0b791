// Two kinds of map that players make as soon as they make maps, each with a
// crowd of the computer's units sent at a few of the player's:
//
//  - walled in: the player's units stand inside a closed ring of objects, so
//    that no chaser has a route and every one of them plans again at every
//    turn;
//  - the long way round: the player's units stand behind a wall across the
//    world whose only gap is at its far end, and the one that the computer
//    side chases walks to and fro, so that every chaser plans afresh at each
//    of its turns, the long way round the wall;
//  - the maze: six walls across the world, each with its gap at the other
//    end from the last, and the same walker behind the first; every route
//    winds through all of them, hundreds of squares long, and the chasers
//    queue at the gaps;
//  - the open charge: two armies of 500 facing each other across open
//    ground; the computer's charges at the player's, whose units take on
//    whoever comes near them, so that both sides chase and fight.
//
// The computer's units stand in a block, 20 columns wide for 400 units and
// 40 for more, types 2, 4 and 6 by turns.
#pragma once

#include "tests/support/fixtures.h"

#include <sstream>
#include <string>

namespace big_maps {

inline void computer_block(fixture::map_file &map, int units, int x0, int y0)
{
    const unsigned char kinds[3] = {2, 4, 6};
    int columns = units <= 400 ? 20 : 40;
    for (int k = 0; k < units; k++)
        map.unit(x0 + k % columns, y0 + k / columns, kinds[k % 3]);
}

// A fort of 10 x 10 squares, its wall on (70..79, 70..79), with four of the
// player's units in the middle; the crowd far from it in the top-left.
inline fixture::map_file walled_in(int units)
{
    fixture::map_file map;
    for (int k = 70; k <= 79; k++) {
        map.object(k, 70, 1);
        map.object(k, 79, 1);
        map.object(70, k, 1);
        map.object(79, k, 1);
    }
    map.unit(74, 74, 1).unit(75, 74, 3).unit(74, 75, 5).unit(75, 75, 1);
    computer_block(map, units, 5, 5);
    return map;
}

// The wall runs along row 12 from the left edge to column 96; the gap is
// (97..99, 12). The player's units stand in the top-left corner, in the
// first view; the crowd waits south of the wall.
constexpr int WALL_ROW = 12, WALL_END = 96;
// The computer side chases the player's unit that comes first in the unit
// list, the one on the highest square: this one. It walks between these two
// squares, one order every ORDER_PASSES passes: eight squares take 81.
constexpr int WALKER_X = 1, WALKER_Y = 5;
constexpr int WALK_WEST = 1, WALK_EAST = 9;
constexpr long ORDER_PASSES = 85;

inline fixture::map_file long_way_round(int units)
{
    fixture::map_file map;
    for (int x = 0; x <= WALL_END; x++)
        map.object(x, WALL_ROW, 1);
    map.unit(1, 2, 1).unit(2, 2, 3).unit(3, 2, 5).unit(WALKER_X, WALKER_Y, 1);
    if (units <= 400)
        computer_block(map, units, 10, 60);
    else
        computer_block(map, units, 5, 55);
    return map;
}

// Walls along rows 12, 24 ... 72: the first as the long way round's, gap
// (97..99, 12), the next with its gap at the west end (0..2), and so on by
// turns. `units` counts both sides: the player's four as on the long way
// round, the computer's in a block south of the last wall.
constexpr int MAZE_WALLS = 6, MAZE_SPACING = 12, MAZE_GAP = 3;

inline fixture::map_file maze(int units)
{
    fixture::map_file map;
    for (int w = 0; w < MAZE_WALLS; w++) {
        int row = MAZE_SPACING * (w + 1);
        bool gap_east = w % 2 == 0;
        for (int x = 0; x < 100; x++)
            if (gap_east ? x < 100 - MAZE_GAP : x >= MAZE_GAP)
                map.object(x, row, 1);
    }
    map.unit(1, 2, 1).unit(2, 2, 3).unit(3, 2, 5).unit(WALKER_X, WALKER_Y, 1);
    int last_wall = MAZE_SPACING * MAZE_WALLS;
    if (units <= 400)
        computer_block(map, units - 4, 10, last_wall + 4);
    else
        computer_block(map, units - 4, 5, last_wall + 2);
    return map;
}

// 500 a side, each a block of 25 columns and 20 rows on rows 40..59, the
// player's on columns 10..34 (types 1, 3 and 5 by turns) and the
// computer's on 43..67, eight columns of open ground between them. The
// computer side's idle rule sends its whole army at the player's unit on
// the highest square, the block's bottom-right corner, in its front rank.
inline fixture::map_file open_charge()
{
    fixture::map_file map;
    const unsigned char player[3] = {1, 3, 5}, computer[3] = {2, 4, 6};
    for (int k = 0; k < 500; k++) {
        map.unit(10 + k % 25, 40 + k / 25, player[k % 3]);
        map.unit(43 + k % 25, 40 + k / 25, computer[k % 3]);
    }
    return map;
}

// The walker's destination for its order number k (0, 1, 2 ...).
inline int walk_target(long k) { return k % 2 == 0 ? WALK_EAST : WALK_WEST; }

// A vorn-sim script for the long way round and the maze: select the walker with a
// click, then every ORDER_PASSES passes "m" and a click on its next
// destination, for `passes` passes. The first view shows the world's
// top-left corner.
inline std::string long_way_script(long passes)
{
    auto click = [](std::ostringstream &s, long pass, int col, int row) {
        s << pass << " mouse " << 88 + col * 20 + 6 << " " << 10 + row * 20 + 6 << "\n"
          << pass << " buttons 1\n"
          << pass + 1 << " buttons 0\n";
    };
    std::ostringstream s;
    click(s, 2, WALKER_X, WALKER_Y);
    for (long k = 0; 5 + k * ORDER_PASSES < passes; k++) {
        long at = 5 + k * ORDER_PASSES;
        s << at << " type m\n";
        click(s, at + 1, walk_target(k), WALKER_Y);
    }
    return s.str();
}

}
