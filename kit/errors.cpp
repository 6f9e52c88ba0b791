#include "kit/errors.h"

#include <cstring>

namespace kit {

namespace {

// strerror_r comes in two forms: GNU's gives back the text, which need not
// be in the buffer; POSIX's fills the buffer and gives back 0 when it could.
// Only one of the two is called on a system.
[[maybe_unused]] const char *words(const char *given, const char *) { return given; }
[[maybe_unused]] const char *words(int result, const char *buffer) { return result == 0 ? buffer : nullptr; }

}

std::string error_text(int number)
{
    char buffer[256] = "";
    // strerror itself and std::generic_category's message, which calls it,
    // share one buffer among the threads.
    const char *text = words(strerror_r(number, buffer, sizeof buffer), buffer);
    if (text == nullptr || *text == '\0')
        return "Unknown error " + std::to_string(number);
    return text;
}

}
