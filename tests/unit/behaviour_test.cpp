// What a unit does in its turn: stand and watch, walk, fight, chase, strike.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using vorn::guy_type;
using vorn::path_type;
using Route = std::vector<std::pair<int, int>>;

using vorn::CHASE;
using vorn::DIE;
using vorn::FIGHT;
using vorn::PAUSE;
using vorn::STAND;
using vorn::WALK;

// Builds the path square by square: make_path takes the path so far and gives a longer one, after
// which the shorter one is freed, so that one path is left at the end. An empty Route gives
// nullptr, which is how a unit without a route looks to the game. Nothing here frees the result;
// the tests hand it to a unit's path.
path_type *route(const Route &r)
{
    path_type *p = nullptr;
    for (auto [x, y] : r) {
        path_type *longer = vorn::make_path(p, x, y);
        if (p)
            vorn::freepath(p);
        p = longer;
    }
    return p;
}

// Turns a packed path back into pairs, so that a test can compare the squares by value. Comparing
// path pointers instead tells whether the game kept the very same route or planned a new one, and
// some tests below do that.
Route route_of(const path_type *p)
{
    Route r;
    for (const vorn::coords &c : fixture::nodes(p))
        r.emplace_back(c.x, c.y);
    return r;
}

// Sends a unit along a route to its last square.
void send(guy_type *g, int action, const Route &r)
{
    // Both fields are set because the game keeps them apart: set holds what was decided for the
    // unit and action what it is doing. The route must have at least one square, since r.back()
    // reads the last one, and the unit should hold no path yet, because the pointer is overwritten
    // without freeing it.
    g->action = g->set = action;
    g->path = route(r);
    g->dist = 0;
    g->destx = r.back().first;
    g->desty = r.back().second;
}

// Walks the battle's list of shots; an empty list counts as 0. The tests read it straight after a
// call, before advanceprojectiles has had a chance to change the list.
int projectiles()
{
    int n = 0;
    for (vorn::projectile_type *p = vorn::projectile; p; p = p->next)
        n++;
    return n;
}

// Calls fight() directly for one turn, with no passes run, so what is checked is that turn's
// decision alone: strike if the foe is in reach, otherwise go over to the chase.
TEST(Fight, ReachDecidesBetweenStrikeAndChase)
{
    struct Case {
        int type, dx, dy;
        bool strikes;
    };
    // The swordsman, type 0, reaches the eight squares round it: 1,1 is in reach and 2,0 is not.
    // The ranged types reach a straight-line distance of five: 3,4 gives 9 + 16 = 25 and strikes,
    // while 5,1 gives 26 and 4,4 gives 32, and both chase.
    const Case cases[] = {
        {0, 1, 1, true},   {0, 1, 0, true},  {0, 2, 0, false}, {0, 0, -2, false}, {2, 5, 0, true},  {2, 3, 4, true},
        {2, -4, -3, true}, {2, 5, 1, false}, {2, 4, 4, false}, {4, 0, 5, true},   {5, 1, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " at " << c.dx << "," << c.dy);
        fixture::fresh_battle();
        // The foe must be of the other side, so a type under the player's control gets a foe of
        // type 1 and the others get one of type 0.
        int enemy_type = vorn::guy_attributes[c.type].control == vorn::PLAYER ? 1 : 0;
        guy_type *foe = fixture::place(50 + c.dx, 50 + c.dy, enemy_type);
        // Gives the foe a walk to lose. Without it the check below that a struck foe drops its
        // path would pass even if fight() left paths alone.
        foe->path = route({{60, 60}});
        guy_type *me = fixture::place(50, 50, c.type);
        me->foe = foe;
        me->action = me->set = FIGHT;
        vorn::fight(me);
        if (c.strikes) {
            EXPECT_EQ(me->set, PAUSE);
            // The wait before the blow. It is counted down one a pass, so 4 puts the blow five
            // passes after this turn.
            EXPECT_EQ(me->frame, 4);
            // The foe turns to answer and gives up its walk.
            EXPECT_EQ(foe->foe, me);
            EXPECT_EQ(foe->set, FIGHT);
            EXPECT_EQ(foe->path, nullptr);
        } else {
            // Out of reach, action changes at once together with set, no wait is laid on, and the
            // foe is not told: it keeps whatever it was doing.
            EXPECT_EQ(me->action, CHASE);
            EXPECT_EQ(me->set, CHASE);
            EXPECT_EQ(me->frame, 0);
            EXPECT_EQ(foe->foe, nullptr);
        }
        // direction() takes a unit it could write to, so it is asked about a copy. That way
        // me->dir is compared as fight() left it, whether the unit struck or went chasing.
        guy_type probe = *me;
        EXPECT_EQ(me->dir, vorn::direction(&probe, foe->x, foe->y));
    }
}

