/*
 * Filters each channel through the shelf and then the high pass, adds the squares of both channels
 * frame by frame, and averages that power over overlapping blocks. A running sum gives each
 * block's mean from two lookups. The blocks are then averaged twice: the first average sets the
 * floor that a block must pass to count in the second.
 */
#include "tools/mkmusic/loudness.h"

#include <algorithm>
#include <cmath>

namespace music {

namespace {

struct biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: the older sample takes over the newer one before that is overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The ear's weighting: a shelf that lifts the highs by 4 dB, and a high
// pass under 38 Hz.
biquad shelf(int rate)
{
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

biquad high_pass(int rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(M_PI * f0 / rate), a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// The lower limit keeps the logarithm finite: a mean square of 0 gives about -120.7, under both
// floors.
double lufs(double mean_square) { return -0.691 + 10 * std::log10(std::max(mean_square, 1e-12)); }

}

double integrated_loudness(const std::vector<float> &stereo, int rate)
{
    size_t frames = stereo.size() / 2;
    std::vector<double> power(frames);
    // Each channel has its own pair of filters, since a filter remembers its last two inputs and
    // outputs.
    biquad s[2] = {shelf(rate), shelf(rate)}, h[2] = {high_pass(rate), high_pass(rate)};
    for (size_t i = 0; i < frames; i++) {
        double sum = 0;
        for (int c = 0; c < 2; c++) {
            double y = h[c].run(s[c].run(stereo[2 * i + c]));
            sum += y * y;
        }
        power[i] = sum;
    }
    // Blocks of 400 ms, a new one every 100 ms.
    const size_t block = static_cast<size_t>(rate) * 4 / 10, step = block / 4;
    std::vector<double> blocks;
    std::vector<double> prefix(frames + 1, 0);
    for (size_t i = 0; i < frames; i++)
        prefix[i + 1] = prefix[i] + power[i];
    // A last stretch shorter than a block is left out; a sound under 400 ms has no blocks and gets
    // -70.
    for (size_t at = 0; at + block <= frames; at += step)
        blocks.push_back((prefix[at + block] - prefix[at]) / block);
    auto gated_mean = [&](double floor) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (lufs(b) > floor)
                sum += b, n++;
        return n ? sum / n : 0.0;
    };
    double absolute = gated_mean(-70);
    if (absolute <= 0)
        return -70;
    // The second floor lies 10 below the first average: blocks averaging 0.01 measure -20.7, so
    // those at -30.7 or less drop out.
    return lufs(gated_mean(lufs(absolute) - 10));
}

}
