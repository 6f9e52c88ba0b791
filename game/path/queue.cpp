// The search queue: candidates kept sorted by weight in a singly linked
// list, the lightest first and, among equal weights, the newest first.
// Beside the list an index remembers the last entry of every run of equal
// weight, so that a new entry finds its place without walking the list.
//
// The index covers the weights the route search makes, the squared
// distances on the grid (0 to 2 x 99 x 99): a table of run ends by weight,
// and a bitmap of the weights that have a run, with a summary word per 64
// words, to find the nearest lighter run in a few steps. Weights outside
// that range are still placed right, by walking the list past them.
#include "game/path/queue.h"

#include "game/core/core.h"

#include <cstdint>
#include <cstring>

namespace vorn {

namespace {
constexpr int INDEXED_WEIGHTS = 2 * 99 * 99 + 1;
constexpr int RUN_WORDS = (INDEXED_WEIGHTS + 63) / 64;
constexpr int SUMMARY_WORDS = (RUN_WORDS + 63) / 64;

inline bool indexed(int weight) { return weight >= 0 && weight < INDEXED_WEIGHTS; }

inline int top_bit(std::uint64_t word) { return 63 - __builtin_clzll(word); }

// Bits 0..bit of a word.
inline std::uint64_t up_to(int bit) { return ~std::uint64_t{0} >> (63 - bit); }
}

struct queue_index {
    std::uint64_t runs[RUN_WORDS];          // bit w: a run of weight w is queued
    std::uint64_t summary[SUMMARY_WORDS];   // bit i: runs[i] is not 0
    queue_body *run_end[INDEXED_WEIGHTS];   // its last entry, while the bit is set
    queue_body *spare;                      // records of deleted entries, for reuse
    bool taken;
};

namespace {

// The search makes one queue at a time; its index lives here, so that making
// a queue costs no large allocation. Any further queue alive at the same
// time gets an index of its own from the heap.
queue_index shared_index;

void mark(queue_index *ix, int weight, queue_body *entry)
{
    int word = weight >> 6;
    ix->runs[word] |= std::uint64_t{1} << (weight & 63);
    ix->summary[word >> 6] |= std::uint64_t{1} << (word & 63);
    ix->run_end[weight] = entry;
}

void unmark(queue_index *ix, int weight)
{
    int word = weight >> 6;
    ix->runs[word] &= ~(std::uint64_t{1} << (weight & 63));
    if (!ix->runs[word])
        ix->summary[word >> 6] &= ~(std::uint64_t{1} << (word & 63));
}

bool marked(const queue_index *ix, int weight) { return (ix->runs[weight >> 6] >> (weight & 63)) & 1; }

// The heaviest indexed weight below `limit` (1..INDEXED_WEIGHTS) that has a
// run, or -1.
int lighter_run(const queue_index *ix, int limit)
{
    int bit = limit - 1;
    int word = bit >> 6;
    std::uint64_t m = ix->runs[word] & up_to(bit & 63);
    if (m)
        return word * 64 + top_bit(m);
    int below = word - 1;
    if (below < 0)
        return -1;
    int s = below >> 6;
    std::uint64_t sm = ix->summary[s] & up_to(below & 63);
    while (!sm) {
        if (--s < 0)
            return -1;
        sm = ix->summary[s];
    }
    int w = s * 64 + top_bit(sm);
    return w * 64 + top_bit(ix->runs[w]);
}

}

queue_head *make_queue()
{
    queue_head *queue = static_cast<queue_head *>(mymalloc(sizeof(queue_head)));
    queue_index *index = nullptr;
    if (queue) {
        if (!shared_index.taken)
            index = &shared_index;
        else
            index = static_cast<queue_index *>(mymalloc(sizeof(queue_index)));
    }
    if (!index)
        error("Error making queue.");
    std::memset(index->runs, 0, sizeof index->runs);
    std::memset(index->summary, 0, sizeof index->summary);
    index->taken = true;
    index->spare = nullptr;
    queue->head = nullptr;
    queue->index = index;
    return queue;
}

queue_head *add_to_queue(queue_head *queue, path_type *path, int weight)
{
    queue_index *ix = queue->index;
    queue_body *entry = ix->spare;
    if (entry) {
        ix->spare = entry->next;
    } else {
        entry = static_cast<queue_body *>(mymalloc(sizeof(queue_body)));
        if (!entry)
            error("Malloc error while adding to queue.\n");
    }
    entry->next = nullptr;
    entry->weight = weight;
    entry->path = path;

    // The new entry goes in front of every entry of its weight or more, that
    // is right after the last entry that is lighter.
    queue_body *before = nullptr;
    if (weight > 0) {
        int lighter = lighter_run(ix, weight < INDEXED_WEIGHTS ? weight : INDEXED_WEIGHTS);
        if (lighter >= 0)
            before = ix->run_end[lighter];
    }
    // What the index does not cover is passed over one entry at a time; for
    // the search's own weights this loop never runs.
    for (queue_body *p = before ? before->next : queue->head; p && p->weight < weight; p = p->next)
        before = p;
    if (before) {
        entry->next = before->next;
        before->next = entry;
    } else {
        entry->next = queue->head;
        queue->head = entry;
    }
    if (indexed(weight) && !marked(ix, weight))
        mark(ix, weight, entry);
    return queue;
}

queue_head *delete_queue(queue_head *queue, path_type **path)
{
    queue_body *first = queue->head;
    if (!first)
        return nullptr;
    *path = first->path;
    queue->head = first->next;
    // The head that ends its run was the only entry of its weight.
    queue_index *ix = queue->index;
    int w = first->weight;
    if (indexed(w) && marked(ix, w) && ix->run_end[w] == first)
        unmark(ix, w);
    // The record is kept for the next entry; freequeue gives it back.
    first->path = nullptr;
    first->next = ix->spare;
    ix->spare = first;
    return queue;
}

int empty_queue(const queue_head *queue) { return queue->head == nullptr; }

void freebody(queue_body *body)
{
    while (body) {
        queue_body *next = body->next;
        if (body->path)
            freepath(body->path);
        myfree(body);
        body = next;
    }
}

void freequeue(queue_head *queue)
{
    freebody(queue->head);
    freebody(queue->index->spare);
    if (queue->index == &shared_index)
        shared_index.taken = false;
    else
        myfree(queue->index);
    myfree(queue);
}

}
