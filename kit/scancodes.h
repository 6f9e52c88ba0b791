// The keys of a modern keyboard as the PC keyboard sent them: scan code set
// 1, a make code when a key goes down (and again while it repeats) and the
// make code with bit 7 set when it comes up. The extra keys of the enhanced
// keyboard send the prefix 0xE0 first.
//
// Keys are named by their USB HID usage on the keyboard page, which is the
// numbering the window system's scancodes use; this table needs no window
// system of its own.
#pragma once

namespace kit {

struct Set1Key {
    unsigned char code;   // make code; 0 for a key the PC keyboard did not have
    bool extended;        // sent after the prefix 0xE0
};

// The PC key for a key with USB usage `usage`. `keycode` is what the key
// means in the user's layout, as the window system reports it; when that is
// a letter 'a'..'z' the key counts as that letter, so the letters follow the
// layout the player types with. Every other key keeps its place.
Set1Key set1_key(int usage, int keycode);

// The bytes the keyboard sends for the key going down (`down` true) or
// coming up, into out[0..1]; returns how many (0 for no such key).
int set1_bytes(Set1Key key, bool down, unsigned char out[2]);

// The keys of a host's keyboard as the PC keyboard sends them, through the
// keyboard interrupt. Each usage keeps the PC key it went down as, so that
// its release sends the same key even if the layout changed meanwhile.
class HeldKeys {
public:
    static constexpr int USAGES = 512;
    // A key going down (again, while it repeats) or coming up.
    void down(int usage, int keycode);
    void up(int usage, int keycode);
    bool is_down(int usage) const;
    // Every key still down comes up.
    void release_all();

private:
    Set1Key held_[USAGES] = {};   // code 0: up
};

}
