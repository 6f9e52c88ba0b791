// Recording a battle as it is played: the header when it starts, then at
// every page flip the changes of the input the game will see in the next
// pass and the characters it read in the pass just played, and the end
// lines when it is over. What is written reaches the file at least every
// second, so a crash or a killed game leaves a replay up to that moment.
#pragma once

#include "session/replay/replay.h"
#include "session/run/outcome.h"
#include "session/run/script.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace session {

// The input that the game reads during a pass: the pointer, the buttons and
// the held keys of the keyboard trap (up, down, left, right, Left Shift).
struct input_state {
    int mouse_x = 160, mouse_y = 120, buttons = 0;
    char keys[5] = {};
    bool operator==(const input_state &o) const;
};
// As it stands now.
input_state input_now();
// What every battle starts from: the pointer in the middle of the screen,
// no button down, no key held.
input_state start_state();
// The events that take `from` to `to` before pass `pass`.
std::vector<event> changes(const input_state &from, const input_state &to, long pass);

class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    // What is written stays as a replay cut off after the last flip.
    ~Recorder();

    // Begins a replay in `file`, which the recorder closes, for a battle
    // seeded with `seed`, on the data files the game has just opened; a
    // battle of the campaign is named in its header, and one whose map was
    // made for it names no map file.
    void start(std::FILE *file, unsigned int seed, const std::string &program, const named_battle &battle = {},
               bool map_made = false);
    bool recording() const { return out != nullptr; }
    // Pass `pass` has been flipped and the host has taken in the input for
    // the next one; `typed` holds what the game read from the console in
    // the pass.
    void after_flip(long pass, const std::string &typed);
    // The battle ended after `last_pass`; the replay is complete. A note of
    // the battle's own goes before the end lines.
    void finish(long last_pass, ending how, int winner, const std::string &note = "");
    // A write, the flush or the close failed: what went wrong, and whether
    // anything reached the file before it did. Once failed, nothing more is
    // written.
    bool failed() const { return !failure_.empty(); }
    const std::string &failure() const { return failure_; }
    bool wrote_anything() const { return wrote_ > 0; }

private:
    void write_out(bool with_mark);
    // Ends the replay after the last flip and closes it.
    void cut_off();
    static void at_exit();

    std::FILE *out = nullptr;
    std::string failure_;
    long long wrote_ = 0;   // bytes that reached the file
    std::string buffer;
    std::vector<event> next;   // the changes before the next pass
    input_state last;
    long flipped = -1;
    std::chrono::steady_clock::time_point written;
};

}
