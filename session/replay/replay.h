// Replays: a battle as its seed and the input the game read, pass by pass.
// A replay is an input script for the runner, with "#" lines around it:
//
//   # vorn replay 1
//   # seed 1234
//   # data glorm.pal <SHA-256>          (one line for each of the seven files)
//   # program vorn 1.0.0
//   # map battles/siege.map <SHA-256>   (only for a map other than the data
//                                       folder's vornmap.map: replay_map.h)
//   # battle siege variant 2 level hard map <SHA-256>
//                                       (a battle of the campaign: its name,
//                                       variant and level, and the map the
//                                       game loaded; session/campaign)
//   12 mouse 200 130                    (the events, as in any script)
//   # pass 60                           (written with each flush: complete so far)
//   # objective 1 met: Survive until 2:00   (the objective that ended it)
//   # practice: the computer was held with I
//   # last pass 1463
//   # ended computer won                (player won, esc, window closed)
//
// A replay names no file outside the data folder and runs nothing: the data
// lines name the game's own files by their fixed names, the map line a file
// in the data folder, and the files checked are the data folder's.
//
// The map line came later than the rest, and after the program line, where
// a reader that does not know it takes it for a comment: such a reader
// still plays a replay of another map when that map is given with --map, as
// it always did, so the format stays 1. The battle line came later again,
// after the map line, and is a comment to both; a battle whose map was
// made for its variant and level has no map line, since no file holds it,
// and its data line for vornmap.map holds that map's SHA-256.
#pragma once

#include "session/run/outcome.h"
#include "session/run/playback.h"
#include "session/run/script.h"

#include <string>
#include <utility>
#include <vector>

namespace session {

constexpr int REPLAY_FORMAT = 1;

// The battle of the campaign a replay was played in.
struct named_battle {
    std::string id;      // its name; "" for none
    int variant = 1;     // from 1
    std::string level;   // "easy", "normal", "hard"
    std::string map_hash;
    // A random battle's code, which makes its map again; "" for a battle
    // of the campaign's files.
    std::string random = {};
    bool operator==(const named_battle &o) const
    {
        return id == o.id && variant == o.variant && level == o.level && map_hash == o.map_hash && random == o.random;
    }
};

struct replay_header {
    unsigned int seed = 0;
    std::vector<std::pair<std::string, std::string>> data;   // role, SHA-256
    std::string program;
    // The map played, when it was not the data folder's vornmap.map: its
    // name in the data folder (replay_map.h) and its SHA-256; "" for none.
    std::string map_name, map_hash;
    named_battle battle;
};

// The recorded input (events, last pass, complete) with the header around it.
struct replay : recorded_input {
    replay_header header;
    ending how = ending::none;   // as recorded, when complete
    int winner = 0;              // with ending::wiped_out: 1 the player, -1 the computer
    // An objective that ended it (the "# objective" line): 1 met, -1 lost,
    // 0 none; and its words.
    int judged = 0;
    std::string objective;
    bool practice = false;   // the "# practice" line: the computer was held with I
};

// The longest battle a replay holds: ten hours of passes. A replay that
// names a later pass is refused; the recorder stops there.
constexpr long REPLAY_PASSES_MAX = 10L * 60 * 60 * 60;

// How the events of a replay are read.
enum class replay_events {
    streamed,   // as the battle plays them (replay::source), so that a replay
                // of any length costs the memory of a line
    kept,       // every one in replay::events
    counted,    // neither, for what wants the header and the end alone
};

// Reads a replay, every line of it; on anything malformed returns false
// with a message that names the file and the line. A last line without its
// line end is where a cut replay stops, and is left out.
bool read_replay(const std::string &path, replay &r, std::string &problem,
                 replay_events events = replay_events::streamed);

// The header of a replay of a battle seeded with `seed`, on the data files
// the game opens now; one line each, every line ended.
replay_header header_for(unsigned int seed);
std::string header_text(const replay_header &h);
// The mark that everything up to pass `pass` is written.
std::string mark_line(long pass);
// The end lines, after notes of the battle's own ("objective 1 met: ...",
// "practice: ..."), a line each, which may be "".
std::string end_text(long last_pass, ending how, int winner, const std::string &note = "");

// The roles of the data files whose SHA-256 differ from the header's (or
// that cannot be read), in the header's order: empty when the data agree.
std::vector<std::string> differing_data(const replay_header &h);
// The message that refuses a replay recorded on other data, naming the
// files that differ; "" when the data agree. For a replay that names no map
// and differs only in it, with no map given (`map_given`), the message says
// how to give the one it was played on.
std::string differing_data_message(const replay_header &h, const std::string &file, bool map_given = false);

}
