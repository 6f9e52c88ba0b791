#include "session/store/settings.h"

#include "session/store/toml_text.h"

#include <cstdio>

namespace session {

bool settings::operator==(const settings &o) const
{
    return scale == o.scale && full_screen == o.full_screen && keep_pointer == o.keep_pointer && volume == o.volume &&
           assist == o.assist && record_replays == o.record_replays;
}

namespace {

struct reader {
    const toml::table &t;
    std::string wrong;

    void flag(const char *key, bool &v)
    {
        const toml::node *n = t.get(key);
        if (!n)
            return;
        if (auto b = n->value_exact<bool>())
            v = *b;
        else
            note(key, "true or false");
    }
    void number(const char *key, int lo, int hi, int &v)
    {
        const toml::node *n = t.get(key);
        if (!n)
            return;
        auto i = n->value_exact<int64_t>();
        if (i && *i >= lo && *i <= hi)
            v = static_cast<int>(*i);
        else
            note(key, "a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    void note(const char *key, const std::string &want)
    {
        wrong += (wrong.empty() ? "" : ", ") + std::string(key) + " wants " + want;
    }
};

}

bool settings_from_text(const std::string &text, settings &s, std::string &warning)
{
    s = settings{};
    toml::table t;
    if (!parse_toml(text, t, warning))
        return false;
    reader r{t, ""};
    r.number("scale", 0, settings::MAX_SCALE, s.scale);
    r.flag("full_screen", s.full_screen);
    r.flag("keep_pointer", s.keep_pointer);
    r.number("volume", 0, 100, s.volume);
    r.flag("assist", s.assist);
    r.flag("record_replays", s.record_replays);
    if (r.wrong.empty())
        return true;
    warning = r.wrong;
    return false;
}

std::string settings_text(const settings &s)
{
    toml::table t{
        {"scale", s.scale},   {"full_screen", s.full_screen}, {"keep_pointer", s.keep_pointer},
        {"volume", s.volume}, {"assist", s.assist},           {"record_replays", s.record_replays},
    };
    return toml_text(t, "vorn's settings, written by the game's Settings screen.\n"
                        "scale: the window, 0 as large as fits (up to 3 times), or 1..8 times 320 x 240\n"
                        "full_screen: the window fills the screen\n"
                        "keep_pointer: during a battle the pointer stays in the window\n"
                        "volume: the sound, 0..100\n"
                        "assist: a box dragged selects, Ctrl+1..9 keeps a group and 1..9 picks it,\n"
                        "  a double-click on a unit selects your units of its type in view\n"
                        "record_replays: every battle is kept in the replay folder");
}

settings load_settings(Store &store)
{
    settings s;
    std::string text, why;
    switch (store.read(SETTINGS_NAME, text, why)) {
    case Store::got::none: return s;
    case Store::got::unreadable:
        std::fprintf(stderr, "vorn: the settings cannot be read: %s; the defaults are taken\n", why.c_str());
        return s;
    case Store::got::text: break;
    }
    std::string warning;
    if (!settings_from_text(text, s, warning))
        std::fprintf(stderr, "vorn: %s: %s; the defaults are taken\n", store.where(SETTINGS_NAME).c_str(),
                     warning.c_str());
    return s;
}

settings changed_settings(const settings &now, const settings &before, const settings &after)
{
    settings s = now;
    auto take = [](auto &into, const auto &was, const auto &is) {
        if (was != is)
            into = is;
    };
    take(s.scale, before.scale, after.scale);
    take(s.full_screen, before.full_screen, after.full_screen);
    take(s.keep_pointer, before.keep_pointer, after.keep_pointer);
    take(s.volume, before.volume, after.volume);
    take(s.assist, before.assist, after.assist);
    take(s.record_replays, before.record_replays, after.record_replays);
    return s;
}

bool save_settings(Store &store, const settings &before, const settings &after)
{
    auto merge = [&](Store::got now, const std::string &text, std::string &out, std::string &why) {
        settings stored, back;
        std::string ignored;
        if (now == Store::got::text)
            settings_from_text(text, stored, ignored);
        stored = changed_settings(stored, before, after);
        out = settings_text(stored);
        if (settings_from_text(out, back, why) && back == stored)
            return true;
        why = "the settings would not read back as written" + (why.empty() ? "" : " (" + why + ")");
        return false;
    };
    std::string why;
    if (store.update(SETTINGS_NAME, merge, why))
        return true;
    std::fprintf(stderr, "vorn: the settings are not kept: %s\n", why.c_str());
    return false;
}

}
