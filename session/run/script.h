// The runner's input script: one event a line, "PASS EVENT ARGS".
#pragma once

#include <string>
#include <vector>

namespace session {

enum class event_kind { mouse, buttons, type, press, release, paste };

struct event {
    long pass;
    event_kind kind;
    int a, b;   // mouse: x, y; buttons: bits; type: the character;
                // press/release: the make or break code (0 for a key
                // without one), and for a host key its number in
                // host_keys from 1 (0 for the trap's keys)
    int line;
    std::string text = {};   // paste: the text pasted, which only a front end hears
};

// Reads the script; on a bad line returns false with a message that names
// the file and line.
bool read_script(const std::string &path, std::vector<event> &events, std::string &problem);

// One line of a script that is not blank and not a comment: the event, or
// false with what is wrong with it.
bool parse_event(const std::string &text, event &e, std::string &why);

// The line that parse_event reads back as `e`, without a line end.
std::string event_line(const event &e);

// The longest text a paste event holds.
constexpr size_t PASTE_MOST = 64;

// Puts the event's effect in place, as the interrupt handlers would have
// (a paste has none: the game hears no paste).
void apply(const event &e);

// The names of the keys that press and release take, by state byte of the
// keyboard trap (up down left right lshift), then rshift.
struct key_codes {
    const char *name;
    int make, brk;
};
extern const key_codes named_keys[6];

// The host's own keys that press and release take besides: f1 pause ctrl
// enter esc space tab backspace. The game's keyboard gets what the PC
// keyboard sent for them (enter types a carriage return, esc an Esc; f1 and
// ctrl type nothing; the Pause key sends nothing the game takes), and in
// the runner's front end they are the front end's, as a window's keys are.
struct host_key_code {
    const char *name;
    int make;    // 0: none
    int usage;   // the key's USB usage
};
constexpr int HOST_KEYS = 8;
extern const host_key_code host_keys[HOST_KEYS];

}
