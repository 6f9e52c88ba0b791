// The game's music as it is written: a small text score of our own, read
// into notes on a grid of ticks.
//
// A score is lines of words; a word beginning with `#` begins a comment. The heading says how
// the piece goes:
//
//   tempo 100        beats a minute
//   beats 4          beats a bar: every `|` is checked to fall on one
//   loop             the piece plays again and again: every part fills it
//   tail 3           seconds heard after the last note (reverb, a fading
//                    chord) before a piece that does not loop ends
//   loudness -20     its integrated loudness, in LUFS, as it is made
//
// Then its parts, each beginning with
//
//   part NAME program P [channel C] [volume V] [pan N] [reverb R]
//
// (P the General MIDI instrument, 1..128; C 1..16, 10 for the drums; V,
// R and N 0..127, N 64 the middle), followed by its notes, a word each:
//
//   c4 f#3 bb2 n36   a pitch (c4 the middle C; nNN a MIDI key, for drums)
//   e4+g4+c5         a chord
//   :2 :1/2 :3/2     after a pitch, a chord or `r` (a rest): how many
//                    beats it lasts; without, as long as the last one
//   pp p mp mf f ff  how hard the next notes are played
//   L80              how much of its length a note is held, in percent
//   { ... }3         what lies between is played three times
//   |                a bar line
#pragma once

#include <string>
#include <vector>

namespace music {

constexpr int TICKS = 480;   // a beat

struct note {
    long at, length;   // ticks
    int key, velocity;
};

struct part {
    std::string name;
    int program = 0;   // 0..127
    int channel = 0;   // 0..15
    int volume = 100, pan = 64, reverb = 40;
    std::vector<note> notes;
    long length = 0;   // ticks, rests included
};

struct score {
    double tempo = 120;
    int beats = 4;
    bool loop = false;
    double tail = 3;
    double loudness = -20;
    std::vector<part> parts;
    long length = 0;   // ticks: the longest part
};

// Reads a score; false with what is wrong, and where, in `problem`.
bool read_score(const std::string &text, score &s, std::string &problem);

// Seconds from the start to tick `t`.
double seconds_at(const score &s, long t);

}
