// How loud a stereo sound is heard: its integrated loudness in LUFS, K-
// weighted and gated over blocks of 400 ms as broadcasters measure it.
#pragma once

#include <vector>

namespace music {

// Interleaved left and right samples at `rate`, of +-1.0 at full scale;
// -70 for silence.
double integrated_loudness(const std::vector<float> &stereo, int rate);

}
