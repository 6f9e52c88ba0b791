// The game in a window. Arguments have no effect; the data files are read
// from the working directory.
#include "sdl_host.h"
#include "vorn.h"

#include <cstdio>
#include <ctime>
#include <string>

int main(int, char **)
{
    display::SdlHost window;
    std::string why;
    if (!window.open(why)) {
        std::fprintf(stderr, "vorn: no display to open a window on (%s)\n", why.c_str());
        return 1;
    }
    display::set_host(&window);
    int status = vorn::vorn_main(static_cast<unsigned int>(std::time(nullptr)));
    display::set_host(nullptr);
    window.close();
    return status;
}
