/*
 * Turns the score into a MIDI file in memory, has FluidSynth play it faster than real time into
 * two float buffers, and keeps either the whole piece with its tail or, for a loop, the second
 * round alone. The kept samples are scaled towards the score's loudness without passing the peak
 * limit. The encoder then takes that sound through libvorbis block by block and collects the Ogg
 * pages in memory.
 */
#include "tools/mkmusic/render.h"

#include "tools/mkmusic/loudness.h"
#include "tools/mkmusic/midi.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace music {

namespace {

// The synthesizer renders in blocks of 64 frames and its MIDI player
// counts whole milliseconds, so a loop that lasts a whole number of both
// plays its second time round exactly as its first: 0.64 s.
constexpr long LOOP_GRAIN = 28224;
constexpr double PEAK = 0.89;   // 1 dB under full scale

// Owns the three FluidSynth objects and frees them in reverse order of making, since the player
// uses the synthesizer and the synthesizer the settings. The null tests let render() return early
// at any stage.
struct synth_parts {
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    ~synth_parts()
    {
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

// FluidSynth's messages, but for its errors, go nowhere.
void quiet(int, const char *, void *) {}

// Gives the nearest frame count in any case and returns whether the time was whole to begin with;
// the small tolerance absorbs floating-point error.
bool frames_of(const score &s, long ticks, long &frames)
{
    double exact = seconds_at(s, ticks) * RATE;
    frames = std::lround(exact);
    return std::fabs(exact - static_cast<double>(frames)) < 1e-6;
}

}

bool render(const score &s, const std::string &font, sound &out, std::string &problem)
{
    long length = 0;
    bool whole = frames_of(s, s.length, length);
    // Only a loop is held to the grain; other pieces go on with the rounded length.
    if (s.loop && (!whole || length % LOOP_GRAIN != 0)) {
        problem = "a piece that loops lasts a whole number of 0.64 s, to go round without a seam";
        return false;
    }
    const long tail = std::lround(s.tail * RATE);
    const int times = s.loop ? 2 : 1;
    std::vector<unsigned char> midi = midi_file(s, times);

    fluid_set_log_function(FLUID_WARN, quiet, nullptr);
    fluid_set_log_function(FLUID_INFO, quiet, nullptr);
    fluid_set_log_function(FLUID_DBG, quiet, nullptr);
    synth_parts f;
    f.settings = new_fluid_settings();
    fluid_settings_setnum(f.settings, "synth.sample-rate", RATE);
    fluid_settings_setnum(f.settings, "synth.gain", 0.5);
    fluid_settings_setint(f.settings, "synth.polyphony", 256);
    fluid_settings_setint(f.settings, "synth.cpu-cores", 1);
    // The chorus sways on a clock of its own, which would make the second
    // time round differ from the first; the reverb does not.
    fluid_settings_setint(f.settings, "synth.chorus.active", 0);
    fluid_settings_setint(f.settings, "synth.reverb.active", 1);
    // The player's clock follows the samples rendered, not the system's time, so notes fall in
    // place however fast the rendering runs.
    fluid_settings_setstr(f.settings, "player.timing-source", "sample");
    fluid_settings_setint(f.settings, "synth.lock-memory", 0);
    f.synth = new_fluid_synth(f.settings);
    if (!f.synth || fluid_synth_sfload(f.synth, font.c_str(), 1) == FLUID_FAILED) {
        problem = font + ": not a sound font the synthesizer can read";
        return false;
    }
    f.player = new_fluid_player(f.synth);
    if (!f.player || fluid_player_add_mem(f.player, midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(f.player) != FLUID_OK) {
        problem = "the synthesizer does not take the score's MIDI file";
        return false;
    }
    // For a loop the tail is rendered too but not kept: only frames from length up to 2 * length
    // are.
    const long frames = length * times + tail;
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (long at = 0; at < frames;) {
        int n = static_cast<int>(std::min(frames - at, 4096L));
        // The pointers already stand at the current frame, hence offset 0; step 1 fills each
        // channel's own buffer without gaps.
        fluid_synth_write_float(f.synth, n, left.data() + at, 0, 1, right.data() + at, 0, 1);
        at += n;
    }
    // The loop is the second time round, which hears the end of the first
    // as the piece heard again hears the end of the one before.
    const long from = s.loop ? length : 0, count = s.loop ? length : frames;
    out.stereo.assign(static_cast<size_t>(2 * count), 0.0f);
    for (long i = 0; i < count; i++) {
        out.stereo[2 * i] = left[from + i];
        out.stereo[2 * i + 1] = right[from + i];
    }
    if (!s.loop) {
        // The tail's second half fades away.
        const long fade = std::max(1L, tail / 2);
        // The factor falls from 1 to 1 / fade: a tail of 1000 frames fades over its last 500,
        // ending at 0.002. A fade of at least one frame keeps the division valid.
        for (long i = count - fade; i < count; i++)
            for (int c = 0; c < 2; c++)
                out.stereo[2 * i + c] *= static_cast<float>(count - i) / fade;
    }
    double peak = 0;
    for (float v : out.stereo)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    // Silence has to stop here, as the peak is a divisor below.
    if (peak <= 0) {
        problem = "the score makes no sound";
        return false;
    }
    // The difference in dB becomes a factor: a piece at -20 meant to be at -14 is multiplied by
    // about 2.
    double gain = std::pow(10.0, (s.loudness - integrated_loudness(out.stereo, RATE)) / 20);
    // The peak limit wins: with a peak of 0.5 the factor is at most 1.78, and the piece stays
    // quieter than the score asks.
    gain = std::min(gain, PEAK / peak);
    for (float &v : out.stereo)
        v = static_cast<float>(v * gain);
    out.peak = peak * gain;
    // Measured afresh, because the peak limit may have kept the piece from its target.
    out.loudness = integrated_loudness(out.stereo, RATE);
    return true;
}

std::vector<unsigned char> ogg_vorbis(const sound &in, float quality, int serial, const std::string &title)
{
    std::vector<unsigned char> file;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, RATE, quality);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    // Vorbis wants its three header packets first and in this order.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    // The page's memory belongs to the stream and is reused, so its bytes are copied at once.
    auto keep = [&](const ogg_page &p) {
        file.insert(file.end(), p.header, p.header + p.header_len);
        file.insert(file.end(), p.body, p.body + p.body_len);
    };
    // Flushing closes the header pages, so that the sound begins on a page of its own.
    while (ogg_stream_flush(&os, &page))
        keep(page);
    const long frames = static_cast<long>(in.stereo.size() / 2);
    bool end = false;
    // Each pass hands over up to 1024 frames and drains what the encoder has ready. The pass that
    // finds no frames left, the first one for an empty sound, announces the end instead.
    for (long at = 0; !end;) {
        long n = std::min(frames - at, 1024L);
        if (n > 0) {
            float **buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; i++) {
                buffer[0][i] = in.stereo[2 * (at + i)];
                buffer[1][i] = in.stereo[2 * (at + i) + 1];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        } else {
            // A count of 0 tells the encoder that the input is over, so that it marks its last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Gives out a page only once enough has gathered, so packets may stay behind in
                // the stream.
                while (!end && ogg_stream_pageout(&os, &page)) {
                    keep(page);
                    end = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n <= 0 && !end) {
            // Everything is in; what is left of the stream goes out.
            while (ogg_stream_flush(&os, &page)) {
                keep(page);
                end = end || ogg_page_eos(&page);
            }
            // Ends the loop even if no page carried the end mark.
            end = true;
        }
    }
    // The info goes last, as the encoder's state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return file;
}

}
