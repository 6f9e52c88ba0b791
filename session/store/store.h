// Where the front end keeps what it remembers between runs: the player's
// settings and progress, each a small text by a fixed name. On a desktop a
// store is a folder (the settings in $XDG_CONFIG_HOME/vorn, the progress in
// $XDG_STATE_HOME/vorn); the page keeps its texts in the browser's local
// storage.
#pragma once

#include <functional>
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
    // Changes the text under `name` so that two games at once lose nothing
    // of each other's: the text as it stands now is read again and handed
    // to `change` (got::none with "" when there is none yet), which makes
    // the new text from it, or refuses with why; the new text is then
    // written as `write` writes it. No other process of the player's
    // changes it in between. False, with why, when the text cannot be read,
    // `change` refused or the new text cannot be written.
    using text_change = std::function<bool(got now, const std::string &text, std::string &out, std::string &why)>;
    virtual bool update(const std::string &name, const text_change &change, std::string &why);
    // Keeps what is under `name` beside it as `name`.bad, in place of an
    // older one, and leaves `name` empty; false, with why, when it cannot.
    virtual bool set_aside(const std::string &name, std::string &why) = 0;
    // Where the text of `name` is, for the player: a file, or the page's
    // storage.
    virtual std::string where(const std::string &name) const = 0;
};

// A folder of the user's: made when first written to (with the user's
// permissions only), and written to only while it is a real folder of the
// player's own (not a link, not someone else's), kept for the player
// alone. Each text is written whole into a new file beside its
// name and renamed over it, so a crash leaves either the old text or the
// new; nothing is written through a link.
class FolderStore : public Store {
public:
    explicit FolderStore(std::string folder) : folder_(std::move(folder)) {}
    got read(const std::string &name, std::string &text, std::string &why) override;
    bool write(const std::string &name, const std::string &text, std::string &why) override;
    bool set_aside(const std::string &name, std::string &why) override;
    // Under a lock (flock) on `name`.lock beside the text, which every
    // update of it takes and which stays in the folder.
    bool update(const std::string &name, const text_change &change, std::string &why) override;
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
