// The default data set that the build draws: it loads through the game's own
// loaders, holds what the drawing indexes, and its map gives every unit a
// way to every enemy.
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"
#include "tests/support/ladder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <queue>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fixture::bytes;

std::string data_path(const std::string &name) { return fixture::build_data_dir() + "/" + name; }

bytes data_file(const std::string &name) { return fixture::read_file(data_path(name)); }

// Pixel (x, y) of bitmap n of a set file (or of a block starting at `base`).
int pixel(const bytes &set, int n, int x, int y, size_t base = 0)
{
    return set[base + 2 + static_cast<size_t>(n) * 400 + y * 20 + x];
}

TEST(DefaultData, FilesHaveTheirSizesAndCounts)
{
    EXPECT_EQ(data_file("glorm.pal").size(), 768u);
    EXPECT_EQ(data_file("vornmap.map").size(), 30000u);

    struct set_case {
        const char *name;
        int least, most;
    };
    const set_case sets[] = {
        {"vorntil.dat", 12, 160},
        {"vornobj.dat", 16, 160},
        {"misc.dat", 53, 53},
    };
    for (const set_case &c : sets) {
        SCOPED_TRACE(c.name);
        bytes f = data_file(c.name);
        ASSERT_GE(f.size(), 2u);
        int count = f[0] | (f[1] << 8);
        EXPECT_GE(count, c.least);
        EXPECT_LE(count, c.most);
        EXPECT_EQ(f.size(), 2u + 400u * static_cast<size_t>(count));
    }

    bytes guys = data_file("vornguys.dat");
    ASSERT_GE(guys.size(), 2u);
    EXPECT_EQ(guys[0] | (guys[1] << 8), 6);
    EXPECT_EQ(guys.size(), 2u + 6u * (2u + 130u * 400u));
    for (int k = 0; k < 6; k++) {
        size_t at = 2 + static_cast<size_t>(k) * (2 + 130 * 400);
        EXPECT_EQ(guys[at] | (guys[at + 1] << 8), 130) << "block " << k;
    }
}

TEST(DefaultData, PaletteStartsWithTheTextColours)
{
    bytes pal = data_file("glorm.pal");
    ASSERT_EQ(pal.size(), 768u);
    const unsigned char text[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(pal[i * 3 + c], text[i][c]) << "entry " << i;
    EXPECT_TRUE(std::all_of(pal.begin(), pal.end(), [](unsigned char v) { return v <= 63; }));
}

// The whole set loaded the way a battle opens, into the test world.
class LoadedData : public ::testing::Test {
protected:
    virtual std::string map_name() const { return "vornmap.map"; }
    void SetUp() override
    {
        using namespace vorn;
        fixture::fresh_battle();
        nguys = pguys = cguys = 0;
        loadtiles(data_path("vorntil.dat").c_str(), &tiledata, &totaltiles);
        loadtiles(data_path("vornobj.dat").c_str(), &objdata, &totalobjects);
        loadtiles(data_path("misc.dat").c_str(), &miscdata, &totalmisc);
        loadguys(data_path("vornguys.dat").c_str());
        myfree(guy_attributes);
        init_guyattr();
        load_maps(data_path(map_name()).c_str());
    }
    void TearDown() override
    {
        using namespace vorn;
        free_tiles();
        tiledata = objdata = miscdata = nullptr;
        for (int i = 0; i < guytypes; i++)
            myfree(guydata[i]);
        myfree(guydata);
        guydata = nullptr;
        fixture::fresh_battle();
    }

    static std::vector<vorn::guy_type *> side(int control)
    {
        std::vector<vorn::guy_type *> out;
        for (vorn::guy_type *g = vorn::guys; g; g = g->next)
            if (g->control == control)
                out.push_back(g);
        return out;
    }
};

TEST_F(LoadedData, LoadsThroughTheGamesLoaders)
{
    using namespace vorn;
    EXPECT_GE(totaltiles, 12);
    EXPECT_GE(totalobjects, 16);
    EXPECT_EQ(totalmisc, 53);
    EXPECT_EQ(guytypes, 6);
    EXPECT_EQ(totalguys, 130);
    // About twenty against about twenty-five, of every type.
    EXPECT_EQ(pguys, 20);
    EXPECT_EQ(cguys, 25);
    EXPECT_EQ(nguys, 45);
    std::array<int, 6> per_type{};
    for (guy_type *g = guys; g; g = g->next)
        per_type[g->type]++;
    for (int t = 0; t < 6; t++)
        EXPECT_GT(per_type[t], 0) << "type " << t;
}

TEST_F(LoadedData, ArmiesStandWhereTheBattleNeedsThem)
{
    using namespace vorn;
    // The view opens on the top-left corner, with the player's company in it.
    for (guy_type *g : side(PLAYER)) {
        EXPECT_LE(g->x, 10);
        EXPECT_LE(g->y, 10);
    }
    // The enemy starts well away, but near enough to attack within a minute
    // or so of walking (a square every ten passes).
    for (guy_type *g : side(COMPUTER)) {
        int far = std::max(g->x, g->y);
        EXPECT_GE(far, 40) << g->x << "," << g->y;
        EXPECT_LE(far, 80) << g->x << "," << g->y;
    }
}

// Squares a unit can walk to from (x, y): the eight neighbours of a square,
// never onto an object, as the path search steps.
std::vector<unsigned char> walkable_from(int x, int y)
{
    std::vector<unsigned char> seen(10000, 0);
    std::queue<int> q;
    q.push(y * 100 + x);
    seen[y * 100 + x] = 1;
    while (!q.empty()) {
        int s = q.front();
        q.pop();
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int nx = s % 100 + dx, ny = s / 100 + dy;
                if (nx < 0 || ny < 0 || nx > 99 || ny > 99)
                    continue;
                int n = ny * 100 + nx;
                if (seen[n] || vorn::objmap[n])
                    continue;
                seen[n] = 1;
                q.push(n);
            }
    }
    return seen;
}

