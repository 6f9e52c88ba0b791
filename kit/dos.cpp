// Interrupt 9 and the system's own keyboard handler, which turns the scan
// codes of key presses into characters of the console stream, as a PC's
// firmware does: set-1 codes of a US layout, with the shift keys and Caps
// Lock. Keys without a character (function keys, arrows, ...) type nothing.
#include "kit/console.h"
#include "kit/dos.h"

#include <cctype>

namespace {

unsigned char port60 = 0;
unsigned char port61 = 0;
bool shift_left = false, shift_right = false, caps_lock = false;
bool after_prefix = false;

// Characters of make codes 0x00..0x39, unshifted and shifted; 0 = none.
constexpr char plain[0x3A + 1] = "\0\x1b"
                                 "1234567890-=\b\t"
                                 "qwertyuiop[]\r\0"
                                 "asdfghjkl;'`\0\\"
                                 "zxcvbnm,./\0*\0 ";
constexpr char shifted[0x3A + 1] = "\0\x1b"
                                   "!@#$%^&*()_+\b\t"
                                   "QWERTYUIOP{}\r\0"
                                   "ASDFGHJKL:\"~\0|"
                                   "ZXCVBNM<>?\0*\0 ";

void system_keyboard_handler()
{
    unsigned char code = dos::inp(0x60);
    if (code == 0xE0) {
        after_prefix = true;
        return;
    }
    bool extended = after_prefix;
    after_prefix = false;
    switch (code) {
    case 0x2A: shift_left = true; return;
    case 0xAA: shift_left = false; return;
    case 0x36:
        if (!extended)
            shift_right = true;
        return;
    case 0xB6:
        if (!extended)
            shift_right = false;
        return;
    case 0x3A: caps_lock = !caps_lock; return;
    default: break;
    }
    if (code & 0x80 || code >= 0x3A)
        return;
    if (extended) {
        // Keypad Enter and keypad slash have characters; the rest do not.
        if (code == 0x1C)
            kit::console_put('\r');
        else if (code == 0x35)
            kit::console_put('/');
        return;
    }
    bool shift = shift_left || shift_right;
    char c = shift ? shifted[code] : plain[code];
    if (c == 0)
        return;
    if (caps_lock && std::isalpha(static_cast<unsigned char>(c)))
        c = shift ? static_cast<char>(std::tolower(c)) : static_cast<char>(std::toupper(c));
    kit::console_put(static_cast<unsigned char>(c));
}

dos::interrupt_handler vector9 = system_keyboard_handler;

}

namespace dos {

interrupt_handler getvect(int intno) { return intno == 9 ? vector9 : nullptr; }

void setvect(int intno, interrupt_handler handler)
{
    if (intno == 9 && handler)
        vector9 = handler;
}

void chain_intr(interrupt_handler handler)
{
    if (handler)
        handler();
}

unsigned char inp(unsigned port)
{
    switch (port) {
    case 0x60: return port60;
    case 0x61: return port61;
    default: return 0xFF;
    }
}

void outp(unsigned port, unsigned char value)
{
    if (port == 0x61)
        port61 = value;
    // 0x20, the interrupt controller's end of interrupt, needs nothing here.
}

void keyboard_interrupt(unsigned char scan_code)
{
    port60 = scan_code;
    vector9();
}

void reset_keyboard()
{
    vector9 = system_keyboard_handler;
    shift_left = shift_right = caps_lock = after_prefix = false;
}

}
