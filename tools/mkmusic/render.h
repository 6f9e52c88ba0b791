// A score made into sound: played by FluidSynth through a General MIDI
// sound font, cut into a loop that has no seam, brought to its loudness,
// and encoded as Ogg Vorbis. The same score, font and libraries give the
// same bytes: nothing in it reads a clock or draws a random number.
#pragma once

#include "tools/mkmusic/score.h"

#include <string>
#include <vector>

namespace music {

constexpr int RATE = 44100;

struct sound {
    std::vector<float> stereo;   // left, right, ...; +-1.0 at full scale
    double loudness = 0, peak = 0;
};

// The score's MIDI file played through the sound font in `font`: for a
// piece that loops, the loop itself, as heard once it has gone round.
bool render(const score &s, const std::string &font, sound &out, std::string &problem);

// Ogg Vorbis at a quality from 0 to 1, in a stream of the given serial.
std::vector<unsigned char> ogg_vorbis(const sound &in, float quality, int serial, const std::string &title);

}
