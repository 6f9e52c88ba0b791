/*
 * Turns script text into events, events back into text, and events into the input state the game
 * reads. read_script hands each line that is neither blank nor a comment to parse_event, which
 * checks word count, ranges and key names before the event joins the list; event_line writes the
 * same syntax back. apply then passes an event on to the mouse globals, the console or the
 * keyboard interrupt. Parser and writer share the two key tables, so both directions use the same
 * names and codes.
 */
#include "session/run/script.h"

#include "session/base/lines.h"
#include "session/base/numbers.h"

#include "kit/console.h"
#include "kit/dos.h"
#include "kit/xkit.h"

#include <cerrno>
#include <cstdlib>

namespace session {

// A break code is the make code with bit 7 set (up: 0x48 and 0xC8). event_line tells press from
// release by which of the two an event holds, so the two must differ.
const key_codes named_keys[6] = {
    {"up", 0x48, 0xC8},    {"down", 0x50, 0xD0},   {"left", 0x4B, 0xCB},
    {"right", 0x4D, 0xCD}, {"lshift", 0x2A, 0xAA}, {"rshift", 0x36, 0xB6},
};

// No break codes are kept here: parse_event sets bit 7 itself, so enter's 0x1C is released as
// 0x9C.
const host_key_code host_keys[HOST_KEYS] = {
    {"f1", 0x3B, 0x3A},  {"pause", 0x00, 0x48}, {"ctrl", 0x1D, 0xE0}, {"enter", 0x1C, 0x28},
    {"esc", 0x01, 0x29}, {"space", 0x39, 0x2C}, {"tab", 0x0F, 0x2B},  {"backspace", 0x0E, 0x2A},
};

namespace {

bool parse_long(const std::string &s, long lo, long hi, long &out)
{
    // The bounds are longs, so a number within them fits a long even where that has 32 bits.
    long long v;
    if (!parse_number(s, lo, hi, v))
        return false;
    out = static_cast<long>(v);
    return true;
}

bool parse_char(const std::string &s, int &out)
{
    if (s == "esc") {
        out = 27;
        return true;
    }
    // A lone # fails the size test and falls through to the printable case, so it stands for
    // itself (35), while #65 gives 65 and #300 is refused.
    if (s.size() > 1 && s[0] == '#') {
        long v;
        if (!parse_long(s.substr(1), 0, 255, v))
            return false;
        out = static_cast<int>(v);
        return true;
    }
    // Bytes from 128 up fail one of the two bounds whether char is signed or not; they can only be
    // given as #NN.
    if (s.size() == 1 && s[0] > ' ' && s[0] < 127) {
        out = static_cast<unsigned char>(s[0]);
        return true;
    }
    return false;
}

std::string char_word(int c)
{
    if (c == 27)
        return "esc";
    // A blank would vanish between the words of a line, so 32 goes out as #32; # itself goes out
    // as #35.
    if (c > ' ' && c < 127 && c != '#')
        return std::string(1, static_cast<char>(c));
    return "#" + std::to_string(c);
}

}

namespace {

// The words of a line, between blanks (space, tab, vertical tab, form feed,
// carriage return), as a stream reads them, without a stream's cost on
// every line of a long replay.
std::vector<std::string> words_of(const std::string &text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    std::vector<std::string> w;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && blank(text[i]))
            i++;
        size_t start = i;
        while (i < text.size() && !blank(text[i]))
            i++;
        // Trailing blanks leave start at the end of the text; without this test they would add an
        // empty word and upset the word count.
        if (i > start)
            w.emplace_back(text, start, i - start);
    }
    return w;
}

}

