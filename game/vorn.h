// The whole game: every subsystem's records, codes, globals and operations.
// A part of the game includes only the headers it uses; the tools and the
// tests may take everything from here.
#pragma once

#include "core/core.h"
#include "keyboard/keyboard.h"
#include "path/path.h"
#include "path/queue.h"
#include "screen/layout.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "units/units.h"
#include "world/formats.h"
#include "world/world.h"
#include "xkit.h"
