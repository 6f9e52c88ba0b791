// The keyboard trap: keeps the held state of a list of keys and swallows
// their scan codes; every other code goes on to the previous handler, so the
// rest of the keyboard still types into the console.
#include "game/keyboard/keyboard.h"
#include "kit/dos.h"

namespace vorn {

namespace {
dos::interrupt_handler OldKeyHandler = nullptr;
short numtrapkeys = 0;
char (*keylist)[2] = nullptr;
char *keyspace = nullptr;
}

void apKeyHandler()
{
    unsigned char code = dos::inp(0x60);
    for (int i = 0; i < numtrapkeys; i++) {
        bool make = code == static_cast<unsigned char>(keylist[i][0]);
        bool brk = code == static_cast<unsigned char>(keylist[i][1]);
        if (!make && !brk)
            continue;
        // Acknowledge the keyboard, then the interrupt controller.
        unsigned char port_b = dos::inp(0x61);
        dos::outp(0x61, static_cast<unsigned char>(port_b | 0x80));
        dos::outp(0x61, port_b);
        dos::outp(0x20, 0x20);
        keyspace[i] = make ? 1 : 0;
        return;
    }
    dos::chain_intr(OldKeyHandler);
}

void apTrapKeys(short number, char (*thekeys)[2], char *keymem)
{
    for (int i = 0; i < number; i++)
        keymem[i] = 0;
    numtrapkeys = number;
    keylist = thekeys;
    keyspace = keymem;
    OldKeyHandler = dos::getvect(9);
    dos::setvect(9, apKeyHandler);
}

void apReleaseKeys()
{
    if (!OldKeyHandler)
        return;
    dos::setvect(9, OldKeyHandler);
    OldKeyHandler = nullptr;
}

}
