// The search queue of the route search: candidates sorted by weight, the
// lightest first and, among equal weights, the newest first.
#pragma once

#include "game/path/path.h"

namespace vorn {

struct queue_index;   // where each weight's run ends (path/queue.cpp)

struct queue_body {
    path_type *path;
    int weight;
    queue_body *next;
};

struct queue_head {
    queue_body *head;
    queue_index *index;
};

queue_head *make_queue();
queue_head *add_to_queue(queue_head *queue, path_type *path, int weight);
queue_head *delete_queue(queue_head *queue, path_type **path);
int empty_queue(const queue_head *queue);
void freequeue(queue_head *queue);
void freebody(queue_body *body);

}
