// vorn-mkmusic: makes a piece of the game's music from its score.
//
//   vorn-mkmusic --font FILE.sf2 [--midi OUT.mid] SCORE OUT.ogg
//
// reads the score (tools/mkmusic/score.h), plays it through the General
// MIDI sound font and writes it as Ogg Vorbis, whole or not at all; with
// --midi, also the MIDI file it played (a looping piece twice over). One
// line on stdout tells its length, loudness and peak.
#include "tools/datafiles/datafiles.h"
#include "tools/datafiles/safe_files.h"
#include "tools/mkmusic/midi.h"
#include "tools/mkmusic/render.h"

#include "session/base/say.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char *USAGE = "usage: vorn-mkmusic --font FILE.sf2 [--midi OUT.mid] SCORE OUT.ogg\n";
// Vorbis at this quality keeps the orchestra's highs at about 96 kbit/s.
constexpr float QUALITY = 0.2f;

int fail(const std::string &what)
{
    session::say("vorn-mkmusic: %s\n", what.c_str());
    return 1;
}

// The stream's serial, fixed by the piece's name, so that the bytes repeat.
int serial_of(const std::string &name)
{
    unsigned int h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return static_cast<int>(h & 0x7FFFFFFF);
}

}

int main(int argc, char **argv)
{
    std::string font, midi_out, score_file, out;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if ((a == "--font" || a == "--midi") && i + 1 < argc)
            (a == "--font" ? font : midi_out) = argv[++i];
        else if (a == "-h" || a == "--help")
            return session::write_out("vorn-mkmusic", USAGE);
        else if (!a.empty() && a[0] != '-' && score_file.empty())
            score_file = a;
        else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else {
            session::say("%s", USAGE);
            return 2;
        }
    }
    if (font.empty() || out.empty()) {
        session::say("%s", USAGE);
        return 2;
    }
    datafiles::bytes text;
    if (!datafiles::read_file(score_file, text))
        return fail(score_file + ": cannot be read");
    music::score s;
    std::string problem;
    if (!music::read_score(std::string(text.begin(), text.end()), s, problem))
        return fail(score_file + ": " + problem);
    if (!midi_out.empty() && !datafiles::write_file_safely(midi_out, music::midi_file(s, s.loop ? 2 : 1), problem))
        return fail(midi_out + ": " + problem);
    music::sound sound;
    if (!music::render(s, font, sound, problem))
        return fail(score_file + ": " + problem);
    std::string name = std::filesystem::path(out).stem().string();
    if (!datafiles::write_file_safely(out, music::ogg_vorbis(sound, QUALITY, serial_of(name), name), problem))
        return fail(out + ": " + problem);
    std::printf("%s: %.1f s%s, %.1f LUFS, peak %.1f dBFS\n", name.c_str(),
                static_cast<double>(sound.stereo.size()) / 2 / music::RATE, s.loop ? " looped" : "", sound.loudness,
                20 * std::log10(sound.peak));
    return 0;
}
