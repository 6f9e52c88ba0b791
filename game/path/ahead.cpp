// The routes that chasers are about to ask for, worked out ahead.
//
// After every pass the unit list tells what each chaser will ask at its
// next turn: from its square, which it does not leave before that turn, to
// the square its foe will stand on then, which the foe's own route tells.
// A chaser held up behind a friend asks at every pass, and again as soon as
// its foe has stepped on. Each such question that no kept route answers
// becomes a task, to be done by the pass it is expected in. Worker threads
// take the tasks, the soonest first; the game's thread takes its share of
// them after a pass when more is waiting than the coming passes could do
// along with their own work, so that a crowd that asks all at once spreads
// over the passes before. When the question comes, its route is ready, or
// is waited for while a worker is at it, or is worked out there and then.
//
// A chaser's route depends on nothing that a thread or the time could
// change (path/search.h): whichever way a route comes, it is the route the
// search finds, and the battle goes the same on one processor or many, busy
// or idle. A guess that proves wrong only costs the work done for it.
#include "game/path/path.h"
#include "game/path/search.h"

#include "game/core/core.h"
#include "game/screen/screen.h"
#include "game/units/units.h"
#include "game/world/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <vector>

#ifndef VORN_ROUTE_THREADS
#define VORN_ROUTE_THREADS 0
#endif

#if VORN_ROUTE_THREADS
#include <condition_variable>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#endif