bool parse_event(const std::string &text, event &e, std::string &why)
{
    std::vector<std::string> w = words_of(text);
    // Emptied first, so that nothing of an earlier event stays. After a refusal e may hold the
    // parts read so far, and the caller has to drop it.
    e = event{};
    if (w.empty() || !parse_long(w[0], 1, 2147483647L, e.pass)) {
        why = "the pass must be a number from 1 on";
        return false;
    }
    if (w.size() < 2) {
        why = "missing event";
        return false;
    }
    const std::string &kind = w[1];
    // The pass and the event's name count too. The check below also guarantees that w[2], and w[3]
    // for a mouse, exist; an unknown event of three words gets past it and is refused at the end
    // of the chain.
    size_t want = kind == "mouse" ? 4 : 3;
    if (w.size() != want) {
        why = "wrong number of arguments for " + kind;
        return false;
    }
    long v1, v2;
    if (kind == "mouse") {
        if (!parse_long(w[2], 0, XKIT_SCREEN_W, v1) || !parse_long(w[3], 0, XKIT_SCREEN_H, v2)) {
            why = "mouse wants X in 0.." + std::to_string(XKIT_SCREEN_W) + " and Y in 0.." +
                  std::to_string(XKIT_SCREEN_H);
            return false;
        }
        e.kind = event_kind::mouse;
        e.a = static_cast<int>(v1);
        e.b = static_cast<int>(v2);
    } else if (kind == "buttons") {
        if (!parse_long(w[2], 0, 65535, v1)) {
            why = "buttons wants a number 0..65535";
            return false;
        }
        e.kind = event_kind::buttons;
        e.a = static_cast<int>(v1);
    } else if (kind == "type") {
        if (!parse_char(w[2], e.a)) {
            why = "type wants a printable character, esc or #NN";
            return false;
        }
        e.kind = event_kind::type;
    } else if (kind == "paste") {
        // The cast matters where char is signed: without it a byte from 128 up would be negative
        // and be refused as a control character.
        bool printable = true;
        for (char c : w[2])
            printable = printable && static_cast<unsigned char>(c) >= ' ' && c != 127;
        if (w[2].size() > PASTE_MOST || !printable) {
            why = "paste wants a text of at most " + std::to_string(PASTE_MOST) + " characters, without blanks";
            return false;
        }
        e.kind = event_kind::paste;
        e.text = w[2];
    } else if (kind == "press" || kind == "release") {
        const key_codes *k = nullptr;
        for (const auto &named : named_keys)
            if (w[2] == named.name)
                k = &named;
        // The key's index plus one, so that 0 can mean "not found"; the loop does not run at all
        // when the first table had the name.
        int host = 0;
        for (int i = 0; i < HOST_KEYS && !k && !host; i++)
            if (w[2] == host_keys[i].name)
                host = i + 1;
        if (!k && !host) {
            why = "unknown key (up down left right lshift rshift f1 pause ctrl enter esc space tab backspace)";
            return false;
        }
        e.kind = kind == "press" ? event_kind::press : event_kind::release;
        if (k) {
            e.a = kind == "press" ? k->make : k->brk;
        } else {
            int make = host_keys[host - 1].make;
            // A key without a make code keeps 0 on release as well: setting bit 7 would make it
            // 0x80, which apply would send as if it were a code.
            e.a = make && kind == "release" ? make | 0x80 : make;
            e.b = host;
        }
    } else {
        why = "unknown event";
        return false;
    }
    return true;
}

std::string event_line(const event &e)
{
    std::string line = std::to_string(e.pass) + " ";
    switch (e.kind) {
    case event_kind::mouse: return line + "mouse " + std::to_string(e.a) + " " + std::to_string(e.b);
    case event_kind::buttons: return line + "buttons " + std::to_string(e.a);
    case event_kind::type: return line + "type " + char_word(e.a);
    case event_kind::paste: return line + "paste " + e.text;
    case event_kind::press:
    case event_kind::release:
        // The host key's number goes first, because pause has code 0 for press and release alike:
        // only the kind tells those apart, and only b names the key.
        if (e.b >= 1 && e.b <= HOST_KEYS)
            return line + (e.kind == event_kind::press ? "press " : "release ") + host_keys[e.b - 1].name;
        for (const auto &k : named_keys)
            if (e.a == k.make || e.a == k.brk)
                return line + (e.a == k.make ? "press " : "release ") + k.name;
        break;
    }
    // Reached when a key event's code is in neither table. The line has two words, so parse_event
    // refuses it.
    return line + "unknown";
}

bool read_script(const std::string &path, std::vector<event> &events, std::string &problem)
{
    return read_lines(
        path, "input script",
        [&](const text_line &l, std::string &why) {
            // A comment may be indented, but # opens one only as the first mark of a line: behind
            // an event it is one more word, and the word count refuses the line.
            size_t first = l.text.find_first_not_of(" \t\v\f\r");
            if (first == std::string::npos || l.text[first] == '#')
                return true;
            event e;
            if (!parse_event(l.text, e, why)) {
                why += ": " + shown_line(l.text);
                return false;
            }
            e.line = static_cast<int>(l.number);
            events.push_back(e);
            return true;
        },
        problem);
}

void apply(const event &e)
{
    switch (e.kind) {
    case event_kind::mouse:
        MouseX = e.a;
        MouseY = e.b;
        break;
    case event_kind::buttons: MouseButtonStatus = e.a; break;
    case event_kind::type: kit::console_put(static_cast<unsigned char>(e.a)); break;
    case event_kind::paste: break;
    case event_kind::press:
    case event_kind::release:
        // Pause carries code 0, which stands for no code at all, so the keyboard interrupt is not
        // run for it.
        if (e.a)
            dos::keyboard_interrupt(static_cast<unsigned char>(e.a));
        break;
    }
}

}
