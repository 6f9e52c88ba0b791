/*
 * Writes the file header, a first track with tempo and metre, then a track for each part. Events
 * are gathered with absolute ticks in whatever order is handy; track() sorts them, turns the ticks
 * into the gaps the format wants and puts the length in front.
 */
#include "tools/mkmusic/midi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace music {

namespace {

using bytes = std::vector<unsigned char>;

struct event {
    long at;
    int order;   // at one tick: notes end before others begin
    bytes data;
};

// Highest byte first, as MIDI files store numbers.
void number(bytes &b, unsigned long v, int size)
{
    for (int i = size - 1; i >= 0; i--)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Seven bits a byte, highest group first, with the top bit set on all but the last byte: 200
// becomes 0x81 0x48, and 0 is a single zero byte.
void variable(bytes &b, unsigned long v)
{
    unsigned char parts[5];
    int n = 0;
    do {
        parts[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n--)
        b.push_back(static_cast<unsigned char>(parts[n] | (n ? 0x80 : 0)));
}

bytes track(std::vector<event> events)
{
    // The sort is stable, so events equal in tick and order stay as they were pushed.
    std::stable_sort(events.begin(), events.end(),
                     [](const event &a, const event &b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    bytes body;
    long now = 0;
    for (const event &e : events) {
        variable(body, static_cast<unsigned long>(e.at - now));
        now = e.at;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    variable(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    bytes t = {'M', 'T', 'r', 'k'};
    // The chunk's length stands before its body, so the body is built first.
    number(t, body.size(), 4);
    t.insert(t.end(), body.begin(), body.end());
    return t;
}

unsigned char u7(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 127)); }

}

bytes midi_file(const score &s, int times)
{
    bytes f = {'M', 'T', 'h', 'd'};
    number(f, 6, 4);
    number(f, 1, 2);
    number(f, s.parts.size() + 1, 2);
    number(f, TICKS, 2);
    // The tempo and the metre.
    auto tempo = static_cast<unsigned long>(std::lround(60e6 / s.tempo));
    // Tempo is stored as microseconds a quarter note: 120 gives 500000, the bytes 07 A1 20.
    bytes head = {0xFF, 0x51, 0x03};
    number(head, tempo, 3);
    bytes metre = {0xFF, 0x58, 0x04, static_cast<unsigned char>(s.beats), 2, 24, 8};
    bytes first = track({{0, 0, head}, {0, 0, metre}});
    f.insert(f.end(), first.begin(), first.end());
    for (const part &p : s.parts) {
        std::vector<event> e;
        auto c = static_cast<unsigned char>(p.channel);
        // The channel is or-ed into the low four bits of the status byte, so it must be 0 to 15.
        e.push_back({0, 0, {static_cast<unsigned char>(0xC0 | c), u7(p.program)}});
        e.push_back({0, 0, {static_cast<unsigned char>(0xB0 | c), 7, u7(p.volume)}});
        e.push_back({0, 0, {static_cast<unsigned char>(0xB0 | c), 10, u7(p.pan)}});
        e.push_back({0, 0, {static_cast<unsigned char>(0xB0 | c), 91, u7(p.reverb)}});
        e.push_back({0, 0, {static_cast<unsigned char>(0xB0 | c), 93, 0}});
        for (int time = 0; time < times; time++)
            for (const note &n : p.notes) {
                long at = n.at + time * s.length;
                // Order 2 against 1 for the note's end: a key struck again at the tick where it
                // ends is released first and then sounds anew.
                e.push_back({at, 2, {static_cast<unsigned char>(0x90 | c), u7(n.key), u7(n.velocity)}});
                e.push_back({at + n.length, 1, {static_cast<unsigned char>(0x80 | c), u7(n.key), 0}});
            }
        bytes t = track(e);
        f.insert(f.end(), t.begin(), t.end());
    }
    return f;
}

}