// Two ways of having nobody to fight: first no foe at all, then a foe that is already dying. The
// second part sets the same unit to FIGHT again, since the first has left it standing.
TEST(Fight, NoFoeOrADyingFoeStandsDown)
{
    fixture::fresh_battle();
    guy_type *me = fixture::place(50, 50, 0);
    me->action = me->set = FIGHT;
    me->path = route({{51, 50}});
    vorn::fight(me);
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->path, nullptr);

    guy_type *foe = fixture::place(51, 50, 1);
    foe->action = DIE;
    me->foe = foe;
    me->action = me->set = FIGHT;
    vorn::fight(me);
    EXPECT_EQ(me->foe, nullptr);
    EXPECT_EQ(me->set, STAND);

    // The handlers let a null unit be.
    vorn::fight(nullptr);
    vorn::chase(nullptr);
    vorn::pause(nullptr);
    vorn::attack(nullptr);
}

TEST(Attack, BlowsTakeFiveAndTheLastOneKills)
{
    // The health before the blow, then what should be left on the foe and on the attacker.
    struct Case {
        int health;
        int left;
        int attacker_set, attacker_frame;
        bool killed;
    };
    // A blow takes 5 but health stops at 0: 6 leaves 1, while 5 and 1 both leave 0 and kill. After
    // a blow that does not kill, the attacker goes back to FIGHT with a wait of 4; after a kill it
    // stands with the same wait. A foe already at 0 is not killed a second time.
    const Case cases[] = {
        {50, 45, FIGHT, 4, false}, {6, 1, FIGHT, 4, false}, {5, 0, STAND, 4, true},
        {1, 0, STAND, 4, true},    {0, 0, STAND, 0, false},   // already dead: the attacker just stands
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.health);
        fixture::fresh_battle();
        guy_type *foe = fixture::place(51, 50, 1);
        guy_type *me = fixture::place(50, 50, 0);
        foe->health = c.health;
        me->foe = foe;
        me->action = PAUSE;
        vorn::attack(me);
        EXPECT_EQ(foe->health, c.left);
        EXPECT_EQ(me->set, c.attacker_set);
        EXPECT_EQ(me->frame, c.attacker_frame);
        if (c.health == 0) {
            EXPECT_EQ(me->action, STAND);
            EXPECT_EQ(me->foe, nullptr);
        }
        if (c.killed) {
            EXPECT_EQ(foe->action, DIE);
            EXPECT_EQ(foe->set, DIE);
            EXPECT_EQ(foe->frame, 19);
            // The map is indexed row first, y * 100 + x, so the foe at 51,50 is entry 5051. A
            // killed unit leaves its square at once, although it stays in the list with action DIE
            // while it falls.
            EXPECT_EQ(vorn::guymap[50 * 100 + 51], nullptr);
            EXPECT_EQ(me->foe, nullptr);
        } else {
            EXPECT_NE(foe->action, DIE);
            EXPECT_EQ(vorn::guymap[50 * 100 + 51], foe);
        }
    }
}

