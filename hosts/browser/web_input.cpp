// The web page's keys and pointer for the browser host.
#include "hosts/browser/web_input.h"

#include "kit/xkit.h"
#include "session/input/input.h"

#include <cmath>
#include <cstring>

namespace web {

// ---- Keys ------------------------------------------------------------------

namespace {

struct named_usage {
    const char *code;
    int usage;
};

// The keys whose names are not a letter, digit or function key in a row.
// clang-format off
constexpr named_usage named[] = {
    {"Enter", 0x28}, {"Escape", 0x29}, {"Backspace", 0x2A}, {"Tab", 0x2B}, {"Space", 0x2C},
    {"Minus", 0x2D}, {"Equal", 0x2E}, {"BracketLeft", 0x2F}, {"BracketRight", 0x30},
    // The key beside Enter is "Backslash" on every layout, also where it
    // carries #.
    {"Backslash", 0x31}, {"Semicolon", 0x33}, {"Quote", 0x34}, {"Backquote", 0x35},
    {"Comma", 0x36}, {"Period", 0x37}, {"Slash", 0x38}, {"CapsLock", 0x39},
    {"PrintScreen", 0x46}, {"ScrollLock", 0x47}, {"Pause", 0x48}, {"Insert", 0x49},
    {"Home", 0x4A}, {"PageUp", 0x4B}, {"Delete", 0x4C}, {"End", 0x4D}, {"PageDown", 0x4E},
    {"ArrowRight", 0x4F}, {"ArrowLeft", 0x50}, {"ArrowDown", 0x51}, {"ArrowUp", 0x52},
    {"NumLock", 0x53}, {"NumpadDivide", 0x54}, {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56}, {"NumpadAdd", 0x57}, {"NumpadEnter", 0x58},
    {"Numpad0", 0x62}, {"NumpadDecimal", 0x63}, {"IntlBackslash", 0x64}, {"ContextMenu", 0x65},
    {"ControlLeft", 0xE0}, {"ShiftLeft", 0xE1}, {"AltLeft", 0xE2}, {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4}, {"ShiftRight", 0xE5}, {"AltRight", 0xE6}, {"MetaRight", 0xE7},
    // Older names of the system keys.
    {"OSLeft", 0xE3}, {"OSRight", 0xE7},
};
// clang-format on

// The number after `prefix` in `code`, 1..hi without a leading zero; 0 when
// there is none.
int numbered(const char *code, const char *prefix, int hi)
{
    size_t n = std::strlen(prefix);
    if (std::strncmp(code, prefix, n) != 0)
        return 0;
    const char *p = code + n;
    if (*p < '1' || *p > '9')
        return 0;
    int v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        if (v > hi)
            return 0;
    }
    return *p == '\0' ? v : 0;
}

}

