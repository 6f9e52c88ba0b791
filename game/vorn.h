// The whole game: every subsystem's records, codes, globals and operations.
// A part of the game includes only the headers it uses; the tools and the
// tests may take everything from here.
#pragma once

#include "game/core/core.h"
#include "game/keyboard/keyboard.h"
#include "game/path/path.h"
#include "game/path/queue.h"
#include "game/screen/layout.h"
#include "game/screen/screen.h"
#include "game/shell/shell.h"
#include "game/units/units.h"
#include "game/world/formats.h"
#include "game/world/world.h"
#include "kit/xkit.h"