// Calls attack() back to back without the waits between blows, so the count depends on damage
// alone: 45 left after the first blow, 5 after the ninth, 0 after the tenth. The timing is the
// next test's matter.
TEST(Attack, FiftyHitPointsFallAtTheTenthBlow)
{
    fixture::fresh_battle();
    guy_type *foe = fixture::place(51, 50, 1);
    guy_type *me = fixture::place(50, 50, 0);
    me->foe = foe;
    for (int blow = 1; blow <= 9; blow++) {
        vorn::attack(me);
        ASSERT_EQ(foe->health, 50 - 5 * blow);
        ASSERT_NE(foe->action, DIE);
    }
    vorn::attack(me);
    EXPECT_EQ(foe->action, DIE);
    EXPECT_EQ(foe->health, 0);
}

// Runs whole passes, so fight(), pause() and attack() follow one another as in a battle. The
// strike is decided in pass 1 and falls in pass 6; the attacker then waits back to FIGHT by pass
// 11 and strikes again in pass 16. The tenth blow comes at 6 + 9 * 10 = 96, well inside the limit
// of 200, which is there to stop a duel that does not end.
TEST(Attack, ADuelByTurnsTakesTenBlowsTenPassesApart)
{
    // A player swordsman set on a standing enemy next to it; the enemy
    // answers, and the one who struck first wins.
    fixture::fresh_battle();
    guy_type *foe = fixture::place(51, 50, 1);
    guy_type *me = fixture::place(50, 50, 0);
    me->foe = foe;
    me->set = FIGHT;
    std::vector<int> blows;
    int pass = 0;
    while (foe->action != DIE && pass < 200) {
        int before = foe->health;
        vorn::advance_guys();
        pass++;
        if (foe->health != before)
            blows.push_back(pass);
    }
    ASSERT_EQ(blows.size(), 10u);
    // The size was asserted first, so a duel with too few blows stops there and blows[0] below is
    // not read from an empty list.
    for (size_t k = 1; k < blows.size(); k++)
        EXPECT_EQ(blows[k] - blows[k - 1], 10);
    EXPECT_EQ(blows[0], 6);   // a turn in FIGHT, five passes to the blow
    // The foe answered from the first blow on but fell before its tenth.
    EXPECT_EQ(me->health, 5);
}

// Calls pause() at the moment the blow is due. For the four ranged types the shot's type is the
// unit's type less 2, so types 2 to 5 fire shots 0 to 3.
TEST(Pause, OneProjectilePerBlowOfARangedUnit)
{
    struct Case {
        const char *name;
        int type;
        int foe_action;
        int foe_health;
        int fired;
        int shot_type;
    };
    const Case cases[] = {
        {"player archer", 2, STAND, 50, 1, 0},
        {"computer archer", 3, STAND, 50, 1, 1},
        {"player caster", 4, FIGHT, 50, 1, 2},
        {"computer caster", 5, STAND, 50, 1, 3},
        {"the killing blow fires too", 2, STAND, 5, 1, 0},
        {"not at a dying foe", 2, DIE, 0, 0, 0},
        {"swordsmen fire nothing", 0, STAND, 50, 0, 0},
        {"computer swordsmen neither", 1, STAND, 50, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::fresh_battle();
        int enemy_type = vorn::guy_attributes[c.type].control == vorn::PLAYER ? 1 : 0;
        // Three squares across and four down is exactly distance five, the edge of a ranged unit's
        // reach, and the unequal offsets would show up a mix-up of x and y in the shot.
        guy_type *foe = fixture::place(53, 54, enemy_type);
        guy_type *me = fixture::place(50, 50, c.type);
        foe->action = c.foe_action;
        foe->health = c.foe_health;
        me->foe = foe;
        me->action = PAUSE;
        vorn::pause(me);
        // Asserted rather than expected, because the checks below read the head of the list, which
        // is null when nothing was fired.
        ASSERT_EQ(projectiles(), c.fired);
        if (c.fired) {
            vorn::projectile_type *p = vorn::projectile;
            EXPECT_EQ(p->type, c.shot_type);
            // The start is in squares, the shooter's own. The destination is the offset to the foe
            // at twenty to a square: 3 * 20 = 60 and 4 * 20 = 80.
            EXPECT_EQ(p->startx, 50);
            EXPECT_EQ(p->starty, 50);
            EXPECT_EQ(p->destx, 60);
            EXPECT_EQ(p->desty, 80);
        }
    }
}

TEST(Pause, ARangedDuelFiresOncePerBlow)
{
    fixture::fresh_battle();
    guy_type *foe = fixture::place(54, 50, 1);   // a swordsman: it must chase
    guy_type *me = fixture::place(50, 50, 2);
    foe->set = vorn::WALK;   // keep it from noticing
    // More than the 200 passes the loop allows.
    foe->frame = 1000;
    me->foe = foe;
    me->set = FIGHT;
    int blows = 0, fired = 0;
    for (int pass = 0; pass < 200 && foe->action != DIE; pass++) {
        int before = foe->health;
        vorn::projectile_type *head = vorn::projectile;
        vorn::advance_guys();
        if (foe->health != before)
            blows++;
        // A new shot goes to the head of the list with x at 0. This has to be asked before
        // advanceprojectiles() moves the shots, and the old head is taken before the units' turn,
        // so a shot still flying from an earlier blow is not counted again.
        if (vorn::projectile != head && vorn::projectile && vorn::projectile->x == 0)
            fired++;
        vorn::advanceprojectiles();
    }
    EXPECT_EQ(blows, 10);
    EXPECT_EQ(fired, 10);
}

TEST(Pause, NoFoeStandsDown)
{
    fixture::fresh_battle();
    guy_type *me = fixture::place(50, 50, 2);
    me->action = me->set = PAUSE;
    me->path = route({{51, 50}});
    vorn::pause(me);
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->path, nullptr);
    EXPECT_EQ(projectiles(), 0);
}

