// The unit list: creation, turns, removal after the death animation, the
// side counters and the winner.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::guy_type;

// Index 0 is the head of the list, so comparing two such vectors checks the order of the units as
// well as which ones are there.
std::vector<guy_type *> list()
{
    std::vector<guy_type *> out;
    for (guy_type *g = vorn::guys; g; g = g->next)
        out.push_back(g);
    return out;
}

// Only the first selected_guys entries of highlight count; whatever lies beyond them is not looked
// at.
std::vector<guy_type *> selection()
{
    return std::vector<guy_type *>(vorn::highlight, vorn::highlight + vorn::selected_guys);
}

TEST(UnitList, AddGuyMakesAStandingUnitAtTheHead)
{
    fixture::fresh_battle();
    guy_type *old = fixture::place(40, 40, 1);
    // Column and row differ so that a swap would show: (7, 3) belongs at index 307 of guymap, not
    // at 703.
    vorn::add_guy(2, 7, 3);
    guy_type *g = vorn::guys;
    ASSERT_NE(g, old);
    EXPECT_EQ(g->next, old);
    EXPECT_EQ(g->type, 2);
    EXPECT_EQ(g->control, vorn::PLAYER);
    EXPECT_EQ(g->action, vorn::STAND);
    EXPECT_EQ(g->set, vorn::STAND);
    EXPECT_EQ(g->health, 50);
    EXPECT_EQ(g->foe, nullptr);
    EXPECT_EQ(g->x, 7);
    EXPECT_EQ(g->y, 3);
    EXPECT_EQ(g->destx, 7);
    EXPECT_EQ(g->desty, 3);
    EXPECT_EQ(g->dir, 0);
    EXPECT_EQ(g->rotate, 0);
    EXPECT_EQ(g->dist, 0);
    EXPECT_EQ(g->path, nullptr);
    EXPECT_EQ(g->frame, 0);
    EXPECT_EQ(g->x_direction, 0);
    EXPECT_EQ(g->y_direction, 0);
    EXPECT_EQ(vorn::guymap[3 * 100 + 7], g);
    EXPECT_EQ(vorn::guymap[40 * 100 + 40], old);
}

TEST(UnitList, CountersFollowTheSides)
{
    fixture::fresh_battle();
    // Even types are the player's and odd ones the computer's: 0, 2 and 4 make three, and 1, 3, 5
    // and 1 make four.
    const int types[] = {0, 1, 2, 3, 4, 5, 1};
    std::vector<guy_type *> made;
    for (int k = 0; k < 7; k++)
        made.insert(made.begin(), fixture::place(10 + k, 20, types[k]));
    EXPECT_EQ(vorn::pguys, 3);
    EXPECT_EQ(vorn::cguys, 4);
    EXPECT_EQ(vorn::nguys, 7);
    EXPECT_EQ(list(), made);   // newest first
}

