// Projectiles: their speeds, their flights and their removal on arrival.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using vorn::projectile_type;

std::vector<projectile_type *> shots()
{
    std::vector<projectile_type *> out;
    for (projectile_type *p = vorn::projectile; p; p = p->next)
        out.push_back(p);
    return out;
}

// Calls advanceprojectiles until the list is empty; returns how many calls
// moved the shot before the one that removed it.
int flight_frames(int limit = 200)
{
    int frames = 0;
    for (;;) {
        vorn::advanceprojectiles();
        if (!vorn::projectile || frames > limit)
            return frames;
        frames++;
    }
}

TEST(Projectile, IncrementsFollowTheAngleTruncated)
{
    struct Case {
        int dx, dy, xinc, yinc;
    };
    const Case cases[] = {
        {1, 0, 10, 0}, {3, 0, 10, 0}, {0, 1, 0, 9}, {0, 4, 0, 9}, {1, 1, 7, 7}, {3, 3, 7, 7},
        {2, 1, 8, 4},  {1, 2, 4, 8},  {3, 1, 9, 3}, {1, 4, 2, 9}, {3, 4, 6, 7}, {4, 3, 8, 5},
    };
    // Facing by the signs of the shot: [sx + 1][sy + 1], sx, sy in -1..1.
    const int facing[3][3] = {{1, 2, 3}, {0, -1, 4}, {7, 6, 5}};
    for (const Case &c : cases) {
        for (int sx : {1, -1}) {
            for (int sy : {1, -1}) {
                SCOPED_TRACE(::testing::Message() << sx * c.dx << "," << sy * c.dy);
                fixture::fresh_battle();
                vorn::addprojectile(2, 40, 50, 40 + sx * c.dx, 50 + sy * c.dy);
                projectile_type *p = vorn::projectile;
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->xinc, sx * c.xinc);
                EXPECT_EQ(p->yinc, sy * c.yinc);
                EXPECT_EQ(p->destx, sx * c.dx * 20);
                EXPECT_EQ(p->desty, sy * c.dy * 20);
                EXPECT_EQ(p->startx, 40);
                EXPECT_EQ(p->starty, 50);
                EXPECT_EQ(p->x, 0);
                EXPECT_EQ(p->y, 0);
                EXPECT_EQ(p->type, 2);
                int fx = c.dx ? sx : 0, fy = c.dy ? sy : 0;
                EXPECT_EQ(p->dir, facing[fx + 1][fy + 1]);
            }
        }
    }
}

TEST(Projectile, FlightLengthsAndWhereTheyStop)
{
    struct Case {
        int dx, dy;
        int frames;
        int x, y;   // offsets when it is removed
    };
    const Case cases[] = {
        {3, 0, 6, 60, 0},   {0, 3, 7, 0, 63},   {3, 4, 12, 60, 84}, {-3, -4, 12, -60, -84},
        {-3, 0, 6, -60, 0}, {0, -3, 7, 0, -63}, {1, 1, 3, 21, 21},  {0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        fixture::fresh_battle();
        vorn::addprojectile(0, 50, 50, 50 + c.dx, 50 + c.dy);
        projectile_type last{};
        int frames = 0;
        for (;;) {
            last = *vorn::projectile;
            vorn::advanceprojectiles();
            if (!vorn::projectile || frames > 100)
                break;
            frames++;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(last.x, c.x);
        EXPECT_EQ(last.y, c.y);
    }
}

TEST(Projectile, RemovalKeepsTheOthersInOrder)
{
    // Three shots, newest first; the one on its own square arrives at once.
    for (int arriving = 0; arriving < 3; arriving++) {
        SCOPED_TRACE(arriving);
        fixture::fresh_battle();
        for (int k = 2; k >= 0; k--) {
            int reach = k == arriving ? 0 : 3;
            vorn::addprojectile(k, 10, 10, 10 + reach, 10);
        }
        std::vector<projectile_type *> before = shots();
        ASSERT_EQ(before.size(), 3u);
        EXPECT_EQ(before[0]->type, 0);
        vorn::advanceprojectiles();
        std::vector<projectile_type *> after = before;
        after.erase(after.begin() + arriving);
        EXPECT_EQ(shots(), after);
        for (projectile_type *p : after)
            EXPECT_EQ(p->x, 10);
    }
    // All three at once.
    fixture::fresh_battle();
    for (int k = 0; k < 3; k++)
        vorn::addprojectile(k, 10, 10, 10, 10);
    vorn::advanceprojectiles();
    EXPECT_EQ(vorn::projectile, nullptr);
}

TEST(Projectile, ASpeedCutToZeroEndsWithTheOtherAxis)
{
    // Ten squares across and one down: the downward speed truncates to 0,
    // so y would never reach its 20 pixels.
    struct Case {
        int dx, dy;
        int frames;   // moves of the axis that does have a speed
    };
    const Case cases[] = {{10, 1, 23}, {-10, -1, 23}, {1, 12, 27}, {-1, -12, 27}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        fixture::fresh_battle();
        vorn::addprojectile(1, 50, 50, 50 + c.dx, 50 + c.dy);
        ASSERT_EQ(std::abs(c.dx) > std::abs(c.dy) ? vorn::projectile->yinc : vorn::projectile->xinc, 0);
        EXPECT_EQ(flight_frames(), c.frames);
    }
}

TEST(Projectile, FreeShotReleasesFromTheGivenShotToTheEnd)
{
    // The shots before the first freed one stay in the list, in order, and
    // fly on to their squares; the sanitizer build sees a freed shot that
    // is touched again or one that is lost.
    for (int from = 0; from <= 3; from++) {
        SCOPED_TRACE(from);
        fixture::fresh_battle();
        for (int k = 0; k < 3; k++)
            vorn::addprojectile(k, 10, 10, 13, 10);
        std::vector<projectile_type *> before = shots();
        std::vector<projectile_type *> kept(before.begin(), before.begin() + from);

        vorn::free_shot(from < 3 ? before[static_cast<size_t>(from)] : nullptr);
        if (kept.empty())
            vorn::projectile = nullptr;
        else
            kept.back()->next = nullptr;

        EXPECT_EQ(shots(), kept);
        for (size_t k = 0; k < kept.size(); k++)
            EXPECT_EQ(kept[k]->type, 2 - static_cast<int>(k));   // newest first
        EXPECT_EQ(flight_frames(), kept.empty() ? 0 : 6);
        EXPECT_EQ(vorn::projectile, nullptr);
    }
}

}