// One attack() must reach well beyond the two units in it: whoever has the victim as foe loses
// both foe and route. The units cover the states that could be missed: walking in chase, waiting
// for a blow, about to fight, and dying. The bystander, aiming at somebody else, shows that the
// clearing picks by foe.
TEST(Attack, AKillStandsDownEveryoneAimingAtTheVictim)
{
    fixture::fresh_battle();
    guy_type *victim = fixture::place(50, 50, 1);
    guy_type *killer = fixture::place(51, 50, 0);
    guy_type *chaser = fixture::place(55, 50, 0);
    guy_type *waiting = fixture::place(50, 53, 2);   // its blow is due later
    guy_type *fighter = fixture::place(49, 49, 4);
    guy_type *dying = fixture::place(49, 50, 0);
    guy_type *other_foe = fixture::place(70, 70, 1);
    guy_type *bystander = fixture::place(70, 71, 0);
    victim->health = 5;
    killer->foe = victim;
    killer->action = PAUSE;
    send(chaser, CHASE, {{54, 50}, {53, 50}, {52, 50}});
    chaser->foe = victim;
    waiting->foe = victim;
    waiting->action = FIGHT;
    waiting->set = PAUSE;
    waiting->frame = 3;
    waiting->path = route({{50, 52}});
    fighter->foe = victim;
    fighter->action = fighter->set = FIGHT;
    dying->foe = victim;
    // A unit that is itself dying must lose its foe but go on dying. Were it set to STAND like the
    // others, it would come back to life.
    dying->action = dying->set = DIE;
    dying->frame = 10;
    dying->path = route({{48, 50}});
    bystander->foe = other_foe;
    bystander->set = FIGHT;
    bystander->path = route({{70, 70}});

    vorn::attack(killer);
    ASSERT_EQ(victim->action, DIE);
    for (guy_type *g : {killer, chaser, waiting, fighter, dying}) {
        EXPECT_EQ(g->foe, nullptr);
        EXPECT_EQ(g->path, nullptr);
    }
    // set is what the kill changes; action follows when the unit's next turn comes, which is why
    // the waiting unit's action is looked at after some passes have run.
    for (guy_type *g : {killer, chaser, waiting, fighter})
        EXPECT_EQ(g->set, STAND);
    EXPECT_EQ(dying->set, DIE);
    EXPECT_EQ(bystander->foe, other_foe);
    EXPECT_EQ(bystander->set, FIGHT);
    EXPECT_NE(bystander->path, nullptr);

    // The blow that was due never falls: no shot, no damage.
    for (int pass = 0; pass < 5; pass++)
        vorn::advance_guys();
    EXPECT_EQ(waiting->action, STAND);
    EXPECT_EQ(projectiles(), 0);
    EXPECT_EQ(victim->health, 0);
}

