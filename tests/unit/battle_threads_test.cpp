// Big battles go the same, pass for pass, whoever works out the chasers'
// routes: the game's thread alone, one worker or several, on an idle
// machine or one whose processors are all busy; and vorn-sim's trace is the
// same on one processor and on all of them. The battles are the bench's
// (big_maps.h): the maze and the long way round with 400 units, and the
// open charge of 1000. Heavy, so the sanitizer build leaves them out; not
// so the fatal exit in the middle of the workers' work.
#include "bench/big_maps.h"
#include "game/vorn.h"
#include "kit/console.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"
#include "tests/support/written_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// The state of the battle that the trace writes, folded into one number:
// every unit in list order with its foe by place in the list and its
// route, the projectiles, the selection, the order waiting.
struct digest {
    std::uint64_t h = 1469598103934665603ull;
    void byte(unsigned char b)
    {
        h ^= b;
        h *= 1099511628211ull;
    }
    void add(long long v)
    {
        for (int k = 0; k < 4; k++)
            byte(static_cast<unsigned char>(v >> (8 * k)));
    }
};

std::uint64_t battle_digest()
{
    using namespace vorn;
    std::unordered_map<const guy_type *, long> place;
    long n = 0;
    for (const guy_type *g = guys; g; g = g->next)
        place[g] = n++;
    digest d;
    d.add(usercommand);
    d.add(AITOG);
    d.add(selected_guys);
    for (int i = 0; i < selected_guys; i++)
        d.add(place[highlight[i]]);
    for (const guy_type *g = guys; g; g = g->next) {
        const long long fields[] = {
            g->type,  g->control, g->x,    g->y,   g->action, g->set,   g->health,      g->foe ? place[g->foe] : -1,
            g->destx, g->desty,   g->dist, g->dir, g->rotate, g->frame, g->x_direction, g->y_direction};
        for (long long v : fields)
            d.add(v);
        if (g->path)
            for (unsigned k = 0; k < 2 + pathlength(g->path); k++)
                d.byte(g->path[k]);
        else
            d.add(-1);
    }
    for (const projectile_type *p = projectile; p; p = p->next) {
        const long long fields[] = {p->type,  p->dir, p->startx, p->starty, p->destx,
                                    p->desty, p->x,   p->y,      p->xinc,   p->yinc};
        for (long long v : fields)
            d.add(v);
    }
    return d.h;
}

// Flips do not wait; the state is taken at every flip; the walker of the
// long way round and the maze gets its orders as the bench gives them.
class DigestHost : public session::Watcher {
public:
    bool walking = false;
    std::vector<std::uint64_t> digests;
    void after_flip(long pass, const std::string &) override
    {
        digests.push_back(battle_digest());
        if (walking && pass >= 5 && (pass - 5) % big_maps::ORDER_PASSES == 0) {
            vorn::guy_type *g = vorn::guys;
            while (g && (g->control != vorn::PLAYER || g->action == vorn::DIE))
                g = g->next;
            if (g) {
                vorn::usercommand = vorn::MOVE_ORDER;
                vorn::docommand(g, big_maps::walk_target((pass - 5) / big_maps::ORDER_PASSES), big_maps::WALKER_Y);
                vorn::usercommand = vorn::NO_ORDER;
            }
        }
    }
};

struct big_battle {
    const char *name;
    fixture::map_file map;
    bool walking;
    long passes;
};

