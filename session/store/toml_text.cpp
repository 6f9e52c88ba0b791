#include "session/store/toml_text.h"

#include "session/base/lines.h"

#include <cstdio>
#include <sstream>

namespace session {

namespace {

// What the parser says is wrong, which may quote the text, as one line of
// printable text.
std::string parse_failure(const toml::source_region &r, std::string_view description)
{
    return "not TOML (line " + std::to_string(r.begin.line) + ": " + printable(std::string(description), 200) + ")";
}

// A walk over a text as TOML reads it, strings and comments stepped over,
// that counts how deep each key and value lies (the tables of a header and
// a dotted key, the arrays and inline tables around a value) and how many
// there are. It builds nothing, and goes no deeper into itself than the
// bound, so that any text costs it one pass.
class bounds_walk {
public:
    explicit bounds_walk(const std::string &text) : t(text) {}

    bool run(std::string &why)
    {
        int table_depth = 0;
        for (;;) {
            skip_space();
            if (at_end())
                return true;
            size_t before = i;
            if (c() == '[') {
                i++;
                bool array = !at_end() && c() == '[';
                if (array)
                    i++;
                int parts = key();
                table_depth = parts + (array ? 1 : 0);
                if (!count(table_depth, parts, why))
                    return false;
                while (!at_end() && c() == ']')
                    i++;
            } else {
                int parts = key();
                if (!count(table_depth + parts, parts, why))
                    return false;
                if (!at_end() && c() == '=') {
                    i++;
                    if (!value(table_depth + parts, why))
                        return false;
                }
            }
            if (i == before)
                i++;
        }
    }

private:
    const std::string &t;
    size_t i = 0;
    long line = 1;
    long entries = 0;