// The step is taken at the start of the wait: pass 1 moves the unit and leaves frame at 9, so it
// stays on 11,10 through pass 10 and moves again in pass 11. where[] counts from 0, so where[9] is
// pass 10.
TEST(Walk, StepsOneSquarePerTenPassesAndStandsOnArrival)
{
    fixture::fresh_battle();
    guy_type *me = fixture::place(10, 10, 0);
    send(me, WALK, {{11, 10}, {12, 11}});
    std::vector<std::pair<int, int>> where;
    for (int pass = 1; pass <= 20; pass++) {
        vorn::advance_guys();
        where.emplace_back(me->x, me->y);
        if (pass == 1) {
            EXPECT_EQ(me->frame, 9);
            EXPECT_EQ(me->dir, 6);
            EXPECT_EQ(me->x_direction, -1);   // pointing back where it came from
            EXPECT_EQ(vorn::guymap[10 * 100 + 10], nullptr);
            EXPECT_EQ(vorn::guymap[10 * 100 + 11], me);
            // The place in the route, which goes up by two for a square: 2 after the first step, 4
            // after the second.
            EXPECT_EQ(me->dist, 2);
        }
    }
    EXPECT_EQ(where[0], std::make_pair(11, 10));
    EXPECT_EQ(where[9], std::make_pair(11, 10));
    EXPECT_EQ(where[10], std::make_pair(12, 11));
    EXPECT_EQ(me->dir, 5);
    // Arrival is noticed at the turn after the last step.
    EXPECT_EQ(me->action, WALK);
    vorn::advance_guys();
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->path, nullptr);
}

// Two friends whose routes lead through each other. Both have a route, so each takes the other for
// somebody about to move on and waits. The unchanged path pointers show that neither planned a new
// way in fifty passes, and the facings, 6 towards larger x and 2 towards smaller, that both turned
// to the square they want.
TEST(Walk, FriendsInEachOthersWayWait)
{
    fixture::fresh_battle();
    guy_type *a = fixture::place(10, 10, 0);
    guy_type *b = fixture::place(11, 10, 2);
    send(a, WALK, {{11, 10}, {12, 10}});
    send(b, WALK, {{10, 10}, {9, 10}});
    path_type *pa = a->path, *pb = b->path;
    for (int pass = 0; pass < 50; pass++)
        vorn::advance_guys();
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(b->x, 11);
    EXPECT_EQ(a->path, pa);
    EXPECT_EQ(b->path, pb);
    EXPECT_EQ(a->set, WALK);
    EXPECT_EQ(b->set, WALK);
    EXPECT_EQ(a->dir, 6);
    EXPECT_EQ(b->dir, 2);
}

// The blocker has no route, so waiting for it would be useless. The turn that finds it in the way
// is spent on planning: the new route starts from the unit's own square with dist at 0, and the
// first step along it comes with the next call.
TEST(Walk, AStandingFriendOrAnEnemyIsWalkedRound)
{
    for (int blocker_type : {2, 1}) {
        SCOPED_TRACE(blocker_type);
        fixture::fresh_battle();
        guy_type *blocker = fixture::place(11, 10, blocker_type);
        guy_type *me = fixture::place(10, 10, 0);
        send(me, WALK, {{11, 10}, {12, 10}});
        vorn::walk(me);
        EXPECT_EQ(me->x, 10);   // no step in this turn
        EXPECT_EQ(me->dist, 0);
        EXPECT_EQ(route_of(me->path), (Route{{11, 11}, {12, 10}}));
        EXPECT_EQ(me->set, WALK);
        EXPECT_EQ(me->foe, nullptr);   // no fight with an enemy either
        EXPECT_EQ(blocker->foe, nullptr);
        vorn::walk(me);
        EXPECT_EQ(me->x, 11);
        EXPECT_EQ(me->y, 11);
    }
}