int usage_for_code(const char *code)
{
    if (!code)
        return 0;
    size_t len = std::strlen(code);
    if (len == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return 0x04 + (code[3] - 'A');
    if (len == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
    if (len == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '1' && code[6] <= '9')
        return 0x59 + (code[6] - '1');
    if (int f = numbered(code, "F", 12))
        return 0x3A + (f - 1);
    for (const auto &k : named)
        if (std::strcmp(code, k.code) == 0)
            return k.usage;
    return 0;
}

int layout_letter(const char *key)
{
    if (!key || !key[0] || key[1])
        return 0;
    char c = key[0];
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    return c >= 'a' && c <= 'z' ? c : 0;
}

namespace {

// Keys by their USB usage.
constexpr int USAGE_1 = 0x1E, USAGE_9 = 0x26, USAGE_0 = 0x27;

struct named_key {
    const char *code;
    session::ui_key what;
};

// The keys the session knows by their place.
constexpr named_key placed[] = {
    {"ArrowUp", session::ui_key::up},       {"Numpad8", session::ui_key::up},
    {"ArrowDown", session::ui_key::down},   {"Numpad2", session::ui_key::down},
    {"ArrowLeft", session::ui_key::left},   {"Numpad4", session::ui_key::left},
    {"ArrowRight", session::ui_key::right}, {"Numpad6", session::ui_key::right},
    {"Enter", session::ui_key::enter},      {"NumpadEnter", session::ui_key::enter},
    {"Escape", session::ui_key::esc},       {"Space", session::ui_key::space},
    {"Tab", session::ui_key::tab},          {"Backspace", session::ui_key::backspace},
    {"Home", session::ui_key::home},        {"End", session::ui_key::end},
    {"PageUp", session::ui_key::page_up},   {"PageDown", session::ui_key::page_down},
    {"Pause", session::ui_key::pause},      {"F1", session::ui_key::help},
};

// The keys held with others, by their meaning.
constexpr const char *held_with_others[] = {"Shift", "Control", "Alt", "Meta", "AltGraph", "OS"};

// The key by its place and meaning, and the character it types.
session::ui_event page_key_of(const char *code, const char *key)
{
    using session::ui_event;
    using session::ui_key;
    auto is = [](const char *a, const char *b) { return std::strcmp(a, b) == 0; };
    for (const named_key &p : placed)
        if (is(code, p.code))
            return ui_event::key_of(p.what);
    if (is(key, "Home") || is(key, "End"))
        return ui_event::key_of(is(key, "Home") ? ui_key::home : ui_key::end);
    int usage = usage_for_code(code);
    if (usage >= USAGE_1 && usage <= USAGE_9)
        return ui_event::key_of(ui_key::character, '1' + (usage - USAGE_1));
    if (usage == USAGE_0)
        return ui_event::key_of(ui_key::character, '0');
    // H shows the controls (F1 is the browser's), and types an h in a field.
    if (int letter = layout_letter(key))
        return letter == 'h' ? ui_event::key_of(ui_key::help, 'h') : ui_event::key_of(ui_key::character, letter);
    if (is(key, "+") || is(key, "=") || is(code, "NumpadAdd") || is(code, "Equal"))
        return ui_event::key_of(ui_key::character, '+');
    if (is(key, "-") || is(code, "NumpadSubtract") || is(code, "Minus"))
        return ui_event::key_of(ui_key::character, '-');
    if (is(key, ".") || is(code, "NumpadDecimal"))
        return ui_event::key_of(ui_key::character, '.');
    // The sound's switch is the page's.
    if (is(code, "F8"))
        return ui_event::key_of(ui_key::none);
    for (const char *held : held_with_others)
        if (is(key, held))
            return ui_event::key_of(ui_key::none);
    return ui_event::key_of(ui_key::other);
}

}

session::ui_event page_key(const char *code, const char *key, bool repeat)
{
    session::ui_event e = page_key_of(code ? code : "", key ? key : "");
    e.repeat = repeat;
    return e;
}

// ---- The pointer -------------------------------------------------------------

namespace {

double clamp(double v, double hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// The middle of the game pixel at page point p along one axis of the
// canvas.
double pixel_at(double p, double origin, double extent, int pixels)
{
    return session::game_pixel(p, origin, extent, pixels) + 0.5;
}

}

void PagePointer::move_to(const CanvasBox &box, double x, double y)
{
    fx = pixel_at(x, box.left, box.width, XKIT_SCREEN_W);
    fy = pixel_at(y, box.top, box.height, XKIT_SCREEN_H);
}

void PagePointer::move_by(const CanvasBox &box, double dx, double dy)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    // Kept just inside the last pixel, so that x() stays 0..319.
    fx = clamp(fx + dx * XKIT_SCREEN_W / box.width, XKIT_SCREEN_W - 1e-6);
    fy = clamp(fy + dy * XKIT_SCREEN_H / box.height, XKIT_SCREEN_H - 1e-6);
}

void PagePointer::place(int x, int y)
{
    fx = clamp(x, XKIT_SCREEN_W - 1) + 0.5;
    fy = clamp(y, XKIT_SCREEN_H - 1) + 0.5;
}

int PagePointer::x() const { return static_cast<int>(fx); }

int PagePointer::y() const { return static_cast<int>(fy); }

}
