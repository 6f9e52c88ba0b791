#include "session/store/toml_text.h"

#include <sstream>

namespace session {

namespace {

std::string where(const toml::source_region &r) { return "line " + std::to_string(r.begin.line) + ": "; }

}

bool parse_toml(const std::string &text, toml::table &out, std::string &why)
{
#if TOML_EXCEPTIONS
    try {
        out = toml::parse(text);
    } catch (const toml::parse_error &e) {
        why = where(e.source()) + std::string(e.description());
        return false;
    }
    return true;
#else
    toml::parse_result r = toml::parse(text);
    if (!r) {
        why = where(r.error().source()) + std::string(r.error().description());
        return false;
    }
    out = std::move(r).table();
    return true;
#endif
}

std::string toml_text(const toml::table &t, const std::string &comment)
{
    std::ostringstream o;
    std::istringstream lines(comment);
    for (std::string l; std::getline(lines, l);)
        o << (l.empty() ? "#" : "# " + l) << "\n";
    o << toml::toml_formatter{t} << "\n";
    return o.str();
}

}