// Every battle of the ladder, the default one among them, on the default
// sets.
class EveryBattle : public LoadedData, public ::testing::WithParamInterface<std::string> {
protected:
    std::string map_name() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Ladder, EveryBattle, ::testing::ValuesIn(fixture::ladder_maps()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param.substr(info.param.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST(DefaultData, TheLadderListsItsBattlesInOrder)
{
    std::string problem;
    std::vector<fixture::rung> ladder = fixture::read_ladder(fixture::build_data_dir(), problem);
    ASSERT_GE(ladder.size(), 6u) << problem;
    std::vector<std::string> names;
    bool classic = false;
    for (size_t i = 0; i < ladder.size(); i++) {
        const fixture::rung &r = ladder[i];
        SCOPED_TRACE(r.file);
        EXPECT_EQ(data_file(r.file).size(), 30000u);
        EXPECT_FALSE(r.name.empty());
        EXPECT_GT(r.brief.size(), 20u);
        EXPECT_EQ(std::count(names.begin(), names.end(), r.name), 0);
        names.push_back(r.name);
        classic = classic || r.file == "vornmap.map";
    }
    EXPECT_TRUE(classic) << "the default battle is not on the ladder";
    // The first lesson's army fits one selection.
    bytes first = data_file(ladder[0].file);
    EXPECT_LE(std::count_if(first.begin() + 20000, first.end(), [](unsigned char u) { return u % 2 == 1; }), 15);
}

TEST_P(EveryBattle, OpensOnThePlayersArmy)
{
    using namespace vorn;
    // The view opens on 11 x 11 squares where most of the player's army
    // stands, and none of the computer's: the first ones, or, where the
    // battle's file asks, wherever the army is drawn up (in the relief, the
    // column; the farmstead's garrison stands far from it). An army the file
    // opens the view on may be strung out beyond one view, as the ambush's
    // column along its road: the view then shows six of it at least.
    std::string problem;
    bool on_army = false;
    for (const fixture::rung &r : fixture::read_ladder(fixture::build_data_dir(), problem))
        on_army = on_army || (r.file == GetParam() && r.view_on_army);
    auto in_block = [](int bx, int by, int control) {
        int n = 0;
        for (guy_type *g = guys; g; g = g->next)
            n += g->control == control && g->x >= bx && g->x <= bx + 10 && g->y >= by && g->y <= by + 10;
        return n;
    };
    int last = on_army ? 89 : 0;
    int best = 0;
    for (int by = 0; by <= last; by++)
        for (int bx = 0; bx <= last; bx++)
            if (in_block(bx, by, COMPUTER) == 0)
                best = std::max(best, in_block(bx, by, PLAYER));
    if (on_army) {
        EXPECT_GE(best, 6);
    } else {
        EXPECT_GE(best, 9);
        EXPECT_GE(best * 2, pguys);
    }
}

TEST_P(EveryBattle, NoUnitIsWalledIn)
{
    using namespace vorn;
    for (guy_type *g = guys; g; g = g->next) {
        SCOPED_TRACE(std::to_string(g->x) + "," + std::to_string(g->y));
        EXPECT_EQ(objmap[g->y * 100 + g->x], 0);
        // Room to move: the ground open to the unit is more than a pocket.
        std::vector<unsigned char> open = walkable_from(g->x, g->y);
        EXPECT_GT(std::count(open.begin(), open.end(), 1), 2000);
    }
}

TEST_P(EveryBattle, EveryUnitFindsAWayToEveryEnemy)
{
    using namespace vorn;
    std::vector<guy_type *> player = side(PLAYER), computer = side(COMPUTER);
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(computer.empty());
    // A chasing unit's search passes other units by, as in a chase.
    auto way = [](guy_type *from, guy_type *to) {
        int saved = from->action;
        from->action = CHASE;
        path_type *p = bfsearch(from->x, from->y, to->x, to->y, from);
        from->action = saved;
        std::vector<coords> route = fixture::nodes(p);
        freepath(p);
        return route;
    };
    for (guy_type *a : player)
        for (guy_type *b : computer)
            for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                std::vector<coords> route = way(from, to);
                ASSERT_FALSE(route.empty()) << from->x << "," << from->y << " to " << to->x << "," << to->y;
                EXPECT_EQ(route.back().x, to->x);
                EXPECT_EQ(route.back().y, to->y);
                for (const coords &c : route)
                    ASSERT_EQ(objmap[c.y * 100 + c.x], 0) << "a route through an object at " << c.x << "," << c.y;
            }
}

TEST(DefaultData, CursorPicturesStayInTheirCorner)
{
    bytes misc = data_file("misc.dat");
    ASSERT_EQ(misc.size(), 2u + 53u * 400u);
    for (int n : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        int inside = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                if (x < 8 && y < 8)
                    inside += pixel(misc, n, x, y) != 0;
                else
                    EXPECT_EQ(pixel(misc, n, x, y), 0) << "bitmap " << n << " at " << x << "," << y;
            }
        EXPECT_GT(inside, 8) << "bitmap " << n;
    }
    // The view frame on the mini-map is a hollow square of 8 x 8.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            bool edge = x < 8 && y < 8 && (x == 0 || y == 0 || x == 7 || y == 7);
            EXPECT_EQ(pixel(misc, 20, x, y) != 0, edge) << x << "," << y;
        }
}

