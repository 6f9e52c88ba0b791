// The game in a window. Without arguments it reads its data files from the
// working directory and plays one battle; see --help for the options.
#include "play_host.h"
#include "sdl_host.h"
#include "vorn.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *USAGE = "usage: vorn [--help]\n";

}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        std::fprintf(stderr, "vorn: unknown argument %s\n%s", argv[i], USAGE);
        return 2;
    }

    display::SdlHost window;
    std::string why;
    if (!window.open(why)) {
        std::fprintf(stderr, "vorn: no display to open a window on (%s)\n", why.c_str());
        return 1;
    }
    display::PlayHost play(window);
    display::set_host(&play);
    int status = vorn::vorn_main(static_cast<unsigned int>(std::time(nullptr)));
    display::set_host(nullptr);
    window.close();
    // The count line has no line end of its own; on a terminal the prompt
    // would stick to it.
    if (isatty(STDOUT_FILENO))
        std::fputc('\n', stdout);
    std::fflush(stdout);
    if (play.how_it_ended() != sim::ending::none)
        std::fprintf(stderr, "%s\n", sim::summary_line(play.outcome(), play.how_it_ended()).c_str());
    return status;
}
