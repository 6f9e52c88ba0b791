// The five things vorn-mod does. Each returns 0, or 1 after a refusal whose
// one-line reason is in `problem`; none leaves an output file half made.
#pragma once

#include "game/world/formats.h"
#include "session/skirmish/skirmish.h"

#include <string>

namespace mod {

// The export folder's files.
constexpr const char *MAP_TMX = "battle.tmx";
constexpr const char *SHEETS = "sheets";
constexpr const char *GENERATED_MAP = "battle.map";                // generate's map, beside the export
constexpr const char *GENERATED_FILE = "battle.toml";              // and the battle's file beside its map
constexpr const char *PALETTE_COPY = vorn::format::PALETTE_FILE;   // in sheets/, as the game names it

// Refuses to write over any file of an export already in `out_dir`
// unless `force`.
int export_project(const std::string &data_dir, const std::string &map_file, const std::string &out_dir, bool force,
                   std::string &problem);
int import_map(const std::string &map, const std::string &out_file, const std::string &data_dir, std::string &problem);
// With a `data_dir`, OUTDIR becomes a whole data folder: the four sets,
// the palette the sheets are in, and a copy of the data folder's map,
// background and battles (each map checked against the new sets).
int import_sets(const std::string &export_dir, const std::string &out_dir, const std::string &data_dir,
                std::string &problem);
// A random battle of these choices, made from the sets in `data_dir`, as
// its map (GENERATED_MAP), its battle's file (GENERATED_FILE) and the
// export of the map in `out_dir`; `battle` is what was made.
int generate_battle(const std::string &data_dir, const session::skirmish_choices &choices, const std::string &out_dir,
                    bool force, session::skirmish_battle &battle, std::string &problem);
int world_picture_file(const std::string &data_dir, const std::string &map_file, const std::string &out_file,
                       std::string &problem);

}
