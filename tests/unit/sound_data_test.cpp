// The generator's sounds: one for every sound the game plays, each 16-bit
// mono at 22 050 Hz, of its length, loud enough and never clipped, unlike
// every other, and the same bytes every time they are drawn.
#include "session/figures/sound_files.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using session::sound_id;

std::string path_of(sound_id s) { return fixture::build_data_dir() + "/" + session::sound_file(s); }

// The wind holds no highs and is kept at half the others' rate.
int rate_of(sound_id s) { return s == sound_id::ambient ? 11025 : 22050; }

std::vector<int16_t> samples_of(sound_id s)
{
    session::wav_info info;
    std::string problem;
    std::vector<int16_t> samples;
    EXPECT_TRUE(session::read_wav(path_of(s), info, problem, &samples)) << problem;
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.rate, rate_of(s));
    EXPECT_EQ(info.bits, 16);
    return samples;
}

TEST(DefaultSounds, EachHasItsLengthAndLevel)
{
    struct {
        sound_id sound;
        double shortest, longest;   // seconds
    } cases[] = {
        {sound_id::sword_player, 0.2, 0.6}, {sound_id::sword_computer, 0.2, 0.6}, {sound_id::bow, 0.2, 0.6},
        {sound_id::bolt, 0.2, 0.6},         {sound_id::fireball, 0.3, 1.0},       {sound_id::burst, 0.3, 1.0},
        {sound_id::hit, 0.08, 0.4},         {sound_id::cry_player, 0.4, 1.0},     {sound_id::cry_computer, 0.4, 1.0},
        {sound_id::move, 0.15, 0.5},        {sound_id::attack, 0.15, 0.6},        {sound_id::select, 0.02, 0.15},
        {sound_id::victory, 1.5, 4.0},      {sound_id::defeat, 1.5, 4.0},         {sound_id::ambient, 30.0, 60.0},
        {sound_id::menu_move, 0.02, 0.15},  {sound_id::menu_choose, 0.1, 0.4},    {sound_id::menu_back, 0.1, 0.4},
        {sound_id::alert, 0.2, 0.8},
    };
    ASSERT_EQ(std::size(cases), static_cast<size_t>(session::SOUND_COUNT));
    for (const auto &c : cases) {
        SCOPED_TRACE(session::sound_name(c.sound));
        std::vector<int16_t> s = samples_of(c.sound);
        ASSERT_FALSE(s.empty());
        double seconds = static_cast<double>(s.size()) / rate_of(c.sound);
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        int peak = 0, step = 0;
        for (size_t i = 0; i < s.size(); i++) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i)
                step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        // Never at full scale; the battle's sounds near it, the wind quiet.
        EXPECT_LT(peak, 32000);
        if (c.sound == sound_id::ambient) {
            EXPECT_GE(peak, 3000);
            EXPECT_LE(peak, 12000);
            // Looped, its end runs into its start as smoothly as anywhere.
            EXPECT_LE(std::abs(s.back() - s.front()), step);
        } else {
            EXPECT_GE(peak, 26000);
            // It starts and ends in silence, without a click.
            EXPECT_LT(std::abs(s.front()), 300);
            EXPECT_LT(std::abs(s.back()), 300);
        }
    }
}

// How a sound's energy spreads over fourteen bands, from 100 Hz to 9 kHz
// half an octave apart, as fractions of the whole; and how it spreads over
// its length, in tenths.
struct print {
    std::vector<double> bands, time;
};

print print_of(const std::vector<int16_t> &s)
{
    print p;
    const double rate = 22050, pi = std::acos(-1.0);
    for (int k = 0; k < 14; k++) {
        // A band-pass filter of the band (a biquad, Q 2).
        double w = 2 * pi * 100 * std::pow(2.0, k / 2.0) / rate, alpha = std::sin(w) / 4;
        double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, energy = 0;
        for (int16_t v : s) {
            double x = v, y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            energy += y * y;
        }
        p.bands.push_back(energy);
    }
    p.time.assign(10, 0);
    for (size_t i = 0; i < s.size(); i++)
        p.time[i * 10 / s.size()] += static_cast<double>(s[i]) * s[i];
    for (std::vector<double> *v : {&p.bands, &p.time}) {
        double sum = 0;
        for (double e : *v)
            sum += e;
        for (double &e : *v)
            e /= sum > 0 ? sum : 1;
    }
    return p;
}

double apart(const std::vector<double> &a, const std::vector<double> &b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); i++)
        d += std::abs(a[i] - b[i]);
    return d;
}

TEST(DefaultSounds, EachSoundsUnlikeTheOthers)
{
    std::vector<print> prints;
    std::vector<double> lengths;
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        std::vector<int16_t> s = samples_of(static_cast<sound_id>(k));
        prints.push_back(print_of(s));
        lengths.push_back(static_cast<double>(s.size()));
    }
    // Apart in their pitch and colour, in how they rise and fall, or in
    // their length.
    for (int a = 0; a < session::SOUND_COUNT; a++)
        for (int b = a + 1; b < session::SOUND_COUNT; b++) {
            double colour = apart(prints[a].bands, prints[b].bands), shape = apart(prints[a].time, prints[b].time);
            double length = std::abs(lengths[a] - lengths[b]) / std::max(lengths[a], lengths[b]);
            EXPECT_GT(colour + shape + length, 0.5)
                << session::SOUND_NAMES[a] << " and " << session::SOUND_NAMES[b] << ": colour " << colour << ", shape "
                << shape << ", length " << length;
        }
}

TEST(DefaultSounds, TheGeneratorDrawsTheSameBytesEveryTime)
{
    std::string dir = fixture::temp_dir();
    auto r = fixture::run(std::string(VORN_MKDATA_PATH) + " " + dir);
    ASSERT_EQ(r.status, 0) << r.out;
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        std::string name = session::sound_file(static_cast<sound_id>(k));
        EXPECT_EQ(fixture::read_file(dir + "/" + name), fixture::read_file(fixture::build_data_dir() + "/" + name))
            << name;
    }
}

}
