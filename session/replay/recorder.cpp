#include "session/replay/recorder.h"

#include "session/base/say.h"
#include "session/replay/replay.h"

#include "game/vorn.h"
#include "kit/errors.h"
#include "kit/xkit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace session {

namespace {
// The recorder of the battle being played, for the fatal exit, which leaves
// the game through exit() without coming back.
Recorder *active = nullptr;
bool exit_hook = false;
constexpr auto FLUSH_EVERY = std::chrono::milliseconds(900);
}

bool input_state::operator==(const input_state &o) const
{
    return mouse_x == o.mouse_x && mouse_y == o.mouse_y && buttons == o.buttons &&
           std::memcmp(keys, o.keys, sizeof keys) == 0;
}

input_state input_now()
{
    input_state s;
    s.mouse_x = MouseX;
    s.mouse_y = MouseY;
    s.buttons = MouseButtonStatus;
    for (int i = 0; i < vorn::TRAPPED_KEYS; i++)
        s.keys[i] = vorn::keys[i] ? 1 : 0;
    return s;
}

input_state start_state() { return input_state{}; }

std::vector<event> changes(const input_state &from, const input_state &to, long pass)
{
    std::vector<event> ev;
    if (from.mouse_x != to.mouse_x || from.mouse_y != to.mouse_y)
        ev.push_back({pass, event_kind::mouse, to.mouse_x, to.mouse_y, 0});
    if (from.buttons != to.buttons)
        ev.push_back({pass, event_kind::buttons, to.buttons, 0, 0});
    for (int i = 0; i < vorn::TRAPPED_KEYS; i++)
        if (from.keys[i] != to.keys[i]) {
            bool down = to.keys[i] != 0;
            ev.push_back({pass, down ? event_kind::press : event_kind::release,
                          down ? named_keys[i].make : named_keys[i].brk, 0, 0});
        }
    return ev;
}

Recorder::~Recorder()
{
    if (out)
        cut_off();
    if (active == this)
        active = nullptr;
}

void Recorder::at_exit()
{
    if (!active || !active->out)
        return;
    active->cut_off();
    // The run is ending, and no one else is left to tell it.
    if (active->failed())
        say("vorn: the replay could not be saved: %s\n", active->failure().c_str());
}

void Recorder::cut_off()
{
    write_out(true);
    if (std::fclose(out) != 0 && failure_.empty())
        failure_ = kit::error_text(errno);
    out = nullptr;
}

void Recorder::start(std::FILE *file, unsigned int seed, const std::string &program, const named_battle &battle,
                     bool map_made)
{
    out = file;
    failure_.clear();
    wrote_ = 0;
    replay_header h = header_for(seed);
    h.program = program;
    h.battle = battle;
    if (map_made)
        h.map_name = h.map_hash = "";
    buffer = header_text(h);
    next.clear();
    last = start_state();
    flipped = -1;
    active = this;
    // A run that ends before the battle does still leaves its replay, cut
    // off after the last flip; without the hook (only 32 are sure to be
    // had) it is cut where the last write left it.
    if (!exit_hook)
        exit_hook = std::atexit(at_exit) == 0;
}

void Recorder::after_flip(long pass, const std::string &typed)
{
    if (!out)
        return;
    // A replay holds the first ten hours of a battle: one that goes on is
    // kept as a replay cut off at its last pass.
    if (pass > REPLAY_PASSES_MAX) {
        next.clear();
        write_out(true);
        if (std::fclose(out) != 0 && failure_.empty())
            failure_ = kit::error_text(errno);
        out = nullptr;
        if (active == this)
            active = nullptr;
        return;
    }
    flipped = pass;
    for (const event &e : next)
        buffer += event_line(e) + "\n";
    next.clear();
    if (pass > 0)
        for (unsigned char c : typed)
            buffer += event_line({pass, event_kind::type, c, 0, 0}) + "\n";
    input_state now = input_now();
    next = changes(last, now, pass + 1);
    last = now;
    if (pass == 0 || std::chrono::steady_clock::now() - written >= FLUSH_EVERY)
        write_out(true);
}

void Recorder::finish(long last_pass, ending how, int winner, const std::string &note)
{
    if (!out)
        return;
    buffer += end_text(last_pass, how, winner, note);
    write_out(false);
    if (std::fclose(out) != 0 && failure_.empty())
        failure_ = kit::error_text(errno);
    out = nullptr;
    if (active == this)
        active = nullptr;
}

void Recorder::write_out(bool with_mark)
{
    if (with_mark && flipped >= 0)
        buffer += mark_line(flipped);
    if (failure_.empty()) {
        errno = 0;
        size_t put = std::fwrite(buffer.data(), 1, buffer.size(), out);
        if (put != buffer.size() || std::fflush(out) != 0)
            failure_ = kit::error_text(errno ? errno : EIO);
        else
            wrote_ += static_cast<long long>(put);
    }
    buffer.clear();
    written = std::chrono::steady_clock::now();
}

}
