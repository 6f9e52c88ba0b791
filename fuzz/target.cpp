// A libFuzzer program around one of the entries; which one is given by
// VORN_FUZZ_TARGET when it is built.
#include "fuzz/entries.h"

#include "session/base/say.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzzing::target *target = fuzzing::find_target(VORN_FUZZ_TARGET);
    if (!target) {
        session::say("no fuzz target %s\n", VORN_FUZZ_TARGET);
        std::abort();
    }
    target->feed(data, size);
    return 0;
}
