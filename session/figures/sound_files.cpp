/*
 * Finds a sound's file, checks that it is a WAV the hosts can play, and works out how many passes
 * it lasts. Loading the bank puts each sound through the WAV check, which first takes the whole
 * file into memory and then walks its chunks there. A step that fails returns false with a short
 * phrase in `problem`, and the bank joins that phrase to the path for its warning line. Only the
 * length stays in the bank, not the samples.
 */
#include "session/figures/sound_files.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace session {

std::string sound_file(sound_id s) { return std::string("sounds/") + sound_name(s) + ".wav"; }

bool is_file(const std::string &path, std::string &problem)
{
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        problem = "missing";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a file";
        return false;
    }
    return true;
}

namespace {

unsigned u16(const unsigned char *p) { return p[0] | p[1] << 8; }
// The top byte is widened before its shift: as an int, a byte of 128 or more moved up by 24 bits
// would not fit.
unsigned long u32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned long>(p[3]) << 24;
}

bool read_all(const std::string &path, std::vector<unsigned char> &bytes, std::string &problem)
{
    if (!is_file(path, problem))
        return false;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = std::string("cannot be read: ") + kit::error_text(errno);
        return false;
    }
    unsigned char buffer[65536];
    size_t got;
    bool too_big = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Checked before the bytes are added, so the vector never grows past the limit; a file of
        // exactly the limit is taken.
        if (bytes.size() + got > static_cast<size_t>(MAX_SOUND_FILE_BYTES)) {
            too_big = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart, and must be asked
    // before the file is closed.
    bool failed = std::ferror(f);
    (void)std::fclose(f);   // only read: closing it loses nothing
    if (too_big) {
        problem = "larger than " + std::to_string(MAX_SOUND_FILE_BYTES / (1024 * 1024)) + " MB";
        return false;
    }
    if (failed) {
        problem = "cannot be read";
        return false;
    }
    return true;
}

}

bool read_wav(const std::string &path, wav_info &info, std::string &problem, std::vector<int16_t> *samples)
{
    info = wav_info{};
    std::vector<unsigned char> b;
    if (!read_all(path, b, problem))
        return false;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        problem = "not a WAV file";
        return false;
    }
    const unsigned char *fmt = nullptr, *data = nullptr;
    unsigned long fmt_size = 0, data_size = 0;
    // The chunks, each padded to an even length; a chunk that claims more
    // than the file holds ends the file there.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        unsigned long size = u32(&b[at + 4]);
        const unsigned char *body = &b[at + 8];
        // The loop's condition keeps this subtraction from going below zero, and comparing this
        // way round leaves no sum that a huge claimed size could overflow.
        bool whole = size <= b.size() - at - 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && !fmt) {
            if (!whole)
                break;
            fmt = body, fmt_size = size;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && !data) {
            if (!whole) {
                problem = "cut off: its sound runs past the end of the file";
                return false;
            }
            data = body, data_size = size;
        }
        if (!whole)
            break;
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. Where a last odd chunk lacks its padding,
        // `at` lands one past the end and the loop stops.
        at += 8 + size + (size & 1);
    }
    if (!fmt || fmt_size < 16) {
        problem = "not a WAV file: it has no format chunk";
        return false;
    }
    info.format = static_cast<int>(u16(fmt));
    info.channels = static_cast<int>(u16(fmt + 2));
    unsigned long rate = u32(fmt + 4);
    unsigned block = u16(fmt + 12);
    info.bits = static_cast<int>(u16(fmt + 14));
    // The extensible form names its plain format in its sub-format.
    if (info.format == 0xFFFE && fmt_size >= 40 && u16(fmt + 16) >= 22)
        info.format = static_cast<int>(u16(fmt + 24));
    if (info.format != 1 && info.format != 3) {
        problem = "not plain samples (WAV format " + std::to_string(info.format) + ")";
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        problem = std::to_string(info.channels) + " channels; a sound has 1 or 2";
        return false;
    }
    if (rate < 8000 || rate > 96000) {
        problem = std::to_string(rate) + " samples a second; a sound has 8000 to 96000";
        return false;
    }
    info.rate = static_cast<int>(rate);
    bool bits_ok =
        info.format == 1 ? (info.bits == 8 || info.bits == 16 || info.bits == 24 || info.bits == 32) : info.bits == 32;
    // 16-bit stereo must come in blocks of 2 * 16 / 8 = 4 bytes. Passing this also means that
    // `block` is not 0, which the division below needs.
    if (!bits_ok || block != static_cast<unsigned>(info.channels * info.bits / 8)) {
        problem = std::to_string(info.bits) + "-bit " + (info.format == 3 ? "floats" : "samples") + " in blocks of " +
                  std::to_string(block) + " bytes, which no player reads";
        return false;
    }
    if (!data || data_size < block) {
        problem = "no sound in it";
        return false;
    }
    info.frames = static_cast<long>(data_size / block);
    if (info.frames > static_cast<long>(MAX_SOUND_SECONDS) * info.rate) {
        problem = "longer than " + std::to_string(MAX_SOUND_SECONDS) + " seconds";
        return false;
    }
    // Samples in a form other than 16-bit integers still give true, with `samples` left empty, so
    // a caller must look at its size or at `info`.
    if (samples) {
        samples->clear();
        if (info.format == 1 && info.bits == 16)
            for (long i = 0; i < info.frames; i++) {
                const unsigned char *p = data + i * block;
                samples->push_back(static_cast<int16_t>(u16(p)));
            }
    }
    return true;
}

void SoundBank::load(const std::function<void(const std::string &)> &warn)
{
    for (long &p : passes_)
        p = 0;
    std::error_code ec;
    if (!std::filesystem::is_directory("sounds", ec))
        return;
    for (int k = 0; k < SOUND_COUNT; k++) {
        std::string path = sound_file(static_cast<sound_id>(k)), problem;
        wav_info info;
        // Adding rate - 1 rounds up: at 22050 Hz, 11025 frames are 30 passes and 11026 are 31. An
        // accepted file has at least one frame, so its length is never 0, the mark of a silent
        // sound.
        if (read_wav(path, info, problem))
            passes_[k] = (info.frames * 60 + info.rate - 1) / info.rate;
        else if (warn)
            warn(path + ": " + problem + "; that sound stays silent");
    }
}

}
