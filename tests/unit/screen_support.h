// A battle opened the way the game opens one, from data files written into a
// temporary folder, and the drawing steps of one pass; for the tests of what
// the screen shows.
#pragma once

#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace screen {

using replacements = std::map<std::string, fixture::bytes>;

// Writes the standard data folder with `map` (and any file replaced), goes
// into it, and runs opengame and openrt. The destructor closes the battle
// and the game and leaves the globals as the in-memory battle fixture had
// them, so the two can share a test program.
class open_battle {
public:
    explicit open_battle(const fixture::map_file &map, const replacements &replace = {})
    {
        dir_ = fixture::temp_dir();
        fixture::write_data_dir(dir_, map);
        for (const auto &r : replace)
            fixture::write_file(dir_ + "/" + r.first, r.second);
        char here[4096];
        if (getcwd(here, sizeof here))
            back_ = here;
        if (chdir(dir_.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << dir_;
        // What the in-memory battle holds would be lost to openrt: free it.
        vorn::free_guys(vorn::guys);
        vorn::guys = nullptr;
        vorn::free_shot(vorn::projectile);
        vorn::projectile = nullptr;
        vorn::myfree(vorn::guy_attributes);
        vorn::guy_attributes = nullptr;
        saved_tiles_ = vorn::tilemap;
        saved_objects_ = vorn::objmap;
        saved_units_ = vorn::guymap;
        MouseX = 160;
        MouseY = 120;
        MouseButtonStatus = 0;
        vorn::opengame();
        vorn::openrt();
    }
    ~open_battle()
    {
        vorn::closert();
        vorn::closegame();
        vorn::reset_battle();
        vorn::guy_attributes = nullptr;
        vorn::guydata = nullptr;
        vorn::tiledata = vorn::objdata = vorn::miscdata = nullptr;
        vorn::tilemap = saved_tiles_;
        vorn::objmap = saved_objects_;
        vorn::guymap = saved_units_;
        if (!back_.empty() && chdir(back_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << back_;
        std::filesystem::remove_all(dir_);
    }
    open_battle(const open_battle &) = delete;
    open_battle &operator=(const open_battle &) = delete;
    const std::string &dir() const { return dir_; }

private:
    std::string dir_, back_;
    unsigned char *saved_tiles_, *saved_objects_;
    vorn::guy_type **saved_units_;
};

using fixture::draw_pass;

inline unsigned char shown(int x, int y) { return x_get_pix(x, y, VisiblePageOffs); }

// The pixels of x0..x1, y0..y1 (inclusive) of a page that are not `colour`,
// described; empty when all are.
inline std::string off_colour(unsigned page, int x0, int y0, int x1, int y1, int colour)
{
    std::ostringstream out;
    int bad = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (x_get_pix(x, y, page) != colour && bad++ < 3)
                out << "(" << x << "," << y << ")=" << int(x_get_pix(x, y, page)) << " ";
    if (bad)
        out << bad << " pixels not " << colour;
    return out.str();
}

inline vorn::guy_type *unit_at(int x, int y) { return vorn::guymap[y * 100 + x]; }

}
