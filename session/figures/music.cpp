/*
 * Names the music files, checks that each can be tried, and remembers which pieces are there. A
 * check looks at the size and the first bytes and decodes nothing. load_banks fills both banks,
 * and a missing folder or file costs a warning, not the run.
 */
#include "session/figures/music.h"

#include "session/figures/sound_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace session {

std::string music_file(music_id m) { return std::string("music/") + music_name(m) + ".ogg"; }

bool check_music_file(const std::string &path, std::string &problem)
{
    if (!is_file(path, problem))
        return false;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<std::uintmax_t>(MAX_MUSIC_FILE_BYTES)) {
        problem = ec ? "cannot be read" : "larger than " + std::to_string(MAX_MUSIC_FILE_BYTES / (1024 * 1024)) + " MB";
        return false;
    }
    // A file shorter than four bytes fails the read and is refused like one that cannot be opened,
    // but as not an Ogg file.
    char head[4] = {};
    std::FILE *f = std::fopen(path.c_str(), "rb");
    bool read = f && std::fread(head, 1, 4, f) == 4;
    if (f)
        (void)std::fclose(f);   // only read: closing it loses nothing
    if (!read || std::memcmp(head, "OggS", 4) != 0) {
        problem = f ? "not an Ogg file" : "cannot be read";
        return false;
    }
    return true;
}

void MusicBank::load(const std::function<void(const std::string &)> &warn)
{
    for (bool &p : present)
        p = false;
    // With an error_code a missing folder is an answer, not an exception. Every piece is already
    // marked absent, so returning here leaves the music silent.
    std::error_code ec;
    if (!std::filesystem::is_directory("music", ec))
        return;
    for (int k = 0; k < MUSIC_COUNT; k++) {
        std::string path = music_file(static_cast<music_id>(k)), problem;
        present[k] = check_music_file(path, problem);
        if (!present[k] && warn)
            warn(path + ": " + problem + "; that music stays silent");
    }
}

}

namespace session {

void load_banks(SoundBank &sounds, MusicBank &music, const std::function<void(const std::string &)> &warn)
{
    std::error_code ec;
    bool no_sounds = !std::filesystem::is_directory("sounds", ec),
         no_music = !std::filesystem::is_directory("music", ec);
    // One line covers both folders when both are missing; the banks are loaded in any case, which
    // also clears what an earlier load found.
    if (warn && (no_sounds || no_music))
        warn(no_sounds && no_music ? "the data folder has no sounds/ and no music/: the game is silent"
             : no_sounds           ? "the data folder has no sounds/: the battle's sounds are silent"
                                   : "the data folder has no music/: the game plays without music");
    sounds.load(warn);
    music.load(warn);
}

}
