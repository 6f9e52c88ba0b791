// The game's icon for the window manager: the desktop icon the generator
// draws, carried in the program.
#pragma once

struct SDL_Window;

namespace win {

// Gives the window the icon; a window manager without icons, or an icon
// that cannot be read, leaves the window without one.
void set_icon(SDL_Window *window);

}