// With the destination itself taken, planning gives no route. The unit is then left with set at
// WALK and a null path, a state walk() must accept: the next turn reads it as the end of the walk.
TEST(Walk, NoRouteRoundEndsTheWalkAtTheNextTurn)
{
    fixture::fresh_battle();
    fixture::place(12, 10, 1);   // on the destination
    fixture::place(11, 10, 2);
    guy_type *me = fixture::place(10, 10, 0);
    send(me, WALK, {{11, 10}, {12, 10}});
    vorn::walk(me);
    EXPECT_EQ(me->path, nullptr);
    EXPECT_EQ(me->set, WALK);
    vorn::walk(me);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->action, STAND);
}

TEST(Walk, ARouteWalkedToItsEndShortOfTheDestinationStands)
{
    // The destination was moved after the route was planned: the walk ends
    // where the route ends instead of reading past it.
    fixture::fresh_battle();
    guy_type *me = fixture::place(11, 10, 0);
    me->action = me->set = WALK;
    me->path = route({{11, 10}});
    // The route has a single square and two stands for one square walked, so nothing of it is
    // left.
    me->dist = 2;
    me->destx = 30;
    me->desty = 30;
    vorn::walk(me);
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->path, nullptr);
    EXPECT_EQ(me->x, 11);
}

// The foe's distance is 2,1, inside an archer's reach, so the chaser stops two squares short of
// its route's end. Chase and strike happen in the same turn, and both units drop their routes with
// dist back to 0, since an old dist would point into the middle of the next route.
TEST(Chase, InReachTheChaserStrikesAndTheFoeAnswers)
{
    fixture::fresh_battle();
    guy_type *foe = fixture::place(52, 51, 1);
    guy_type *me = fixture::place(50, 50, 2);
    foe->path = route({{60, 60}});
    foe->dist = 4;
    send(me, CHASE, {{51, 51}, {52, 51}});
    me->foe = foe;
    me->dist = 2;
    vorn::chase(me);
    EXPECT_EQ(me->action, FIGHT);
    EXPECT_EQ(me->set, PAUSE);
    EXPECT_EQ(me->frame, 4);
    EXPECT_EQ(me->path, nullptr);
    EXPECT_EQ(me->dist, 0);
    EXPECT_EQ(me->dir, 5);
    EXPECT_EQ(foe->foe, me);
    EXPECT_EQ(foe->set, FIGHT);
    EXPECT_EQ(foe->path, nullptr);
    EXPECT_EQ(foe->dist, 0);
}

// The next square is free and there is route left, so staying on 50,50 shows that the foe is
// looked at before the step is taken.
TEST(Chase, ADyingFoeEndsTheChase)
{
    fixture::fresh_battle();
    guy_type *foe = fixture::place(60, 50, 1);
    guy_type *me = fixture::place(50, 50, 0);
    send(me, CHASE, {{51, 50}});
    me->foe = foe;
    foe->action = DIE;
    vorn::chase(me);
    EXPECT_EQ(me->foe, nullptr);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->x, 50);
}

TEST(Chase, KeepsItsRouteWhileTheFoeStandsAndReplansWhenItMoves)
{
    fixture::fresh_battle();
    guy_type *foe = fixture::place(20, 10, 1);
    guy_type *me = fixture::place(10, 10, 0);
    me->foe = foe;
    me->action = me->set = CHASE;
    vorn::chase(me);   // no route yet: it plans one and steps
    EXPECT_EQ(me->destx, 20);
    EXPECT_EQ(me->x, 11);
    EXPECT_EQ(me->dist, 2);
    ASSERT_EQ(route_of(me->path).back(), std::make_pair(20, 10));

    // The foe is put elsewhere but stands: the old route is followed.
    vorn::guymap[10 * 100 + 20] = nullptr;
    foe->x = 20;
    foe->y = 14;
    vorn::guymap[14 * 100 + 20] = foe;
    vorn::chase(me);
    EXPECT_EQ(me->dist, 4);
    EXPECT_EQ(me->x, 12);
    EXPECT_EQ(me->y, 10);
    EXPECT_EQ(me->destx, 20);
    EXPECT_EQ(me->desty, 10);

    // Once it walks, the chaser plans towards it at every turn.
    for (int moving : {WALK, CHASE}) {
        foe->action = moving;
        int x = me->x;
        vorn::chase(me);
        EXPECT_EQ(me->destx, 20);
        EXPECT_EQ(me->desty, 14);
        EXPECT_EQ(me->dist, 2);
        EXPECT_EQ(me->x, x + 1);
        EXPECT_EQ(me->y, 11 + (moving == CHASE));
        EXPECT_EQ(route_of(me->path).back(), std::make_pair(20, 14));
    }
}

