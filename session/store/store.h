// Where the front end keeps what it remembers between runs: the player's
// settings and progress, each a small text by a fixed name. On a desktop a
// store is a folder (the settings in $XDG_CONFIG_HOME/vorn, the progress in
// $XDG_STATE_HOME/vorn); the page keeps its texts in the browser's local
// storage.
#pragma once

#include <string>

namespace session {

class Store {
public:
    virtual ~Store() = default;
    enum class got { text, none, unreadable };
    // The text kept under `name`: got::none when there is none yet,
    // got::unreadable (with why) when it is there but cannot be read.
    virtual got read(const std::string &name, std::string &text, std::string &why) = 0;
    // Keeps `text` under `name` in place of what was there; false, with why,
    // when it cannot (what was there is then left as it was).
    virtual bool write(const std::string &name, const std::string &text, std::string &why) = 0;
    // Keeps what is under `name` beside it as `name`.bad, in place of an
    // older one, and leaves `name` empty.
    virtual void set_aside(const std::string &name) = 0;
    // Where the text of `name` is, for the player: a file, or the page's
    // storage.
    virtual std::string where(const std::string &name) const = 0;
};

// A folder of the user's: made when first written to (with the user's
// permissions only). Each text is written whole into a new file beside its
// name and renamed over it, so a crash leaves either the old text or the
// new; nothing is written through a link.
class FolderStore : public Store {
public:
    explicit FolderStore(std::string folder) : folder_(std::move(folder)) {}
    got read(const std::string &name, std::string &text, std::string &why) override;
    bool write(const std::string &name, const std::string &text, std::string &why) override;
    void set_aside(const std::string &name) override;
    std::string where(const std::string &name) const override { return folder_ + "/" + name; }

private:
    std::string folder_;
};

// $XDG_CONFIG_HOME/vorn (default ~/.config/vorn) and $XDG_STATE_HOME/vorn
// (default ~/.local/state/vorn); "" without a home.
std::string config_folder();
std::string state_folder();

// The longest text a store reads: settings and progress are a few lines a
// battle.
constexpr long STORE_TEXT_MAX = 1 << 20;

}