TEST(UnitList, DieRemovesTheUnitAndMovesOn)
{
    struct Case {
        const char *name;
        int units;   // in the list, head is index 0
        int victim;
    };
    const Case cases[] = {{"head", 3, 0}, {"middle", 3, 1}, {"last", 3, 2}, {"only", 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::fresh_battle();
        for (int k = 0; k < c.units; k++)
            fixture::place(10 + k, 10, k % 2);   // player, computer, player
        std::vector<guy_type *> before = list();
        guy_type *victim = before[c.victim];
        victim->path = vorn::make_path(nullptr, 1, 1);   // freed with it
        // Units of both sides are selected, in list order, so the selection must equal the list
        // before the removal and again after it.
        for (guy_type *g : before)
            vorn::selectgroup(g);
        int pguys = vorn::pguys, cguys = vorn::cguys;

        // die() gets the addresses of the walk's two pointers: ptr moves on to the follower, while
        // lag stays on the unit before, null at the head.
        guy_type *ptr = victim;
        guy_type *lag = c.victim ? before[c.victim - 1] : nullptr;
        // The follower and the side are read now, since the victim must not be read once die() has
        // freed it.
        guy_type *follower = victim->next;
        bool player = victim->control == vorn::PLAYER;
        vorn::die(&ptr, &lag);

        std::vector<guy_type *> after = before;
        after.erase(after.begin() + c.victim);
        EXPECT_EQ(list(), after);
        EXPECT_EQ(ptr, follower);
        EXPECT_EQ(lag, c.victim ? before[c.victim - 1] : nullptr);
        EXPECT_EQ(selection(), after);
        EXPECT_EQ(vorn::pguys, pguys - (player ? 1 : 0));
        EXPECT_EQ(vorn::cguys, cguys - (player ? 0 : 1));
        // Unlike the side counters, nguys does not go down when a unit is removed.
        EXPECT_EQ(vorn::nguys, c.units);
    }
}

TEST(UnitList, TheUnitAfterARemovedOneStillHasItsTurn)
{
    for (int victim = 0; victim < 2; victim++) {
        SCOPED_TRACE(victim);
        fixture::fresh_battle();
        guy_type *c = fixture::place(30, 10, 0);
        guy_type *b = fixture::place(20, 10, 0);
        guy_type *a = fixture::place(10, 10, 0);
        guy_type *dying = victim == 0 ? a : b;
        guy_type *after = dying->next;
        dying->action = dying->set = vorn::DIE;
        dying->health = 0;
        dying->frame = 0;
        // The death is set up by hand here, so the unit's square is emptied by hand too.
        vorn::guymap[dying->y * 100 + dying->x] = nullptr;
        // A wait of 3 shows how many turns the unit got: 2 is one turn, 3 would mean it was
        // skipped, 1 that it was served twice.
        after->frame = 3;
        // With b dying, c is itself the unit after and must keep its 3; otherwise it waits at a
        // different number.
        c->frame = c == after ? 3 : 5;
        vorn::advance_guys();
        EXPECT_EQ(after->frame, 2);
        EXPECT_EQ(vorn::pguys, 2);
        EXPECT_EQ(victim == 0 ? vorn::guys : a->next, victim == 0 ? b : c);
    }
}

TEST(UnitList, ATurnComesOnlyWhenTheWaitIsOver)
{
    // An order written while the unit waits is taken up at its next turn.
    fixture::fresh_battle();
    guy_type *g = fixture::place(10, 10, 0);
    // Two passes count the wait down to 0 with the action still STAND; only the third takes up the
    // order in set.
    g->frame = 2;
    g->set = vorn::WALK;
    vorn::advance_guys();
    vorn::advance_guys();
    EXPECT_EQ(g->action, vorn::STAND);
    EXPECT_EQ(g->frame, 0);
    vorn::advance_guys();
    // The walk has no path, so the unit stands again in the same turn.
    EXPECT_EQ(g->action, vorn::STAND);
    EXPECT_EQ(g->set, vorn::STAND);

    // A dying unit lies for its frames and goes at the next turn.
    guy_type *d = fixture::place(50, 50, 1);
    d->action = d->set = vorn::DIE;
    // Nineteen passes bring the frame from 19 to 0 with the unit still listed and counted; the
    // twentieth removes it.
    d->frame = 19;
    for (int pass = 0; pass < 19; pass++)
        vorn::advance_guys();
    EXPECT_EQ(vorn::guys, d);
    EXPECT_EQ(vorn::cguys, 1);
    vorn::advance_guys();
    EXPECT_EQ(vorn::guys, g);
    EXPECT_EQ(vorn::cguys, 0);
}

TEST(UnitList, CheckWinner)
{
    struct Case {
        int cguys, pguys, winner;
    };
    // With nobody left on either side the player wins: having no computer units decides before
    // having no player units does.
    const Case cases[] = {{0, 0, 1}, {0, 4, 1}, {3, 0, -1}, {3, 4, 0}};
    for (const Case &c : cases) {
        vorn::cguys = c.cguys;
        vorn::pguys = c.pguys;
        EXPECT_EQ(vorn::checkwinner(), c.winner) << c.cguys << " v " << c.pguys;
    }
}

TEST(UnitList, ADyingLastUnitStillCountsUntilRemoved)
{
    fixture::fresh_battle();
    guy_type *victim = fixture::place(11, 10, 0);
    guy_type *killer = fixture::place(10, 10, 1);
    // A blow takes 5 health, so this one attack kills.
    victim->health = 5;
    killer->foe = victim;
    vorn::attack(killer);
    ASSERT_EQ(victim->action, vorn::DIE);
    int passes = 0;
    // The limit of 100 passes ends the loop with a failed check, not a hang, should the unit never
    // be removed.
    while (vorn::checkwinner() == 0 && passes < 100) {
        vorn::advance_guys();
        passes++;
    }
    EXPECT_EQ(vorn::checkwinner(), -1);
    EXPECT_EQ(passes, 20);   // nineteen passes lying, removed at the next
    EXPECT_EQ(vorn::nguys, 2);
}

TEST(UnitList, FreeGuysReleasesFromTheGivenUnitToTheEnd)
{
    // Whatever is freed goes with its route (the sanitizer build's leak
    // check sees a lost one); what comes before the first freed unit stays
    // whole, in order, with its own route.
    struct Case {
        const char *name;
        int units;
        int from;   // index of the first unit freed; `units` frees none
    };
    const Case cases[] = {
        {"empty list", 0, 0}, {"the whole list", 4, 0}, {"from the middle", 4, 2}, {"the last", 4, 3}, {"none", 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::fresh_battle();
        // Units go in at the head, so the list runs from the highest k down: freeing from index 2
        // of four releases k = 1 and 0, and k = 2 stays with its route.
        for (int k = 0; k < c.units; k++) {
            guy_type *g = fixture::place(10 + k, 10, k % 2);
            if (k % 2 == 0)   // every other unit on the move
                g->path = vorn::make_path(nullptr, 10 + k, 11);
        }
        std::vector<guy_type *> before = list();
        std::vector<guy_type *> kept(before.begin(), before.begin() + c.from);

        vorn::free_guys(c.from < c.units ? before[c.from] : nullptr);
        // free_guys() gets the pointer by value and cannot unlink what it frees, so the caller
        // ends the list here; otherwise list() would walk into freed units.
        if (kept.empty())
            vorn::guys = nullptr;
        else
            kept.back()->next = nullptr;

        EXPECT_EQ(list(), kept);
        for (guy_type *g : kept) {
            if (!g->path)
                continue;
            std::vector<vorn::coords> route = fixture::nodes(g->path);
            // A kept route still has its single node, in the unit's own column on row 11, so
            // freeing the others did not touch it.
            ASSERT_EQ(route.size(), 1u);
            EXPECT_EQ(route[0].x, g->x);
            EXPECT_EQ(route[0].y, 11);
        }
    }
}

}