// A press acts at pixel (4, 4) of the pointer's picture. Every picture is
// drawn round it: centred on it, and mirrored about the lines through it
// that its shape has (so an arrow's tip lies on the line it points along);
// the cross and the sight mark it with their light colour.
TEST(DefaultData, PointerPicturesShowTheHotSpot)
{
    bytes misc = data_file("misc.dat");
    ASSERT_EQ(misc.size(), 2u + 53u * 400u);
    using mirror = std::array<int, 2> (*)(int, int);
    const mirror across_column = [](int x, int y) { return std::array<int, 2>{8 - x, y}; };
    const mirror across_row = [](int x, int y) { return std::array<int, 2>{x, 8 - y}; };
    const mirror across_rising = [](int x, int y) { return std::array<int, 2>{8 - y, 8 - x}; };
    const mirror across_falling = [](int x, int y) { return std::array<int, 2>{y, x}; };
    struct {
        int bitmap;
        const char *what;
        std::vector<mirror> mirrors;
        bool marks_the_point;
    } cases[] = {
        {0, "the ordinary pointer", {across_column, across_row}, true},
        {11, "over a unit", {across_column, across_row}, true},
        {3, "scroll up", {across_column}, false},
        {7, "scroll down", {across_column}, false},
        {5, "scroll right", {across_row}, false},
        {9, "scroll left", {across_row}, false},
        {4, "scroll up and right", {across_rising}, false},
        {8, "scroll down and left", {across_rising}, false},
        {6, "scroll down and right", {across_falling}, false},
        {10, "scroll up and left", {across_falling}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int left = 8, right = -1, top = 8, bottom = -1;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                int p = pixel(misc, c.bitmap, x, y);
                if (p) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
                for (mirror m : c.mirrors) {
                    auto [mx, my] = m(x, y);
                    int seen = mx >= 0 && mx < 8 && my >= 0 && my < 8 ? pixel(misc, c.bitmap, mx, my) : 0;
                    EXPECT_EQ(seen, p) << x << "," << y << " against " << mx << "," << my;
                }
            }
        EXPECT_EQ(left + right, 8);
        EXPECT_EQ(top + bottom, 8);
        if (c.marks_the_point) {
            int point = pixel(misc, c.bitmap, 4, 4);
            EXPECT_NE(point, 0);
            // Not the dark outline that runs round its edge.
            EXPECT_NE(point, pixel(misc, c.bitmap, left, 4));
        }
    }
}

