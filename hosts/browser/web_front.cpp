#include "web_front.h"

#include "outcome.h"

#include <emscripten.h>

#include <cstdlib>

namespace web {

namespace {

// The text under vorn.NAME, in memory the caller frees; null when there is
// none, or when the storage cannot be used (*failed set).
EM_JS(char *, storage_get, (const char *name, int *failed), {
    try {
        var v = window.localStorage.getItem("vorn." + UTF8ToString(name));
        return v == null ? 0 : allocateUTF8(v);
    } catch (e) {
        HEAP32[failed >> 2] = 1;
        return 0;
    }
});

EM_JS(int, storage_set, (const char *name, const char *text), {
    try {
        window.localStorage.setItem("vorn." + UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, storage_set_aside, (const char *name), {
    try {
        var key = "vorn." + UTF8ToString(name);
        var v = window.localStorage.getItem(key);
        if (v != null)
            window.localStorage.setItem(key + ".bad", v);
        window.localStorage.removeItem(key);
    } catch (e) {
    }
});

EM_JS(void, page_screen, (const char *name), { vornPage.screen(UTF8ToString(name)); });

EM_JS(void, page_quit, (), { vornPage.quit(); });

EM_JS(void, page_ended,
      (int winner, int player_start, int player_left, int computer_start, int computer_left, int passes,
       const char *length, int last_pass, int last),
      {
          var result = {
              winner : winner,
              player : {start : player_start, left : player_left},
              computer : {start : computer_start, left : computer_left},
              passes : passes,
              length : UTF8ToString(length),
              lastPass : last_pass
          };
          if (last)
              vornPage.ended(result);
          else
              vornPage.battleEnded(result);
      });

}

session::Store::got PageStore::read(const std::string &name, std::string &text, std::string &why)
{
    int failed = 0;
    char *v = storage_get(name.c_str(), &failed);
    if (failed) {
        why = "the page's storage cannot be used";
        return got::unreadable;
    }
    if (!v)
        return got::none;
    text = v;
    std::free(v);
    if (static_cast<long>(text.size()) > session::STORE_TEXT_MAX) {
        why = where(name) + ": longer than " + std::to_string(session::STORE_TEXT_MAX) + " bytes";
        return got::unreadable;
    }
    return got::text;
}

bool PageStore::write(const std::string &name, const std::string &text, std::string &why)
{
    if (storage_set(name.c_str(), text.c_str()))
        return true;
    why = where(name) + ": the page's storage does not take it";
    return false;
}

void PageStore::set_aside(const std::string &name) { storage_set_aside(name.c_str()); }

void tell_page_ended(const session::Driver &driver, bool last)
{
    const session::battle_outcome &o = driver.outcome();
    long passes = driver.last_pass() > 0 ? driver.last_pass() : 0;
    page_ended(o.winner, o.start.player, o.left.player, o.start.computer, o.left.computer, static_cast<int>(passes),
               session::battle_length(passes).c_str(), static_cast<int>(passes), last ? 1 : 0);
}

void tell_page_quit() { page_quit(); }

void PageFront::after_battle(const session::battle_entry &, const session::Driver &driver)
{
    tell_page_ended(driver, false);
}

std::vector<session::setting_row> PageFront::setting_rows() const
{
    // The page has no window of its own, and keeps no replays.
    return {session::setting_row::volume, session::setting_row::assist};
}

void PageFront::screen_shown(const char *name) { page_screen(name); }

}