// Unlike a walker, a chaser does not go round a friend who stands still: with or without a route
// of its own, the friend is waited for. The same path pointer after three turns shows that no new
// route was planned.
TEST(Chase, AChaserWaitsBehindAFriend)
{
    for (bool friend_moving : {false, true}) {
        SCOPED_TRACE(friend_moving);
        fixture::fresh_battle();
        guy_type *ally = fixture::place(11, 10, 4);
        if (friend_moving)
            ally->path = route({{11, 11}});
        guy_type *me = fixture::place(10, 10, 0);
        send(me, CHASE, {{11, 10}, {12, 10}});
        path_type *p = me->path;
        for (int turn = 0; turn < 3; turn++)
            vorn::chase(me);
        EXPECT_EQ(me->x, 10);
        EXPECT_EQ(me->path, p);
        EXPECT_EQ(me->dist, 0);
        EXPECT_EQ(me->set, CHASE);
        EXPECT_EQ(me->dir, 6);
    }
}

// The chaser starts with a route and no foe, as after an order to attack a place. An enemy on the
// next square becomes its foe and is struck in the same turn. An enemy already fighting someone
// keeps that foe and is not turned round.
TEST(Chase, AnAttackOrderFightsTheFirstEnemyInTheWay)
{
    struct Case {
        bool enemy_busy;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.enemy_busy);
        fixture::fresh_battle();
        guy_type *elsewhere = fixture::place(40, 40, 0);
        guy_type *enemy = fixture::place(12, 10, 1);
        enemy->path = route({{12, 11}, {12, 12}});
        enemy->dist = 2;
        if (c.enemy_busy)
            enemy->foe = elsewhere;
        guy_type *me = fixture::place(11, 10, 0);
        send(me, CHASE, {{12, 10}, {13, 10}});
        vorn::chase(me);
        EXPECT_EQ(me->x, 11);
        EXPECT_EQ(me->foe, enemy);
        EXPECT_EQ(me->path, nullptr);
        EXPECT_EQ(me->set, PAUSE);
        EXPECT_EQ(me->action, FIGHT);
        EXPECT_EQ(me->frame, 4);
        EXPECT_EQ(enemy->foe, c.enemy_busy ? elsewhere : me);
        EXPECT_EQ(enemy->set, c.enemy_busy ? STAND : FIGHT);
        // Met on the way, it keeps its own route.
        EXPECT_NE(enemy->path, nullptr);
        EXPECT_EQ(enemy->dist, 2);
    }
}

// Arrival is noticed one turn late, as in a walk: the first call steps onto the square, the second
// finds the unit there and stands it down.
TEST(Chase, AnAttackOrderToASquareEndsThere)
{
    fixture::fresh_battle();
    guy_type *me = fixture::place(10, 10, 0);
    send(me, CHASE, {{11, 10}});
    vorn::chase(me);
    EXPECT_EQ(me->x, 11);
    EXPECT_EQ(me->set, CHASE);
    vorn::chase(me);
    EXPECT_EQ(me->set, STAND);
    EXPECT_EQ(me->action, STAND);
    EXPECT_EQ(me->path, nullptr);
}