TEST(DefaultData, MarkersLeaveTheUnitVisibleAndDiffer)
{
    bytes misc = data_file("misc.dat");
    ASSERT_EQ(misc.size(), 2u + 53u * 400u);
    int differ = 0;
    for (int n : {1, 2}) {
        int drawn = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                drawn += pixel(misc, n, x, y) != 0;
                if (x >= 5 && x < 15 && y >= 5 && y < 15) {
                    EXPECT_EQ(pixel(misc, n, x, y), 0) << "marker " << n << " covers " << x << "," << y;
                }
            }
        EXPECT_GT(drawn, 20);
    }
    for (int i = 0; i < 400; i++)
        differ += misc[2 + 400 + i] != misc[2 + 800 + i];
    EXPECT_GT(differ, 20);
}

TEST(DefaultData, ProjectilesFlyFromTheMiddleOfTheirSquare)
{
    bytes misc = data_file("misc.dat");
    ASSERT_EQ(misc.size(), 2u + 53u * 400u);
    for (int t = 0; t < 4; t++)
        for (int d = 0; d < 8; d++) {
            int n = 21 + 8 * t + d;
            int x0 = 20, y0 = 20, x1 = -1, y1 = -1;
            for (int y = 0; y < 20; y++)
                for (int x = 0; x < 20; x++)
                    if (pixel(misc, n, x, y)) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            ASSERT_GE(x1, 0) << "bitmap " << n << " is empty";
            EXPECT_LE(std::abs((x0 + x1) - 19), 4) << "bitmap " << n;
            EXPECT_LE(std::abs((y0 + y1) - 19), 4) << "bitmap " << n;
            // Each direction has its own picture.
            if (d > 0) {
                int differ = 0;
                for (int i = 0; i < 400; i++)
                    differ += misc[2 + n * 400 + i] != misc[2 + (n - 1) * 400 + i];
                EXPECT_GT(differ, 3) << "bitmaps " << n - 1 << " and " << n;
            }
        }
}

TEST(DefaultData, UnitFramesAreFiguresOnClearGround)
{
    bytes guys = data_file("vornguys.dat");
    ASSERT_EQ(guys.size(), 2u + 6u * (2u + 130u * 400u));
    for (int k = 0; k < 6; k++) {
        size_t base = 2 + static_cast<size_t>(k) * (2 + 130 * 400);
        for (int n = 0; n < 130; n++) {
            int drawn = 0;
            for (int i = 0; i < 400; i++)
                drawn += guys[base + 2 + static_cast<size_t>(n) * 400 + i] != 0;
            EXPECT_GT(drawn, 40) << "type " << k << " frame " << n;
            EXPECT_LT(drawn, 300) << "type " << k << " frame " << n;
            // The ground shows round the figure: its edge is mostly clear.
            int edge = 0;
            for (int i = 0; i < 20; i++)
                edge += (pixel(guys, n, i, 0, base) != 0) + (pixel(guys, n, i, 19, base) != 0) +
                        (pixel(guys, n, 0, i, base) != 0) + (pixel(guys, n, 19, i, base) != 0);
            EXPECT_LT(edge, 40) << "type " << k << " frame " << n;
        }
    }
    // The two sides differ at a glance: the colour that most of a player's
    // figure wears is hardly found on the computer's of the same kind.
    auto frame_at = [&](int type, int n) { return 2 + static_cast<size_t>(type) * (2 + 130 * 400) + 2 + n * 400; };
    for (int t = 0; t < 3; t++) {
        std::array<int, 256> uses{};
        for (int i = 0; i < 400; i++)
            uses[guys[frame_at(2 * t, 49) + i]]++;
        uses[0] = uses[16] = 0;   // clear ground and the outline
        int main_colour = static_cast<int>(std::max_element(uses.begin(), uses.end()) - uses.begin());
        int on_enemy = 0;
        for (int i = 0; i < 400; i++)
            on_enemy += guys[frame_at(2 * t + 1, 49) + i] == main_colour;
        EXPECT_LT(on_enemy * 4, uses[main_colour]) << "unit type " << 2 * t;
    }
}

