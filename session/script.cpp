/*
 * Reads a whole input script into a list of events, and applies them one at a time to the mouse
 * globals, the console or the keyboard interrupt. read_script appends an event only when its line
 * has passed every check, and stops at the first bad line; the events before it stay in the list.
 * apply checks nothing itself and relies on the ranges the reader enforced.
 */
#include "script.h"

#include "console.h"
#include "dos.h"
#include "xkit.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

struct key_codes {
    const char *name;
    int make, brk;
};

constexpr key_codes named_keys[] = {
    {"up", 0x48, 0xC8},     {"down", 0x50, 0xD0},   {"left", 0x4B, 0xCB},
    {"right", 0x4D, 0xCD},  {"lshift", 0x2A, 0xAA}, {"rshift", 0x36, 0xB6},
};

bool parse_long(const std::string &s, long lo, long hi, long &out)
{
    // strtol reads an empty string as 0 and stops at its end, so without this test an empty word
    // would pass as a number.
    if (s.empty())
        return false;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would refuse
    // a good number. A word such as 12x is refused because end stops at the x.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parse_char(const std::string &s, int &out)
{
    if (s == "esc") {
        out = 27;
        return true;
    }
    // A # on its own is not a number but the character itself, taken by the printable case below.
    if (s.size() > 1 && s[0] == '#') {
        long v;
        if (!parse_long(s.substr(1), 0, 255, v))
            return false;
        out = static_cast<int>(v);
        return true;
    }
    if (s.size() == 1 && s[0] > ' ' && s[0] < 127) {
        out = s[0];
        return true;
    }
    return false;
}

}

bool read_script(const std::string &path, std::vector<event> &events, std::string &problem)
{
    std::ifstream in(path);
    if (!in) {
        problem = "cannot read input script " + path;
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        line++;
        // The split below would skip the carriage return anyway; taking it off keeps it out of the
        // text quoted in problem.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty() || w[0][0] == '#')
            continue;
        // Gives back false so that each check can leave with one return; the third line holding
        // only 12 is reported as path:3: missing event: 12.
        auto bad = [&](const std::string &why) {
            problem = path + ":" + std::to_string(line) + ": " + why + ": " + text;
            return false;
        };
        // Zeroed, so that b is 0 for the events that take a single argument.
        event e{};
        e.line = line;
        if (!parse_long(w[0], 1, 2147483647L, e.pass))
            return bad("the pass must be a number from 1 on");
        if (w.size() < 2)
            return bad("missing event");
        const std::string &kind = w[1];
        // Counts the pass and the event's name as well, and makes the reads of w[2] and w[3] below
        // valid.
        size_t want = kind == "mouse" ? 4 : 3;
        if (w.size() != want)
            return bad("wrong number of arguments for " + kind);
        long v1, v2;
        if (kind == "mouse") {
            if (!parse_long(w[2], 0, 320, v1) || !parse_long(w[3], 0, 240, v2))
                return bad("mouse wants X in 0..320 and Y in 0..240");
            e.kind = event_kind::mouse;
            e.a = static_cast<int>(v1);
            e.b = static_cast<int>(v2);
        } else if (kind == "buttons") {
            if (!parse_long(w[2], 0, 65535, v1))
                return bad("buttons wants a number 0..65535");
            e.kind = event_kind::buttons;
            e.a = static_cast<int>(v1);
        } else if (kind == "type") {
            if (!parse_char(w[2], e.a))
                return bad("type wants a printable character, esc or #NN");
            e.kind = event_kind::type;
        } else if (kind == "press" || kind == "release") {
            const key_codes *k = nullptr;
            for (const auto &named : named_keys)
                if (w[2] == named.name)
                    k = &named;
            if (!k)
                return bad("unknown key (up down left right lshift rshift)");
            e.kind = kind == "press" ? event_kind::press : event_kind::release;
            // The kind and the code both tell press from release; apply goes by the code alone.
            e.a = kind == "press" ? k->make : k->brk;
        } else {
            return bad("unknown event");
        }
        events.push_back(e);
    }
    return true;
}

void apply(const event &e)
{
    switch (e.kind) {
    case event_kind::mouse:
        MouseX = e.a;
        MouseY = e.b;
        break;
    case event_kind::buttons:
        MouseButtonStatus = e.a;
        break;
    case event_kind::type:
        display::console_put(static_cast<unsigned char>(e.a));
        break;
    case event_kind::press:
    case event_kind::release:
        dos::keyboard_interrupt(static_cast<unsigned char>(e.a));
        break;
    }
}

}
