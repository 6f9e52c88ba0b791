// The window tests' ear: which piece of the music a recording of the game's
// sound plays over a stretch of it, from when, and how loud.
//
//   vorn-heard RECORDING MUSIC_DIR FROM TO
//
// RECORDING is what SDL's disk audio driver wrote (16-bit stereo at 44.1
// kHz); MUSIC_DIR holds the game's pieces (NAME.ogg). Prints one line for
// the stretch from second FROM to second TO of the recording:
//
//   NAME BEGAN GAIN   the piece NAME, which began (or last went round) at
//                     second BEGAN of the recording, at GAIN times its
//                     file's own level
//   silence           nothing but zeros
//   unknown ...       sound, but none of the pieces (with the nearest)
//
// A piece is known by the shape of its loudness, 20 ms at a time, which
// the stretch must follow closely; how loud it is played does not change
// the shape. Exit 0, or 2 on a bad call.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int FRAME = 880;      // about 20 ms, in STEPS even steps
constexpr int STEPS = 4;        // a piece is searched 5 ms at a time
constexpr double KNOWN = 0.9;   // the least correlation of a piece known

// Both channels' samples, interleaved, as floats in -1..1.
using samples = std::vector<float>;

bool read_recording(const std::string &path, samples &out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); i++) {
        auto lo = static_cast<unsigned char>(bytes[2 * i]), hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[i] = static_cast<float>(static_cast<std::int16_t>(lo | hi << 8)) / 32768.0f;
    }
    return true;
}

bool read_piece(const std::string &path, samples &out)
{
    OggVorbis_File f;
    if (ov_fopen(path.c_str(), &f) != 0)
        return false;
    vorbis_info *vi = ov_info(&f, -1);
    bool ok = vi && vi->channels == 2 && vi->rate == RATE;
    float **pcm;
    int section;
    long got = -1;
    while (ok && (got = ov_read_float(&f, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < got; i++) {
            out.push_back(pcm[0][i]);
            out.push_back(pcm[1][i]);
        }
    ov_clear(&f);
    return ok && got == 0;
}

// The energy of 20 ms, every `hop` frames, and its root (the shape).
struct envelope {
    std::vector<double> energy, shape;
};

envelope envelope_of(const samples &s, size_t from, size_t to, size_t hop = FRAME)
{
    envelope e;
    for (size_t at = from; at + 2 * FRAME <= to; at += 2 * hop) {
        double sum = 0;
        for (size_t i = at; i < at + 2 * FRAME; i++)
            sum += static_cast<double>(s[i]) * s[i];
        e.energy.push_back(sum);
        e.shape.push_back(std::sqrt(sum));
    }
    return e;
}

// How closely `a` follows `b` from `at` on, taking every STEPS-th of b.
double correlation(const std::vector<double> &a, const std::vector<double> &b, size_t at)
{
    size_t n = a.size();
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; i++) {
        ma += a[i];
        mb += b[at + STEPS * i];
    }
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; i++) {
        double x = a[i] - ma, y = b[at + STEPS * i] - mb;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

struct match {
    std::string name;
    double corr = -1;
    size_t step = 0;   // where in the piece the stretch begins, in 5 ms
    double gain = 0;
};

}

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: vorn-heard RECORDING MUSIC_DIR FROM TO\n";
        return 2;
    }
    samples rec;
    if (!read_recording(argv[1], rec)) {
        std::cerr << "vorn-heard: cannot read " << argv[1] << "\n";
        return 2;
    }
    size_t from = static_cast<size_t>(std::stod(argv[3]) * RATE) * 2;
    size_t to = std::min(rec.size(), static_cast<size_t>(std::stod(argv[4]) * RATE) * 2);
    if (from + 50 * 2 * FRAME > to) {
        std::cerr << "vorn-heard: the recording is " << rec.size() / 2 / RATE << " s long; a stretch is 1 s or more\n";
        return 2;
    }
    if (std::all_of(rec.begin() + static_cast<std::ptrdiff_t>(from), rec.begin() + static_cast<std::ptrdiff_t>(to),
                    [](float v) { return v == 0; })) {
        std::cout << "silence\n";
        return 0;
    }
    envelope heard = envelope_of(rec, from, to);
    match best;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argv[2]))
        if (entry.path().extension() == ".ogg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto &path : files) {
        samples piece;
        if (!read_piece(path.string(), piece)) {
            std::cerr << "vorn-heard: cannot decode " << path << "\n";
            return 2;
        }
        // Twice over, for a piece that went round during the stretch.
        size_t once = piece.size();
        piece.insert(piece.end(), piece.begin(), piece.end());
        envelope e = envelope_of(piece, 0, piece.size(), FRAME / STEPS);
        size_t steps_once = once / (2 * FRAME / STEPS);
        for (size_t at = 0; at < steps_once && at + STEPS * heard.shape.size() <= e.shape.size(); at++) {
            double c = correlation(heard.shape, e.shape, at);
            if (c <= best.corr)
                continue;
            double h = 0, p = 0;
            for (size_t i = 0; i < heard.energy.size(); i++) {
                h += heard.energy[i];
                p += e.energy[at + STEPS * i];
            }
            best = {path.stem().string(), c, at, p > 0 ? std::sqrt(h / p) : 0};
        }
    }
    if (best.corr < KNOWN) {
        std::printf("unknown (nearest %s, %.2f alike)\n", best.name.c_str(), best.corr);
        return 0;
    }
    double began = static_cast<double>(from) / 2 / RATE - static_cast<double>(best.step) * FRAME / STEPS / RATE;
    std::printf("%s %.2f %.3f\n", best.name.c_str(), began, best.gain);
    return 0;
}
