// USB keyboard usages to PC scan codes, set 1.
#include "kit/scancodes.h"

#include "kit/dos.h"

namespace kit {

namespace {

// Make codes of the usages 0x04..0x63: letters, digits, the main block, the
// function keys, the editing block, the arrows and the keypad.
struct entry {
    unsigned char code;
    bool extended;
};

constexpr int FIRST_USAGE = 0x04;
// clang-format off
constexpr entry main_block[] = {
    // 0x04 a .. 0x1D z
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false},
    {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false},
    {0x1F, false}, {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false},
    {0x15, false}, {0x2C, false},
    // 0x1E 1 .. 0x26 9, 0x27 0
    {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false}, {0x06, false}, {0x07, false},
    {0x08, false}, {0x09, false}, {0x0A, false}, {0x0B, false},
    // 0x28 Enter, Esc, Backspace, Tab, Space, - = [ ] backslash, the
    // non-US # (the key beside Enter), ; ' ` , . /
    {0x1C, false}, {0x01, false}, {0x0E, false}, {0x0F, false}, {0x39, false}, {0x0C, false},
    {0x0D, false}, {0x1A, false}, {0x1B, false}, {0x2B, false}, {0x2B, false}, {0x27, false},
    {0x28, false}, {0x29, false}, {0x33, false}, {0x34, false}, {0x35, false},
    // 0x39 Caps Lock, 0x3A F1 .. 0x45 F12
    {0x3A, false}, {0x3B, false}, {0x3C, false}, {0x3D, false}, {0x3E, false}, {0x3F, false},
    {0x40, false}, {0x41, false}, {0x42, false}, {0x43, false}, {0x44, false}, {0x57, false},
    {0x58, false},
    // 0x46 Print Screen, Scroll Lock, Pause (a sequence of its own: left
    // out), Insert, Home, Page Up, Delete, End, Page Down
    {0x37, true}, {0x46, false}, {0x00, false}, {0x52, true}, {0x47, true}, {0x49, true},
    {0x53, true}, {0x4F, true}, {0x51, true},
    // 0x4F Right, Left, Down, Up. The separate arrows send the codes of the
    // keypad arrows without the prefix: the game's trap swallows the code
    // after a prefix, and the system's handler would then still wait for
    // it and take the next key typed for an extended one.
    {0x4D, false}, {0x4B, false}, {0x50, false}, {0x48, false},
    // 0x53 Num Lock, keypad / * - + Enter
    {0x45, false}, {0x35, true}, {0x37, false}, {0x4A, false}, {0x4E, false}, {0x1C, true},
    // 0x59 keypad 1 .. 9, 0, .
    {0x4F, false}, {0x50, false}, {0x51, false}, {0x4B, false}, {0x4C, false}, {0x4D, false},
    {0x47, false}, {0x48, false}, {0x49, false}, {0x52, false}, {0x53, false},
    // 0x64 the non-US backslash (the key beside Left Shift), 0x65 Menu
    {0x56, false}, {0x5D, true},
};
// clang-format on
constexpr int LAST_USAGE = FIRST_USAGE + static_cast<int>(sizeof main_block / sizeof main_block[0]) - 1;
static_assert(LAST_USAGE == 0x65, "the main block runs from a to Menu");

// 0xE0 .. 0xE7: Left Ctrl, Left Shift, Left Alt, Left GUI, then the right
// ones.
// clang-format off
constexpr entry modifiers[] = {
    {0x1D, false}, {0x2A, false}, {0x38, false}, {0x5B, true},
    {0x1D, true},  {0x36, false}, {0x38, true},  {0x5C, true},
};
// clang-format on

}

Set1Key set1_key(int usage, int keycode)
{
    if (keycode >= 'a' && keycode <= 'z')
        usage = FIRST_USAGE + (keycode - 'a');
    if (usage >= FIRST_USAGE && usage <= LAST_USAGE) {
        const entry &e = main_block[usage - FIRST_USAGE];
        return {e.code, e.extended};
    }
    if (usage >= 0xE0 && usage <= 0xE7) {
        const entry &e = modifiers[usage - 0xE0];
        return {e.code, e.extended};
    }
    return {0, false};
}

int set1_bytes(Set1Key key, bool down, unsigned char out[2])
{
    if (key.code == 0)
        return 0;
    int n = 0;
    if (key.extended)
        out[n++] = 0xE0;
    out[n++] = static_cast<unsigned char>(down ? key.code : key.code | 0x80);
    return n;
}

namespace {
void send(Set1Key k, bool down)
{
    unsigned char bytes[2];
    int n = set1_bytes(k, down, bytes);
    for (int i = 0; i < n; i++)
        dos::keyboard_interrupt(bytes[i]);
}
bool known(int usage) { return usage >= 0 && usage < HeldKeys::USAGES; }
}

void HeldKeys::down(int usage, int keycode)
{
    if (!known(usage))
        return;
    if (!held_[usage].code)
        held_[usage] = set1_key(usage, keycode);
    send(held_[usage], true);
}

void HeldKeys::up(int usage, int keycode)
{
    if (!known(usage))
        return;
    Set1Key k = held_[usage].code ? held_[usage] : set1_key(usage, keycode);
    held_[usage] = {};
    send(k, false);
}

bool HeldKeys::is_down(int usage) const { return known(usage) && held_[usage].code; }

void HeldKeys::release_all()
{
    for (auto &k : held_)
        if (k.code) {
            Set1Key up = k;
            k = {};
            send(up, false);
        }
}

}