TEST(Chase, AtTheEndOfItsRouteWithTheFoeOutOfReachItPlansAfresh)
{
    // Made to answer while it still had a route of its own, the unit walked
    // that route to its end; its foe stands out of reach. The sanitizer
    // build catches any read past the route.
    fixture::fresh_battle();
    guy_type *foe = fixture::place(20, 10, 1);
    guy_type *me = fixture::place(11, 10, 0);
    me->action = me->set = CHASE;
    me->path = route({{11, 10}});
    me->dist = 2;
    me->foe = foe;
    vorn::chase(me);
    EXPECT_EQ(me->destx, 20);
    EXPECT_EQ(me->desty, 10);
    EXPECT_EQ(me->x, 12);
    EXPECT_EQ(me->dist, 2);
    EXPECT_EQ(route_of(me->path).back(), std::make_pair(20, 10));
}

TEST(Chase, ARouteBackOntoItsOwnSquareKeepsTheFacing)
{
    // A chaser's route may lead out and back onto its own square; there
    // it finds itself in the way and waits, facing as before.
    fixture::fresh_battle();
    guy_type *me = fixture::place(11, 10, 0);
    send(me, CHASE, {{11, 10}});
    // With the destination still at 11,10 the chase would end as arrived before the step is tried.
    me->destx = 40;   // not there yet
    me->dir = 3;
    vorn::chase(me);
    EXPECT_EQ(me->dir, 3);
    EXPECT_EQ(me->x, 11);
    EXPECT_NE(me->path, nullptr);
}

TEST(Stand, AnEnemyInSightIsFoughtAtOnce)
{
    struct Case {
        int me, other, dx, dy;
        bool fights;
    };
    // Even types are the player's and odd ones the computer's. The first three pairs are of
    // opposite sides and fight; the last two are of the same side and leave each other alone,
    // however near.
    const Case cases[] = {
        {0, 1, 3, 3, true}, {3, 2, -4, 1, true}, {5, 0, 0, 1, true}, {0, 2, 1, 0, false}, {1, 0, 4, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.me << " sees " << c.other);
        fixture::fresh_battle();
        guy_type *other = fixture::place(50 + c.dx, 50 + c.dy, c.other);
        guy_type *me = fixture::place(50, 50, c.me);
        vorn::srand(1);
        vorn::stand(me);
        EXPECT_EQ(me->foe, c.fights ? other : nullptr);
        EXPECT_EQ(me->action, c.fights ? FIGHT : STAND);
        EXPECT_EQ(me->set, c.fights ? FIGHT : STAND);
        // No wait is laid on, so the fight can begin with the unit's next turn.
        EXPECT_EQ(me->frame, 0);
    }
}

// The seeds are fixed, so a run gives the same counts each time; three of them keep the result
// from resting on one lucky sequence. Nobody else is on the field, so the unit stays in STAND
// throughout.
TEST(Stand, IdleUnitsTurnAboutThreeTimesInAHundredTurns)
{
    for (unsigned seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        fixture::fresh_battle();
        guy_type *me = fixture::place(50, 50, 0);
        vorn::srand(seed);
        int turns = 0, reversals = 0;
        const int passes = 20000;
        for (int pass = 0; pass < passes; pass++) {
            int dir = me->dir, rotate = me->rotate;
            vorn::advance_guys();
            ASSERT_GE(me->dir, 0);
            ASSERT_LE(me->dir, 7);
            ASSERT_EQ(me->action, STAND);
            if (me->dir != dir) {
                turns++;
                // One step, in the sense that rotate held before the turn.
                ASSERT_EQ(me->dir, (dir + (rotate ? 1 : 7)) % 8);
                if (me->rotate != rotate)
                    reversals++;
            } else {
                // The sense may flip only together with a turn, so that counting reversals among
                // the turns misses none.
                ASSERT_EQ(me->rotate, rotate);
            }
        }
        // 9 in 300 is 600 in 20000; about half the turns reverse the sense.
        EXPECT_GT(turns, 500);
        EXPECT_LT(turns, 700);
        EXPECT_GT(reversals, turns * 4 / 10);
        EXPECT_LT(reversals, turns * 6 / 10);
    }
}

}