// Plays the battle with `workers` worker threads (and, with `busy`, a
// spinning thread on every processor besides) and gives its digests.
std::vector<std::uint64_t> play(const big_battle &b, int workers, bool busy)
{
    char home[4096];
    EXPECT_NE(getcwd(home, sizeof home), nullptr);
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, b.map);
    EXPECT_EQ(chdir(dir.c_str()), 0);
    // What the in-memory battle of other tests holds would be lost: free it.
    vorn::free_guys(vorn::guys);
    vorn::guys = nullptr;
    vorn::free_shot(vorn::projectile);
    vorn::projectile = nullptr;
    vorn::myfree(vorn::guy_attributes);
    vorn::guy_attributes = nullptr;
    unsigned char *tiles = vorn::tilemap, *objects = vorn::objmap;
    vorn::guy_type **units = vorn::guymap;

    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    if (busy)
        for (unsigned k = 0; k < std::max(2u, std::thread::hardware_concurrency()); k++)
            spinners.emplace_back([&stop] {
                volatile unsigned long spin = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    vorn::set_route_workers(workers);
    session::Driver driver;
    DigestHost host;
    host.walking = b.walking;
    driver.watch(&host);
    driver.stop_after(b.passes);
    driver.begin_run();
    session::HostGuard guard(driver);
    vorn::srand(1);
    MouseX = 160;
    MouseY = 120;
    MouseButtonStatus = 0;
    vorn::opengame();
    vorn::openrt();
    vorn::drive();
    EXPECT_EQ(vorn::route_workers(), workers) << "the workers asked for ran";
    vorn::closert();
    EXPECT_EQ(vorn::route_workers(), 0) << "closing the battle ends the workers";
    vorn::closegame();
    kit::console_reset();
    vorn::set_route_workers(-1);
    stop = true;
    for (auto &t : spinners)
        t.join();

    vorn::reset_battle();
    vorn::guy_attributes = nullptr;
    vorn::guydata = nullptr;
    vorn::tiledata = vorn::objdata = vorn::miscdata = nullptr;
    vorn::tilemap = tiles;
    vorn::objmap = objects;
    vorn::guymap = units;
    EXPECT_EQ(chdir(home), 0);
    std::filesystem::remove_all(dir);
    return host.digests;
}

long first_difference(const std::vector<std::uint64_t> &a, const std::vector<std::uint64_t> &b)
{
    for (size_t p = 0; p < a.size() && p < b.size(); p++)
        if (a[p] != b[p])
            return static_cast<long>(p);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(BattleThreads, BigBattlesGoTheSameWhoeverWorksOutTheRoutes)
{
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "left to the normal build";
#endif
    const big_battle battles[] = {
        {"the maze", big_maps::maze(400), true, 400},
        {"the long way round", big_maps::long_way_round(400), true, 400},
        {"the open charge", big_maps::open_charge(), false, 300},
    };
    struct {
        const char *what;
        int workers;
        bool busy;
    } ways[] = {
        {"one worker", 1, false},
        {"three workers", 3, false},
        {"three workers, every processor busy", 3, true},
    };
    for (const big_battle &b : battles) {
        SCOPED_TRACE(b.name);
        std::vector<std::uint64_t> alone = play(b, 0, false);
        ASSERT_EQ(static_cast<long>(alone.size()), b.passes + 1) << "the battle ran its passes";
        for (const auto &w : ways) {
            SCOPED_TRACE(w.what);
            EXPECT_EQ(first_difference(alone, play(b, w.workers, w.busy)), -1) << "the first pass that differs";
        }
    }
}

TEST(BattleThreads, TheTraceIsTheSameOnOneProcessorAndOnAll)
{
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "left to the normal build";
#endif
    if (fixture::run("command -v taskset >/dev/null").status != 0)
        GTEST_SKIP() << "no taskset here";
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, big_maps::long_way_round(400));
    std::string script = big_maps::long_way_script(150);
    fixture::write_file(dir + "/input.txt", fixture::bytes(script.begin(), script.end()));
    // The opening, the walker's first steps and the crowd's first waves of
    // questions; the two runs side by side.
    std::string run = fixture::sim_path() + " --data " + dir + " --seed 1 --passes 150 --input " + dir +
                      "/input.txt --trace - | cksum";
    fixture::run_result both =
        fixture::run("(taskset -c 0 " + run + " >" + dir + "/one) & " + run + " >" + dir +
                     "/all; s=$?; wait $! && [ $s -eq 0 ] && cat " + dir + "/one " + dir + "/all");
    ASSERT_EQ(both.status, 0) << both.out;
    // Two lines, "CRC SIZE", alike, of a trace of some size.
    size_t line = both.out.find('\n');
    ASSERT_NE(line, std::string::npos) << both.out;
    EXPECT_EQ(both.out.substr(0, line + 1), both.out.substr(line + 1));
    EXPECT_GT(std::stol(both.out.substr(both.out.find(' ') + 1)), 1000000) << both.out;
    std::filesystem::remove_all(dir);
}

// The workers, and vorn-lab's processes, are counted from the processors
// the process may run on, which taskset narrows, not from all there are.
TEST(BattleThreads, OnlyTheProcessorsThatMayBeRunOnCount)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(vorn::usable_processors(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all))
        first++;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(vorn::usable_processors(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// A crowd in the maze chasing a walker, with the work ahead set going.
void maze_crowd()
{
    fixture::fresh_battle();
    fixture::map_file maze = big_maps::maze(400);
    std::memcpy(vorn::objmap, maze.objects.data(), vorn::WORLD_SQUARES);
    vorn::mark_regions();
    vorn::guy_type *foe = fixture::place(big_maps::WALKER_X, big_maps::WALKER_Y, 0);
    foe->action = foe->set = vorn::WALK;
    foe->path = vorn::make_path(nullptr, big_maps::WALKER_X + 1, big_maps::WALKER_Y);
    foe->destx = big_maps::WALKER_X + 1;
    for (int k = 0; k < 300; k++) {
        vorn::guy_type *g = fixture::place(10 + k % 20, 80 + k / 20, 1);
        g->action = g->set = vorn::CHASE;
        g->foe = foe;
    }
    vorn::route_ahead();
}

// The fatal exit, with workers in the middle of a crowd's questions, ends
// the program at once with its message, the workers with it: no hang (the
// alarm would end it otherwise), and under the sanitizers no leak.
TEST(BattleThreadsDeathTest, TheFatalExitEndsTheWorkersToo)
{
    EXPECT_EXIT(
        {
            alarm(60);
            vorn::set_route_workers(2);
            maze_crowd();
            if (vorn::route_workers() != 2)
                std::exit(1);
            vorn::error("Malloc error in add_guy.");
        },
        ::testing::ExitedWithCode(255), "");
}

// A process forked while workers are at work (as the tests' children are)
// has none of them: it answers what they had in hand itself, starts
// workers of its own for new work, and ends them.
TEST(BattleThreadsDeathTest, AForkedProcessStartsWorkersOfItsOwn)
{
    vorn::set_route_workers(2);
    maze_crowd();
    ASSERT_EQ(vorn::route_workers(), 2);
    EXPECT_EXIT(
        {
            alarm(60);
            int had = vorn::route_workers();
            vorn::guy_type *g = vorn::guys;   // the last chaser placed
            vorn::path_type *expected = fixture::written_bfsearch(g->x, g->y, g->foe->x + 1, g->foe->y, g);
            vorn::path_type *got = vorn::bfsearch(g->x, g->y, g->foe->x + 1, g->foe->y, g);
            bool same = expected && got && std::memcmp(expected, got, 2 + vorn::pathlength(got)) == 0;
            // The walker turns: new questions, new work.
            vorn::guy_type *walker = g->foe;
            vorn::freepath(walker->path);
            walker->path = vorn::make_path(nullptr, walker->x, walker->y + 1);
            walker->destx = walker->x;
            walker->desty = walker->y + 1;
            vorn::route_ahead();
            int now = vorn::route_workers();
            vorn::stop_route_workers();
            std::exit(had == 0 && same && now == 2 && vorn::route_workers() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    vorn::stop_route_workers();
    vorn::set_route_workers(-1);
}

}
