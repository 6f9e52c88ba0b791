// The search queue: candidates kept sorted by weight in a singly linked
// list, the lightest first and, among equal weights, the newest first.
// Beside the list an index remembers the last entry of every run of equal
// weight, so that a new entry finds its place without walking the list.
#include "vorn.h"

#include <map>
#include <new>

namespace vorn {

struct queue_index {
    std::map<int, queue_body *> run_end;   // weight -> last entry of its run
};

queue_head *make_queue()
{
    queue_head *queue = static_cast<queue_head *>(mymalloc(sizeof(queue_head)));
    void *index = queue ? mymalloc(sizeof(queue_index)) : nullptr;
    if (!index)
        error("Error making queue.");
    queue->head = nullptr;
    queue->index = new (index) queue_index;
    return queue;
}

queue_head *add_to_queue(queue_head *queue, path_type *path, int weight)
{
    queue_body *entry = static_cast<queue_body *>(mymalloc(sizeof(queue_body)));
    if (!entry)
        error("Malloc error while adding to queue.\n");
    entry->next = nullptr;
    entry->weight = weight;
    entry->path = path;

    // The new entry goes in front of every entry of its weight or more, that
    // is right after the last entry that is lighter.
    auto &runs = queue->index->run_end;
    auto heavier = runs.lower_bound(weight);
    queue_body *before = heavier == runs.begin() ? nullptr : std::prev(heavier)->second;
    if (before) {
        entry->next = before->next;
        before->next = entry;
    } else {
        entry->next = queue->head;
        queue->head = entry;
    }
    if (heavier == runs.end() || heavier->first != weight)
        runs.emplace_hint(heavier, weight, entry);
    return queue;
}

queue_head *delete_queue(queue_head *queue, path_type **path)
{
    queue_body *first = queue->head;
    if (!first)
        return nullptr;
    *path = first->path;
    queue->head = first->next;
    auto &runs = queue->index->run_end;
    if (!runs.empty() && runs.begin()->second == first)
        runs.erase(runs.begin());
    myfree(first);
    return queue;
}

int empty_queue(const queue_head *queue)
{
    return queue->head == nullptr;
}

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
    queue->index->~queue_index();
    myfree(queue->index);
    myfree(queue);
}

}