// Reads a PCX row by row, checking that no run crosses the end of a row.
std::vector<unsigned char> decode_rows(const bytes &f, bool &runs_in_rows)
{
    std::vector<unsigned char> pixels;
    size_t i = 128;
    runs_in_rows = true;
    for (int y = 0; y < 240 && runs_in_rows; y++) {
        int x = 0;
        while (x < 320 && i < f.size()) {
            int c = f[i++];
            int n = 1;
            if (c >= 192) {
                n = c - 192;
                c = f[i++];
            }
            if (x + n > 320)
                runs_in_rows = false;
            for (int k = 0; k < n; k++, x++)
                pixels.push_back(static_cast<unsigned char>(c));
        }
    }
    return pixels;
}

TEST(DefaultData, BackgroundIsAStandardPcx)
{
    bytes f = data_file("bkgrnd.pcx");
    ASSERT_GT(f.size(), 128u + 769u);
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(f[2], 1);   // run-length encoded
    EXPECT_EQ(f[3], 8);   // bits per pixel
    EXPECT_EQ(f[4] | (f[5] << 8), 0);
    EXPECT_EQ(f[6] | (f[7] << 8), 0);
    EXPECT_EQ(f[8] | (f[9] << 8), 319);
    EXPECT_EQ(f[10] | (f[11] << 8), 239);
    EXPECT_EQ(f[65], 1);   // one plane
    EXPECT_EQ(f[66] | (f[67] << 8), 320);
    EXPECT_EQ(f[f.size() - 769], 12);
    // The palette at the end is the game's, in eight bits.
    bytes pal = data_file("glorm.pal");
    ASSERT_EQ(pal.size(), 768u);
    for (int i = 0; i < 768; i++)
        ASSERT_EQ(f[f.size() - 768 + i], (pal[i] * 255 + 31) / 63) << "palette byte " << i;

    bool runs_in_rows = false;
    std::vector<unsigned char> rows = decode_rows(f, runs_in_rows);
    EXPECT_TRUE(runs_in_rows);
    ASSERT_EQ(rows.size(), 320u * 240u);

    // The game's loader draws the same picture.
    vorn::draw_pcx(data_path("bkgrnd.pcx").c_str(), 0);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            ASSERT_EQ(x_get_pix(x, y, 0), rows[y * 320 + x]) << x << "," << y;
    // The panel's ground, seen where no unit is chosen, is dark.
    int c = x_get_pix(40, 140, 0);
    EXPECT_LT(pal[c * 3] + pal[c * 3 + 1] + pal[c * 3 + 2], 40);
}

TEST(DefaultData, ImageMagickReadsTheSameBackground)
{
    if (access("/usr/bin/convert", X_OK) != 0)
        GTEST_SKIP() << "no /usr/bin/convert";
    std::string dir = fixture::temp_dir();
    fixture::run_result r =
        fixture::run("/usr/bin/convert " + data_path("bkgrnd.pcx") + " -depth 8 rgb:" + dir + "/bg.rgb");
    ASSERT_EQ(r.status, 0) << r.out;
    bytes rgb = fixture::read_file(dir + "/bg.rgb");
    ASSERT_EQ(rgb.size(), 320u * 240u * 3u);
    bytes f = data_file("bkgrnd.pcx");
    bool runs_in_rows = false;
    std::vector<unsigned char> rows = decode_rows(f, runs_in_rows);
    ASSERT_EQ(rows.size(), 320u * 240u);
    const unsigned char *pal = &f[f.size() - 768];
    for (int i = 0; i < 320 * 240; i++)
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(rgb[i * 3 + c], pal[rows[i] * 3 + c]) << "pixel " << i % 320 << "," << i / 320;
}

}