namespace vorn {

route_ahead_counts ahead_counts;

int usable_processors()
{
#if VORN_ROUTE_THREADS && defined(__EMSCRIPTEN__)
    // In a browser: the processors it says the page may use.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#elif VORN_ROUTE_THREADS
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return 1;
}

namespace {

constexpr int TASKS = 4096;   // questions that may wait at once
constexpr int HORIZON = 16;   // how many passes ahead a question is taken
constexpr int BUCKETS = HORIZON + 1;
// What the pass that a question is expected in may be left to do of the
// work ahead, in ns of searching.
constexpr long long LEFT_TO_THE_PASS_NS = 2'000'000;

enum task_state : unsigned char { FREE, QUEUED, RUNNING, DONE };

// One question to work out: in the bucket of the pass it is expected in
// while it waits, then in the hands of a thread, then on the list of those
// done until the game's thread keeps its route.
struct task_type {
    int startx, starty, endx, endy;
    long due;
    kept_route *entry;      // the kept entry that waits for it
    unsigned char *route;   // once done: its compact form, or null when memory ran short
    task_state state;
    int prev, next;   // in its bucket or on the done list; next also on the free list
};

// What the game's thread and the workers share, under the lock.
struct shared_type {
    task_type tasks[TASKS];
    int free_list;
    int first[BUCKETS], last[BUCKETS];
    int waiting[BUCKETS];   // the tasks in each bucket
    int done_first, done_last;
    int running;
    long played;   // the passes played, for the buckets
    bool ready;
    bool stopping;
    bool pausing;   // a fork is coming: no task is taken up
    bool game_waits;
};
shared_type work;

// How long a search takes, lately, in ns: the pace at which the game's
// thread helps.
std::atomic<long long> search_pace{100'000};
std::atomic<long long> waited_ns{0};

int workers_wanted = -1;

#if VORN_ROUTE_THREADS
constexpr int MOST_WORKERS = 8;
constexpr int AUTOMATIC_WORKERS = 3;

std::mutex lock;
std::condition_variable work_waits;   // a task waits, or the workers stop
std::condition_variable task_done;

using guard = std::unique_lock<std::mutex>;

struct worker_type {
    std::thread thread;
    search_state state;
};
std::vector<worker_type *> workers;
bool workers_started = false;
#else
// Without threads every task is done on the game's thread: the lock locks
// nothing and nobody waits.
struct guard {
    explicit guard(int) {}
    void lock() {}
    void unlock() {}
};
constexpr int lock = 0;
#endif

void get_ready()
{
    if (work.ready)
        return;
    work.free_list = -1;
    for (int t = TASKS - 1; t >= 0; t--) {
        work.tasks[t].state = FREE;
        work.tasks[t].next = work.free_list;
        work.free_list = t;
    }
    for (int b = 0; b < BUCKETS; b++) {
        work.first[b] = work.last[b] = -1;
        work.waiting[b] = 0;
    }
    work.done_first = work.done_last = -1;
    work.running = 0;
    work.ready = true;
}

inline int bucket_of(long due) { return static_cast<int>(due % BUCKETS); }

// ---- The lists, under the lock ------------------------------------------

void link_last(int t, int &first, int &last)
{
    task_type &k = work.tasks[t];
    k.prev = last;
    k.next = -1;
    if (last >= 0)
        work.tasks[last].next = t;
    else
        first = t;
    last = t;
}

void unlink(int t, int &first, int &last)
{
    task_type &k = work.tasks[t];
    if (k.prev >= 0)
        work.tasks[k.prev].next = k.next;
    else
        first = k.next;
    if (k.next >= 0)
        work.tasks[k.next].prev = k.prev;
    else
        last = k.prev;
}

void queue(int t)
{
    int b = bucket_of(work.tasks[t].due);
    link_last(t, work.first[b], work.last[b]);
    work.waiting[b]++;
    work.tasks[t].state = QUEUED;
}

void unqueue(int t)
{
    int b = bucket_of(work.tasks[t].due);
    unlink(t, work.first[b], work.last[b]);
    work.waiting[b]--;
}

void free_task(int t)
{
    task_type &k = work.tasks[t];
    k.state = FREE;
    k.entry = nullptr;
    k.route = nullptr;
    k.next = work.free_list;
    work.free_list = t;
}

// The waiting task expected soonest, or -1: the first made of those, which
// the game's thread will ask for first, or for a worker the last made, so
// that the two work towards each other through a crowd's questions.
int soonest(bool first = true)
{
    for (long due = work.played + 1; due <= work.played + HORIZON; due++) {
        int b = bucket_of(due);
        int t = first ? work.first[b] : work.last[b];
        if (t >= 0)
            return t;
    }
    return -1;
}

void finish(int t, unsigned char *route)
{
    task_type &k = work.tasks[t];
    k.route = route;
    k.state = DONE;
    work.running--;
    link_last(t, work.done_first, work.done_last);
}

// The routes of the tasks done go into their kept entries.
void keep_done()
{
    while (work.done_first >= 0) {
        int t = work.done_first;
        unlink(t, work.done_first, work.done_last);
        kept_fill(work.tasks[t].entry, work.tasks[t].route);
        free_task(t);
    }
}

// ---- The worker threads -------------------------------------------------

#if VORN_ROUTE_THREADS

void serve(worker_type *w)
{
    guard g(lock);
    for (;;) {
        int t = -1;
        while (!work.stopping && (work.pausing || (t = soonest(false)) < 0))
            work_waits.wait(g);
        if (work.stopping)
            return;
        unqueue(t);
        task_type &k = work.tasks[t];
        k.state = RUNNING;
        work.running++;
        int sx = k.startx, sy = k.starty, ex = k.endx, ey = k.endy;
        g.unlock();
        auto began = std::chrono::steady_clock::now();
        unsigned int count = chase_route(w->state, sx, sy, ex, ey, w->state.nodes);
        unsigned char *route = count ? compact_route(w->state.nodes, count) : nullptr;
        ahead_searched(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count());
        g.lock();
        finish(t, route);
        if (work.game_waits)
            task_done.notify_all();
    }
}

// A process forked from one with workers has none of them: it forgets them
// (they stay reachable, and are never joined) and starts its own when it
// has work.
std::vector<worker_type *> *forked_away = nullptr;

// Before a fork the workers finish what they have in hand and take up
// nothing more, so that no route is half made when the process is copied;
// the lock is held through the fork.
void before_fork()
{
    guard g(lock);
    work.pausing = true;
    work.game_waits = true;
    while (work.running > 0)
        task_done.wait(g);
    work.game_waits = false;
    g.release();
}

void after_fork_parent()
{
    work.pausing = false;
    lock.unlock();
    work_waits.notify_all();
}
void after_fork_child()
{
    if (!forked_away)
        forked_away = new std::vector<worker_type *>;
    forked_away->insert(forked_away->end(), workers.begin(), workers.end());
    workers.clear();
    workers_started = false;
    // They had nothing in hand (the fork waited for it); what waits is
    // taken up by the workers this process starts.
    work.pausing = false;
    // The lock, and the waits that the workers were in, start afresh.
    new (&lock) std::mutex;
    new (&work_waits) std::condition_variable;
    new (&task_done) std::condition_variable;
}

void start_workers()
{
    if (workers_started)
        return;
    workers_started = true;
    static bool fork_handled = false;
    if (!fork_handled) {
        fork_handled = pthread_atfork(before_fork, after_fork_parent, after_fork_child) == 0;
        if (!fork_handled)
            return;
    }
    int count = workers_wanted >= 0 ? std::min(workers_wanted, MOST_WORKERS)
                                    : std::max(0, std::min(usable_processors() - 1, AUTOMATIC_WORKERS));
    for (int i = 0; i < count; i++) {
        worker_type *w = new (std::nothrow) worker_type;
        if (!w)
            return;
        w->state.layout = 0;
        try {
            w->thread = std::thread(serve, w);
        } catch (const std::system_error &) {
            delete w;
            return;
        }
        workers.push_back(w);
    }
}

void end_workers()
{
    {
        guard g(lock);
        work.stopping = true;
    }
    work_waits.notify_all();
    for (worker_type *w : workers) {
        w->thread.join();
        delete w;
    }
    workers.clear();
    guard g(lock);
    work.stopping = false;
    workers_started = false;
}

// At the exit, also the fatal one, the workers finish what they have in
// hand and end.
struct workers_at_exit {
    ~workers_at_exit() { end_workers(); }
} at_exit;

void wake_workers() { work_waits.notify_all(); }

// Waits until task t is done, and counts the wait.
void wait_for(guard &g, int t)
{
    auto began = std::chrono::steady_clock::now();
    work.game_waits = true;
    while (work.tasks[t].state != DONE)
        task_done.wait(g);
    work.game_waits = false;
    waited_ns.fetch_add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count(),
        std::memory_order_relaxed);
    ahead_counts.waited++;
}

void wait_for_running(guard &g)
{
    if (work.running == 0)
        return;
    auto began = std::chrono::steady_clock::now();
    work.game_waits = true;
    while (work.running > 0)
        task_done.wait(g);
    work.game_waits = false;
    waited_ns.fetch_add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count(),
        std::memory_order_relaxed);
}

#else

void start_workers() {}
void end_workers() {}
void wake_workers() {}
void wait_for(guard &, int) {}
void wait_for_running(guard &) {}

#endif

// ---- What the chasers will ask ------------------------------------------

struct question {
    int startx, starty, endx, endy;
    long due;
};
std::vector<question> asked_soon;

// Each living unit's place in the list, by its square: of a chaser and its
// foe whose turns fall in the same pass, the one first in the list goes
// first. Numbered when first asked for after a pass.
int place_in_list[WORLD_SQUARES];
bool places_numbered = false;

int place_of(const guy_type *g)
{
    if (!places_numbered) {
        int at = 0;
        for (const guy_type *u = guys; u; u = u->next, at++)
            if (guymap[u->y * WORLD_SIZE + u->x] == u)
                place_in_list[u->y * WORLD_SIZE + u->x] = at;
        places_numbered = true;
    }
    return place_in_list[g->y * WORLD_SIZE + g->x];
}

// Where foe f stands after its next turn, and what it does then: a walker,
// or a chaser, steps onto the next square of its route if nobody holds it.
void after_turn(const guy_type *f, int &x, int &y, int &action)
{
    x = f->x;
    y = f->y;
    action = f->set;
    if (action != WALK && action != CHASE)
        return;
    bool going = f->path && pathhasnext(f->path, f->dist);
    if (action == WALK && (!going || (f->x == f->destx && f->y == f->desty))) {
        action = STAND;
        return;
    }
    if (!going)
        return;
    coords next = nextnode(f->path, f->dist);
    if (next.x < minx || next.x > maxx || next.y < miny || next.y > maxy || guymap[next.y * WORLD_SIZE + next.x])
        return;
    x = next.x;
    y = next.y;
}

void expect(int startx, int starty, int endx, int endy, int in)
{
    if (in > HORIZON || !chase_needs_search(startx, starty, endx, endy))
        return;
    asked_soon.push_back({startx, starty, endx, endy, work.played + in});
}

// What chaser g, the unit at place `at` in the list, will ask.
void foresee(const guy_type *g, int at)
{
    // The pass, from now, of the turn in which g chases: a unit that fights
    // a foe out of reach first turns to chasing it.
    int in;
    if (g->set == CHASE)
        in = g->frame + 1;
    else if (g->set == FIGHT)
        in = g->frame + 2;
    else
        return;
    const guy_type *f = g->foe;
    if (!f || f->action == DIE || f->set == DIE || guymap[f->y * WORLD_SIZE + f->x] != f)
        return;
    // A foe in another region, wherever it steps, is answered at once.
    if (regionmap[g->y * WORLD_SIZE + g->x] != regionmap[f->y * WORLD_SIZE + f->x])
        return;
    int range = guy_attributes[g->type].range;
    int foe_in = f->frame + 1;
    // A foe that stays where it is and as it is goes first or not alike.
    bool on_the_move = f->set == WALK || f->set == CHASE;
    bool foe_first = foe_in < in || (foe_in == in && (on_the_move || f->set != f->action) && place_of(f) < at);
    int fx = f->x, fy = f->y, action = f->action;
    if (foe_first)
        after_turn(f, fx, fy, action);
    if (distance(g->x, g->y, fx, fy) > range &&
        (!g->path || !pathhasnext(g->path, g->dist) || action == WALK || action == CHASE || g->set == FIGHT))
        expect(g->x, g->y, fx, fy, in);
    // Held up behind a friend, a chaser turns at every pass: its question
    // changes when its foe steps on.
    if (g->set == CHASE && g->frame == 0 && !foe_first) {
        after_turn(f, fx, fy, action);
        if ((fx != f->x || fy != f->y) && (action == WALK || action == CHASE) && distance(g->x, g->y, fx, fy) > range)
            expect(g->x, g->y, fx, fy, place_of(f) < at ? foe_in : foe_in + 1);
    }
}

// The computer side's idle units: at its next turn a unit that stands with
// nothing to fight is sent by ai at the player's first living unit, unless
// it sees an enemy around it first; it fights it the pass after and, out of
// reach, chases it the pass after that. So a battle's opening, and the
// crowd that its foe's death has left standing, are foreseen too.
// The player's first living unit, which ai sends the idle units at: found
// when first asked for after a pass.
const guy_type *first_target = nullptr;
bool target_found = false;

void foresee_orders(guy_type *g)
{
    if (!target_found) {
        first_target = guys;
        while (first_target && (first_target->control != PLAYER || first_target->action == DIE))
            first_target = first_target->next;
        target_found = true;
    }
    const guy_type *target = first_target;
    if (!target || regionmap[g->y * WORLD_SIZE + g->x] != regionmap[target->y * WORLD_SIZE + target->x] ||
        checkcircle(g, ENEMIES))
        return;
    int in = g->frame + 3;
    int tx = target->x, ty = target->y, action = target->action;
    if (target->frame + 1 < in)
        after_turn(target, tx, ty, action);
    if (distance(g->x, g->y, tx, ty) > guy_attributes[g->type].range)
        expect(g->x, g->y, tx, ty, in);
}

// A task for each question that no kept route answers, or an earlier pass
// for the task that has it.
// The questions taken up lately, one a slot by a hash of the question: a
// chaser that waits for its turn, or for its foe's step, foresees the same
// question pass after pass, and the second time it is passed over here.
constexpr int LATELY = 1024;
std::uint32_t taken_lately[LATELY];

void take_up(const question &q)
{
    std::uint32_t key = route_key(q.startx, q.starty, q.endx, q.endy);
    std::uint32_t &lately = taken_lately[(key * 2654435761u) >> 22];
    if (lately == key)
        return;
    lately = key;
    kept_route *k = kept_find(key);
    if (k) {
        if (k->task >= 0) {
            guard g(lock);
            task_type &t = work.tasks[k->task];
            if (t.state == QUEUED && q.due < t.due) {
                unqueue(k->task);
                t.due = q.due;
                queue(k->task);
            }
        }
        return;
    }
    k = kept_make(key);
    if (!k)
        return;
    guard g(lock);
    int t = work.free_list;
    if (t < 0) {
        g.unlock();
        kept_fill(k, nullptr);
        return;
    }
    work.free_list = work.tasks[t].next;
    task_type &n = work.tasks[t];
    n = {q.startx, q.starty, q.endx, q.endy, q.due, k, nullptr, FREE, -1, -1};
    queue(t);
    k->task = t;
    ahead_counts.foreseen++;
}

// ---- The game's thread's share ------------------------------------------

// The game thread's time, in ns: its processor time where there are
// threads, with its waits for them.
long long game_clock()
{
#if VORN_ROUTE_THREADS && !defined(__EMSCRIPTEN__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec + waited_ns.load(std::memory_order_relaxed);
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

// When the last pass's work ahead ended, while a crowd's questions wait;
// -1 otherwise, and before the first pass of a battle.
long long last_pass_ended = -1;

// This pass's own work so far, in ns; 0 when it is not known.
long long pass_time() { return last_pass_ended < 0 ? 0 : game_clock() - last_pass_ended; }

// The number of tasks a pass may be left to do: LEFT_TO_THE_PASS_NS of
// searching at the pace of late.
int left_to_a_pass()
{
    long long pace = std::max(1000LL, search_pace.load(std::memory_order_relaxed));
    return static_cast<int>(std::max(1LL, LEFT_TO_THE_PASS_NS / pace));
}

// Takes the waiting task t and works out its route on the game's thread,
// with the lock let go meanwhile; the task counts as running until the
// caller is done with it.
unsigned char *work_out_here(guard &g, int t)
{
    unqueue(t);
    task_type &k = work.tasks[t];
    k.state = RUNNING;
    work.running++;
    int sx = k.startx, sy = k.starty, ex = k.endx, ey = k.endy;
    g.unlock();
    unsigned char *route = work_out(sx, sy, ex, ey, nullptr);
    g.lock();
    return route;
}

// The tasks expected within d passes; under the lock.
int waiting_within(int d)
{
    int sum = 0;
    for (int k = 1; k <= d; k++)
        sum += work.waiting[bucket_of(work.played + k)];
    return sum;
}

// After a pass: the tasks expected within d passes, and what this pass
// has done already, are shared out evenly over this pass and the d to
// come; of this pass's share, what it has not done yet by its own work is
// done now, the soonest first, while the workers go on with theirs. What
// is small enough is left to the pass that asks.
void help(guard &g)
{
    int left = left_to_a_pass();
    if (waiting_within(HORIZON) <= left)
        return;
    long long done = pass_time() / std::max(1000LL, search_pace.load(std::memory_order_relaxed));
    int allowed[HORIZON + 1];
    int sum = 0;
    for (int d = 1; d <= HORIZON; d++) {
        sum += work.waiting[bucket_of(work.played + d)];
        long long share = std::max(0LL, (sum + done + d) / (d + 1) - done);
        allowed[d] = static_cast<int>(std::max(static_cast<long long>(left), sum - share));
    }
    for (;;) {
        bool behind = false;
        sum = 0;
        for (int d = 1; d <= HORIZON && !behind; d++) {
            sum += work.waiting[bucket_of(work.played + d)];
            behind = sum > allowed[d];
        }
        if (!behind)
            return;
        int t = soonest();
        unsigned char *route = work_out_here(g, t);
        work.running--;
        kept_fill(work.tasks[t].entry, route);
        free_task(t);
        ahead_counts.helped++;
    }
}

// Drops what waits, waits for what is in hand.
void drop_all(guard &g)
{
    for (int b = 0; b < BUCKETS; b++) {
        while (work.first[b] >= 0) {
            int t = work.first[b];
            unqueue(t);
            kept_fill(work.tasks[t].entry, nullptr);
            free_task(t);
        }
    }
    wait_for_running(g);
    while (work.done_first >= 0) {
        int t = work.done_first;
        unlink(t, work.done_first, work.done_last);
        myfree(work.tasks[t].route);
        kept_fill(work.tasks[t].entry, nullptr);
        free_task(t);
    }
}

// The work ahead after a pass whose own work took pass_ns.
// Returns whether more waits than a pass is left to do.
bool look_ahead()
{
    get_ready();
    guard g(lock);
    work.played++;
    keep_done();
    // The questions expected in the pass just played that were not asked:
    // the guess was wrong.
    int b = bucket_of(work.played);
    while (work.first[b] >= 0) {
        int t = work.first[b];
        unqueue(t);
        kept_fill(work.tasks[t].entry, nullptr);
        free_task(t);
        ahead_counts.dropped++;
    }
    g.unlock();
    if (!regionmap)
        return false;
    lay_layout();

    places_numbered = false;
    target_found = false;
    asked_soon.clear();
    int at = 0;
    for (guy_type *u = guys; u; u = u->next, at++) {
        foresee(u, at);
        if (AITOG && u->control == COMPUTER && !u->foe && u->set == STAND)
            foresee_orders(u);
    }
    long foreseen = ahead_counts.foreseen;
    for (const question &q : asked_soon)
        take_up(q);
    g.lock();
    if (soonest() < 0)
        return false;
    start_workers();
    if (ahead_counts.foreseen != foreseen)
        wake_workers();
    help(g);
    return waiting_within(HORIZON) > left_to_a_pass();
}

}

void route_ahead()
{
    // The next pass's own work is counted from here while a crowd waits.
    bool crowd = look_ahead();
    last_pass_ended = crowd ? game_clock() : -1;
}

path_type *ahead_settle(kept_route *k, int startx, int starty, int endx, int endy)
{
    guard g(lock);
    int t = k->task;
    task_type &task = work.tasks[t];
    unsigned char *route = nullptr;
    if (task.state == QUEUED) {
        unqueue(t);
        free_task(t);
        k->task = -1;
        g.unlock();
        ahead_counts.taken_here++;
    } else {
        if (task.state == RUNNING)
            wait_for(g, t);
        unlink(t, work.done_first, work.done_last);
        route = task.route;
        free_task(t);
        k->task = -1;
        g.unlock();
        ahead_counts.ready++;
    }
    path_type *path = nullptr;
    if (route)
        path = route_of(route);
    else
        route = work_out(startx, starty, endx, endy, &path);
    kept_fill(k, route);
    return path;
}

void ahead_forget()
{
    last_pass_ended = -1;
    std::fill(std::begin(taken_lately), std::end(taken_lately), 0u);
    if (!work.ready)
        return;
    guard g(lock);
    drop_all(g);
}

void finish_routes_ahead()
{
    if (!work.ready)
        return;
    guard g(lock);
    for (int t = soonest(); t >= 0; t = soonest())
        finish(t, work_out_here(g, t));
    wait_for_running(g);
    keep_done();
}

void ahead_searched(long long ns)
{
    long long pace = search_pace.load(std::memory_order_relaxed);
    search_pace.store(pace + (ns - pace) / 8, std::memory_order_relaxed);
}

void stop_route_workers()
{
    ahead_forget();
    end_workers();
}

void set_route_workers(int count)
{
    stop_route_workers();
    workers_wanted = count;
}

int route_workers()
{
#if VORN_ROUTE_THREADS
    return static_cast<int>(workers.size());
#else
    return 0;
#endif
}

long long route_wait_ns() { return waited_ns.load(std::memory_order_relaxed); }

}