    bool at_end() const { return i >= t.size(); }
    char c() const { return t[i]; }
    void step()
    {
        if (t[i] == '\n')
            line++;
        i++;
    }
    void skip_blank()
    {
        while (!at_end() && (c() == ' ' || c() == '\t'))
            i++;
    }
    // Blanks, comments and line ends.
    void skip_space()
    {
        for (;;) {
            skip_blank();
            if (at_end())
                return;
            if (c() == '#')
                while (!at_end() && c() != '\n')
                    i++;
            else if (c() == '\n' || c() == '\r')
                step();
            else
                return;
        }
    }
    // A string of either quote, on one line or in three quotes over many;
    // one left open ends where TOML gives up on it.
    void skip_string()
    {
        const char q = c();
        const std::string three(3, q);
        const bool escapes = q == '"';
        if (t.compare(i, 3, three) == 0) {
            i += 3;
            while (!at_end()) {
                if (escapes && c() == '\\') {
                    step();
                    if (!at_end())
                        step();
                } else if (t.compare(i, 3, three) == 0) {
                    while (!at_end() && c() == q)
                        i++;
                    return;
                } else {
                    step();
                }
            }
            return;
        }
        i++;
        while (!at_end() && c() != '\n') {
            if (escapes && c() == '\\') {
                i++;
                if (!at_end() && c() != '\n')
                    i++;
            } else if (c() == q) {
                i++;
                return;
            } else {
                i++;
            }
        }
    }
    bool key_ends(char ch) const
    {
        return ch == '=' || ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == ',' || ch == '#' || ch == '\n' ||
               ch == '\r';
    }
    // A key, bare or quoted, dotted or not, up to what follows it: how many
    // parts it has.
    int key()
    {
        int parts = 1;
        for (;;) {
            skip_blank();
            if (at_end() || key_ends(c()))
                return parts;
            if (c() == '"' || c() == '\'')
                skip_string();
            else if (c() == '.') {
                parts++;
                i++;
            } else {
                i++;
            }
        }
    }
    bool count(int depth, long more, std::string &why)
    {
        entries += more;
        if (depth > TOML_DEPTH_MAX) {
            why = "line " + std::to_string(line) + ": keys and tables nested more than " +
                  std::to_string(TOML_DEPTH_MAX) + " deep";
            return false;
        }
        if (entries > TOML_ENTRIES_MAX) {
            why = "line " + std::to_string(line) + ": more than " + std::to_string(TOML_ENTRIES_MAX) +
                  " keys, tables and values";
            return false;
        }
        return true;
    }
    // The value of a key at `depth`: an array's values lie one deeper, an
    // inline table's keys as deep again as they have parts.
    bool value(int depth, std::string &why)
    {
        skip_blank();
        if (at_end())
            return true;
        if (c() == '"' || c() == '\'') {
            skip_string();
            return true;
        }
        if (c() == '[' || c() == '{') {
            const bool array = c() == '[';
            const char close = array ? ']' : '}';
            i++;
            for (;;) {
                skip_space();
                if (at_end())
                    return true;
                if (c() == close) {
                    i++;
                    return true;
                }
                size_t before = i;
                if (c() == ',') {
                    i++;
                } else if (array) {
                    if (!count(depth + 1, 1, why) || !value(depth + 1, why))
                        return false;
                } else {
                    int parts = key();
                    if (!count(depth + parts, parts, why))
                        return false;
                    if (!at_end() && c() == '=') {
                        i++;
                        if (!value(depth + parts, why))
                            return false;
                    }
                }
                if (i == before)
                    i++;
            }
        }
        // A number, a date, true or false.
        while (!at_end() && c() != ',' && c() != ']' && c() != '}' && c() != '#' && c() != '\n' && c() != '\r' &&
               c() != ' ' && c() != '\t')
            i++;
        return true;
    }
};

bool bare_key_char(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

void put_values(std::ostringstream &o, const toml::table &t)
{
    for (const auto &[k, v] : t)
        if (!v.is_table())
            o << toml_key(k.str()) << " = " << toml::toml_formatter{v} << "\n";
}

void put_tables(std::ostringstream &o, const toml::table &t, const std::string &path)
{
    for (const auto &[k, v] : t) {
        const toml::table *sub = v.as_table();
        if (!sub)
            continue;
        std::string here = (path.empty() ? "" : path + ".") + toml_key(k.str());
        // A table of tables alone needs no header of its own.
        bool values = sub->empty();
        for (const auto &kv : *sub)
            values = values || !kv.second.is_table();
        if (values) {
            o << "\n[" << here << "]\n";
            put_values(o, *sub);
        }
        put_tables(o, *sub, here);
    }
}

}

bool toml_within_bounds(const std::string &text, std::string &why) { return bounds_walk(text).run(why); }

bool parse_toml(const std::string &text, toml::table &out, std::string &why)
{
    if (!toml_within_bounds(text, why))
        return false;
#if TOML_EXCEPTIONS
    try {
        out = toml::parse(text);
    } catch (const toml::parse_error &e) {
        why = parse_failure(e.source(), e.description());
        return false;
    }
    return true;
#else
    toml::parse_result r = toml::parse(text);
    if (!r) {
        why = parse_failure(r.error().source(), r.error().description());
        return false;
    }
    out = std::move(r).table();
    return true;
#endif
}

std::string toml_key(std::string_view key)
{
    bool bare = !key.empty();
    for (char ch : key)
        bare = bare && bare_key_char(ch);
    if (bare)
        return std::string(key);
    // In single quotes where nothing in it needs an escape, as toml++
    // writes a string.
    bool literal = true;
    for (char ch : key)
        literal = literal && ch != '\'' && ch != 0x7F && static_cast<unsigned char>(ch) >= 0x20;
    if (literal)
        return "'" + std::string(key) + "'";
    std::string out = "\"";
    for (char ch : key) {
        unsigned char u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char esc[8];
                (void)std::snprintf(esc, sizeof esc, "\\u%04X", u);   // six letters, always
                out += esc;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string toml_text(const toml::table &t, const std::string &comment)
{
    std::ostringstream o;
    std::istringstream lines(comment);
    for (std::string l; std::getline(lines, l);)
        o << (l.empty() ? "#" : "# " + l) << "\n";
    put_values(o, t);
    put_tables(o, t, "");
    return o.str();
}

}
