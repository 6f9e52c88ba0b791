/*
 * Pairs the fixed name a replay uses for each file with the path the game's variables hold at the
 * moment of the call.
 */
#include "session/replay/datahash.h"

#include "game/vorn.h"

namespace session {

std::vector<data_file> battle_files()
{
    using namespace vorn::format;
    return {
        {PALETTE_FILE, PALETTE_FILE},          {TILES_FILE, vorn::tilefilename},  {OBJECTS_FILE, vorn::objectfilename},
        {MISC_FILE, vorn::misctilefilename},   {GUYS_FILE, vorn::personfilename}, {MAP_FILE, vorn::mapfilename},
        {BACKGROUND_FILE, vorn::rtbackground},
    };
}

}
