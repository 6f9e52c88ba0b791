// The runner's input script: one event a line, "PASS EVENT ARGS".
#pragma once

#include <string>
#include <vector>

namespace sim {

enum class event_kind { mouse, buttons, type, press, release };

struct event {
    long pass;
    event_kind kind;
    int a, b;        // mouse: x, y; buttons: bits; type: the character;
                     // press/release: the make or break code
    int line;
};

// Reads the script; on a bad line returns false with a message that names
// the file and line.
bool read_script(const std::string &path, std::vector<event> &events, std::string &problem);

// Puts the event's effect in place, as the interrupt handlers would have.
void apply(const event &e);

}
