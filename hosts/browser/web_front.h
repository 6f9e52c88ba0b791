// The front end in the page: the settings and the progress in the page's
// local storage, the screens told to the page, and each battle's result.
#pragma once

#include "frontend.h"
#include "store.h"

namespace web {

// The browser's local storage, a text by its name under "vorn.".
class PageStore : public session::Store {
public:
    got read(const std::string &name, std::string &text, std::string &why) override;
    bool write(const std::string &name, const std::string &text, std::string &why) override;
    void set_aside(const std::string &name) override;
    std::string where(const std::string &name) const override { return "the page's storage (vorn." + name + ")"; }
};

class PageFront : public session::FrontHost {
public:
    void after_battle(const session::battle_entry &b, const session::Driver &driver) override;
    std::vector<session::setting_row> setting_rows() const override;
    void screen_shown(const char *name) override;
};

// The player quit the front end: the page says so and offers to start again.
void tell_page_quit();

// Tells the page how a battle ended; `last` says whether the game then
// stops (a battle named by the page's parameters) or goes on (the front
// end).
void tell_page_ended(const session::Driver &driver, bool last);

}
