// The search queue hands out the lightest candidate first and, among equal
// weights, the one queued last.
#include "game/vorn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::path_type;
using vorn::queue_head;

// A candidate whose single node tells which one it is.
path_type *tagged(int tag) { return vorn::make_path(nullptr, tag, 0); }

// Empties the queue, returning the tags in the order they come out.
std::vector<int> drain(queue_head *&q)
{
    std::vector<int> out;
    while (!vorn::empty_queue(q)) {
        path_type *p = nullptr;
        q = vorn::delete_queue(q, &p);
        out.push_back(p[2]);
        vorn::freepath(p);
    }
    return out;
}

// The tags of the waiting candidates from the head, none taken out.
std::vector<int> waiting(const queue_head *q)
{
    std::vector<int> out;
    for (const vorn::queue_body *b = q->head; b; b = b->next)
        out.push_back(b->path[2]);
    return out;
}

// The weights along the list from the head never decrease.
bool sorted(const queue_head *q)
{
    for (const vorn::queue_body *b = q->head; b && b->next; b = b->next)
        if (b->weight > b->next->weight)
            return false;
    return true;
}

TEST(SearchQueue, OrderByWeightNewestFirstAmongEquals)
{
    struct Case {
        const char *name;
        std::vector<int> weights;   // entry k gets tag k
        std::vector<int> order;     // tags from the head
    };
    const Case cases[] = {
        {"5 3 5 3", {5, 3, 5, 3}, {3, 1, 2, 0}},
        {"single", {7}, {0}},
        {"lighter than all goes first", {5, 6, 7, 1}, {3, 0, 1, 2}},
        {"heavier than all goes last", {5, 6, 7, 9}, {0, 1, 2, 3}},
        {"all equal come out newest first", {4, 4, 4, 4}, {3, 2, 1, 0}},
        {"negative and zero weights", {0, -3, 2, -3, 0}, {3, 1, 4, 0, 2}},
        {"between two runs", {1, 9, 1, 9, 5}, {2, 0, 4, 3, 1}},
        // The route search's weights lie in 0..19602; others sort as well.
        {"beyond the grid's distances", {30000, 5, 19602, 19603, 30000, -7, 0}, {5, 6, 1, 2, 3, 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue_head *q = vorn::make_queue();
        EXPECT_EQ(vorn::empty_queue(q), 1);
        for (size_t k = 0; k < c.weights.size(); k++)
            q = vorn::add_to_queue(q, tagged(static_cast<int>(k)), c.weights[k]);
        EXPECT_EQ(vorn::empty_queue(q), 0);
        EXPECT_TRUE(sorted(q));
        EXPECT_EQ(drain(q), c.order);
        EXPECT_EQ(vorn::empty_queue(q), 1);

        // Filled again from the records the drain kept, it sorts the same;
        // then it is freed with every candidate still waiting, as the search
        // leaves it once it has its route.
        for (size_t k = 0; k < c.weights.size(); k++)
            q = vorn::add_to_queue(q, tagged(static_cast<int>(k)), c.weights[k]);
        EXPECT_EQ(waiting(q), c.order);
        vorn::freequeue(q);
    }
}

TEST(SearchQueue, InsertionsBetweenRemovalsKeepTheOrder)
{
    // The search takes from the head while it adds: a run that was emptied
    // and refilled, and new runs in front of the head, still sort right.
    queue_head *q = vorn::make_queue();
    q = vorn::add_to_queue(q, tagged(0), 5);
    q = vorn::add_to_queue(q, tagged(1), 5);
    q = vorn::add_to_queue(q, tagged(2), 8);
    path_type *p = nullptr;
    q = vorn::delete_queue(q, &p);   // 1
    EXPECT_EQ(p[2], 1);
    vorn::freepath(p);
    q = vorn::delete_queue(q, &p);   // 0: the run of 5 is gone
    EXPECT_EQ(p[2], 0);
    vorn::freepath(p);
    q = vorn::add_to_queue(q, tagged(3), 5);
    q = vorn::add_to_queue(q, tagged(4), 8);
    q = vorn::add_to_queue(q, tagged(5), 2);
    q = vorn::add_to_queue(q, tagged(6), 5);
    q = vorn::add_to_queue(q, tagged(7), 9);
    EXPECT_TRUE(sorted(q));
    EXPECT_EQ(drain(q), (std::vector<int>{5, 6, 3, 4, 2, 7}));
    vorn::freequeue(q);
}

TEST(SearchQueue, TwoQueuesAtOnceKeepTheirOwnOrder)
{
    queue_head *a = vorn::make_queue();
    queue_head *b = vorn::make_queue();
    a = vorn::add_to_queue(a, tagged(0), 7);
    b = vorn::add_to_queue(b, tagged(1), 3);
    a = vorn::add_to_queue(a, tagged(2), 2);
    b = vorn::add_to_queue(b, tagged(3), 9);
    a = vorn::add_to_queue(a, tagged(4), 7);
    b = vorn::add_to_queue(b, tagged(5), 3);
    EXPECT_EQ(drain(a), (std::vector<int>{2, 4, 0}));
    vorn::freequeue(a);
    queue_head *c = vorn::make_queue();
    c = vorn::add_to_queue(c, tagged(6), 1);
    EXPECT_EQ(drain(b), (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(drain(c), (std::vector<int>{6}));
    vorn::freequeue(b);
    vorn::freequeue(c);
}

TEST(SearchQueue, MixedAddsAndDeletesMatchASortedModel)
{
    // Weights spread over the whole range of the search's distances, some
    // repeated, some outside it, with deletions in between; each delete must
    // give the lightest entry, the newest among equals.
    struct Waiting {
        int weight, tag;
    };
    std::vector<Waiting> model;   // in queue order
    queue_head *q = vorn::make_queue();
    unsigned r = 12345;
    auto next = [&r](unsigned n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    int tag = 0;
    for (int op = 0; op < 4000; op++) {
        if (model.empty() || next(3) != 0) {
            int weight;
            switch (next(4)) {
            case 0: weight = static_cast<int>(next(8)); break;                // crowded
            case 1: weight = 19602 - static_cast<int>(next(64 * 3)); break;   // the top words
            case 2: weight = static_cast<int>(next(20000)) - 200; break;      // a few outside
            default: weight = static_cast<int>(next(19603)); break;
            }
            size_t at = 0;
            while (at < model.size() && model[at].weight < weight)
                at++;
            model.insert(model.begin() + static_cast<long>(at), {weight, tag});
            q = vorn::add_to_queue(q, vorn::make_path(nullptr, tag & 0xFF, tag >> 8), weight);
            tag++;
        } else {
            path_type *p = nullptr;
            q = vorn::delete_queue(q, &p);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p[2] | (p[3] << 8), model.front().tag) << "at operation " << op;
            model.erase(model.begin());
            vorn::freepath(p);
        }
    }
    EXPECT_TRUE(sorted(q));
    std::vector<int> rest;
    for (const Waiting &w : model)
        rest.push_back(w.tag & 0xFF);
    EXPECT_EQ(drain(q), rest);
    vorn::freequeue(q);
}

TEST(SearchQueue, DeleteHandsOverThePathAndEmptyGivesNull)
{
    queue_head *q = vorn::make_queue();
    path_type *mine = tagged(42);
    q = vorn::add_to_queue(q, mine, 3);
    path_type *out = nullptr;
    q = vorn::delete_queue(q, &out);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(out, mine);   // the very block, untouched
    EXPECT_EQ(out[2], 42);
    EXPECT_EQ(vorn::empty_queue(q), 1);

    // Nothing to take: null comes back and the path is left as it was.
    path_type *sentinel = out;
    EXPECT_EQ(vorn::delete_queue(q, &out), nullptr);
    EXPECT_EQ(out, sentinel);

    vorn::freepath(out);   // the caller owns it now
    vorn::freequeue(q);
}

}
