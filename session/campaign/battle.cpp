/*
 * Turns the TOML text of a battle into a battle_def, and a battle's objectives into sentences.
 * battle_from_text first fills the result with the defaults of plain_battle, then parses the text
 * and lets `reader` walk the tables, so a key that is left out keeps its default. Each reading
 * method returns false through `fail` at a fault, and its callers pass that straight up, which
 * ends the reading. After a failure the result may be partly filled and only `problem` is of use.
 */
#include "session/campaign/battle.h"

#include "session/base/lines.h"
#include "session/run/outcome.h"
#include "session/store/toml_text.h"

#include <algorithm>
#include <initializer_list>

namespace session {

namespace {

// Coordinates run from 0 to SIDE - 1. The messages below spell out "0 to 99", so they have to
// change together with this.
constexpr int SIDE = 100;
// At 60 passes a second this is 2,160,000 passes, which fits even a 32-bit long.
constexpr long MOST_SECONDS = 36000;   // ten hours
constexpr size_t MOST_UNITS = 2000;    // in one list
constexpr size_t MOST_NAME = 40, MOST_BRIEF = 4000;
constexpr size_t MOST_VARIANTS = 99, MOST_OBJECTIVES = 16;

// Reads one battle file; the first fault found is its problem.
struct reader {
    // Put before every message, so that the reader of it knows which battle is meant.
    std::string label;
    std::string problem;

    // Returns false in every case, so that a caller can report and leave in one statement. A
    // problem already recorded is kept.
    bool fail(const std::string &where, const std::string &expected)
    {
        if (problem.empty())
            problem = label + ": " + where + ": expected " + expected;
        return false;
    }

    // Keys other than `known` are refused: a misspelt key would be left
    // out unseen.
    bool only(const toml::table &t, const std::string &where, std::initializer_list<const char *> known)
    {
        for (const auto &entry : t) {
            const std::string key(entry.first.str());
            if (std::none_of(known.begin(), known.end(), [&](const char *k) { return key == k; })) {
                std::string all;
                for (const char *k : known)
                    all += std::string(all.empty() ? "" : ", ") + k;
                // The key comes from the file, so it goes through shown_line, which cuts it and
                // escapes odd bytes. At the top level `where` is empty and its ": " is dropped.
                return fail(where + std::string(where.empty() ? "" : ": ") + shown_line(key), "one of the keys " + all);
            }
        }
        return true;
    }

    bool text(const toml::table &t, const char *key, size_t most, bool lines, std::string &out)
    {
        const toml::node *n = t.get(key);
        // A missing key is no fault: `out` keeps what the caller put there.
        if (!n)
            return true;
        auto v = n->value_exact<std::string>();
        // The size is counted in bytes, so a letter that UTF-8 writes as two bytes counts twice.
        bool ok = v && v->size() <= most;
        for (size_t i = 0; ok && v && i < v->size(); i++) {
            unsigned char c = static_cast<unsigned char>((*v)[i]);
            // Control bytes and DEL are refused, and a line feed passes only where `lines` is set;
            // a tab is refused even there. Bytes from 0x80 up pass, which lets UTF-8 text through.
            ok = c >= 0x20 ? c != 0x7F : (lines && c == '\n');
        }
        if (!ok)
            return fail(key, lines ? "a text of at most " + std::to_string(most) + " characters"
                                   : "one line of at most " + std::to_string(most) + " characters");
        out = *v;
        return true;
    }

    bool number(const toml::node *n, const std::string &where, long lo, long hi, long &out)
    {
        // value_exact does not convert, so 5.0 or "5" is refused where 5 is meant. A null node
        // gives an empty value and fails like a wrong type, so callers need not test for it.
        auto v = n ? n->value_exact<int64_t>() : std::optional<int64_t>();
        if (!v || *v < lo || *v > hi)
            return fail(where, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<long>(*v);
        return true;
    }

    bool optional_number(const toml::table &t, const char *key, const std::string &where, long lo, long hi, long &out)
    {
        const toml::node *n = t.get(key);
        // Without the key this succeeds and leaves `out` alone, so the caller must have set its
        // default beforehand.
        return !n || number(n, where + std::string(where.empty() ? "" : ": ") + key, lo, hi, out);
    }

    bool seconds(const toml::table &t, const char *key, const std::string &where, bool needed, long &passes)
    {
        const toml::node *n = t.get(key);
        std::string at = where + ": " + key;
        // When the key may be left out, `passes` keeps its default; hold relies on this for `by`.
        if (!n)
            return !needed || fail(at, "a number of seconds from 1 to " + std::to_string(MOST_SECONDS));
        long s;
        if (!number(n, at, 1, MOST_SECONDS, s))
            return false;
        // The file speaks of seconds and the battle counts passes, 60 to a second: 90 becomes
        // 5400.
        passes = s * 60;
        return true;
    }

    // [x, y] with both on the world.
    bool square(const toml::node *n, const std::string &where, int &x, int &y)
    {
        const toml::array *a = n ? n->as_array() : nullptr;
        // Looks at the size before indexing, and gives an empty value for a missing or non-integer
        // element, so the tests below can ask for both elements of an array of any shape.
        auto at = [&](size_t k) { return a && a->size() > k ? (*a)[k].value_exact<int64_t>() : std::nullopt; };
        if (!a || a->size() != 2 || !at(0) || !at(1) || *at(0) < 0 || *at(0) >= SIDE || *at(1) < 0 || *at(1) >= SIDE)
            return fail(where, "a square [x, y], each from 0 to 99");
        x = static_cast<int>(*at(0));
        y = static_cast<int>(*at(1));
        return true;
    }

    // [[x, y, "kind"], ...] of one side.
    bool units(const toml::node *n, const std::string &where, bool player, std::vector<placed_unit> &out)
    {
        const toml::array *a = n->as_array();
        if (!a || a->size() > MOST_UNITS)
            return fail(where, "a list of at most " + std::to_string(MOST_UNITS) + " units [x, y, \"kind\"]");
        for (size_t k = 0; k < a->size(); k++) {
            const toml::array *u = (*a)[k].as_array();
            auto at = [&](size_t i) { return u && u->size() > i ? (*u)[i].value_exact<int64_t>() : std::nullopt; };
            auto kind = u && u->size() == 3 ? (*u)[2].value_exact<std::string>() : std::nullopt;
            // The player's kinds have odd codes and the computer's the even code after each; 0
            // marks an unknown kind. So [10, 20, "archer"] is stored with code 3 for the player
            // and 4 for the computer.
            int code = kind ? (*kind == "swordsman" ? 1 : *kind == "archer" ? 3 : *kind == "caster" ? 5 : 0) : 0;
            if (!u || u->size() != 3 || !at(0) || !at(1) || *at(0) < 0 || *at(0) >= SIDE || *at(1) < 0 ||
                *at(1) >= SIDE || !code)
                return fail(where + ": unit " + std::to_string(k + 1),
                            "[x, y, \"kind\"] with x and y from 0 to 99 and the kind swordsman, archer or caster");
            // Units are appended in file order, and two on the same square are not refused here.
            out.push_back({static_cast<int>(*at(0)), static_cast<int>(*at(1)), player ? code : code + 1});
        }
        return true;
    }

    bool variant(const toml::table &t, const std::string &where, variant_def &v)
    {
        if (!only(t, where, {"name", "player", "computer"}) || !text(t, "name", MOST_NAME, false, v.name))
            return false;
        if (const toml::node *n = t.get("player")) {
            // Set as soon as the key is there, so that an empty list, which sets no units, can be
            // told from a key left out.
            v.sets_player = true;
            if (!units(n, where + ": player", true, v.player))
                return false;
        }
        if (const toml::node *n = t.get("computer")) {
            v.sets_computer = true;
            if (!units(n, where + ": computer", false, v.computer))
                return false;
        }
        return true;
    }

    bool level(const toml::table &t, const std::string &where, level_def &l)
    {
        if (!only(t, where, {"computer", "archers", "casters", "advance", "add", "band"}))
            return false;
        // Marks that the table was in the file, even when it is empty and all its values stay 0.
        l.given = true;
        // These start at 0 because optional_number leaves them alone when a key is missing. They
        // are longs for `number`, and the ranges given below make the casts to int lossless.
        long computer = 0, archers = 0, casters = 0, advance = 0;
        if (!optional_number(t, "computer", where, -1000, 1000, computer) ||
            !optional_number(t, "archers", where, -1000, 1000, archers) ||
            !optional_number(t, "casters", where, -1000, 1000, casters) ||
            !optional_number(t, "advance", where, -99, 99, advance))
            return false;
        l.computer = static_cast<int>(computer);
        l.archers = static_cast<int>(archers);
        l.casters = static_cast<int>(casters);
        l.advance = static_cast<int>(advance);
        // The added units are read as the computer's, so they get the even codes.
        if (const toml::node *n = t.get("add"); n && !units(n, where + ": add", false, l.add))
            return false;
        if (const toml::node *n = t.get("band")) {
            const toml::array *a = n->as_array();
            auto at = [&](size_t i) { return a && a->size() > i ? (*a)[i].value_exact<int64_t>() : std::nullopt; };
            // Low is tested against 0 and high against 100 only; low <= high covers the other two
            // bounds. [40, 60] passes and [60, 40] fails at the last test.
            if (!a || a->size() != 2 || !at(0) || !at(1) || *at(0) < 0 || *at(1) > 100 || *at(0) > *at(1))
                return fail(where + ": band", "[low, high], win rates in percent, 0 <= low <= high <= 100");
            l.band_low = static_cast<int>(*at(0));
            l.band_high = static_cast<int>(*at(1));
        }
        return true;
    }

    bool objective(const toml::table &t, const std::string &where, objective_def &o)
    {
        auto kind = t.get("kind") ? t.get("kind")->value_exact<std::string>() : std::nullopt;
        const objective_type kinds[] = {objective_type::survive, objective_type::hold, objective_type::keep,
                                        objective_type::within};
        // Matches the text against objective_key, so each spelling is kept in one place. A new
        // kind has to be added to `kinds`, to objective_key and to the switches here and in
        // objective_words, or files cannot name it. A missing or non-string kind matches nothing
        // and is refused below.
        const objective_type *k = std::find_if(std::begin(kinds), std::end(kinds),
                                               [&](objective_type c) { return kind && *kind == objective_key(c); });
        if (k == std::end(kinds))
            return fail(where + ": kind", "survive, hold, keep or within");
        o.kind = *k;
        if (!text(t, "name", MOST_NAME, false, o.name))
            return false;
        // The kind has to be known before the keys are checked, since each kind allows its own:
        // `area` is refused under survive, and `by` under within.
        switch (o.kind) {
        case objective_type::survive:
        case objective_type::within:
            return only(t, where, {"kind", "seconds", "name"}) && seconds(t, "seconds", where, true, o.passes);
        case objective_type::hold: {
            if (!only(t, where, {"kind", "area", "seconds", "by", "name"}) ||
                !seconds(t, "seconds", where, true, o.passes) || !seconds(t, "by", where, false, o.by_passes))
                return false;
            const toml::array *a = t.get("area") ? t.get("area")->as_array() : nullptr;
            // A single square is stored as an area whose corners are equal: [5, 7] gives x0 = x1 =
            // 5 and y0 = y1 = 7. The comma expression copies the corner only after `square`
            // succeeded, and ends in true so that the whole return is true.
            if (a && a->size() == 2)
                return square(t.get("area"), where + ": area", o.x0, o.y0) && (o.x1 = o.x0, o.y1 = o.y0, true);
            auto at = [&](size_t i) { return a && a->size() > i ? (*a)[i].value_exact<int64_t>() : std::nullopt; };
            bool ok = a && a->size() == 4;
            for (size_t i = 0; ok && i < 4; i++)
                ok = at(i) && *at(i) >= 0 && *at(i) < SIDE;
            // `ok` is tested first because it proves that all four numbers are present; only then
            // may they be read and compared. [10, 10, 12, 14] passes, [12, 10, 10, 14] does not.
            if (!ok || *at(0) > *at(2) || *at(1) > *at(3))
                return fail(where + ": area", "a square [x, y] or an area [x0, y0, x1, y1] with x0 <= x1, y0 <= y1, "
                                              "each from 0 to 99");
            o.x0 = static_cast<int>(*at(0));
            o.y0 = static_cast<int>(*at(1));
            o.x1 = static_cast<int>(*at(2));
            o.y1 = static_cast<int>(*at(3));
            return true;
        }
        case objective_type::keep:
            // The unit to keep is named by its square, stored like the single square of hold, with
            // both corners equal.
            return only(t, where, {"kind", "unit", "name"}) && square(t.get("unit"), where + ": unit", o.x0, o.y0) &&
                   (o.x1 = o.x0, o.y1 = o.y0, true);
        }
        return false;
    }

    // A list of tables ([[key]]), each read by `each`.
    template <typename T, typename F>
    bool tables(const toml::table &t, const char *key, size_t most, std::vector<T> &out, F each)
    {
        const toml::node *n = t.get(key);
        if (!n)
            return true;
        const toml::array *a = n->as_array();
        if (!a || a->size() > most)
            return fail(key, "at most " + std::to_string(most) + " tables [[" + key + "]]");
        for (size_t k = 0; k < a->size(); k++) {
            // Counted from 1 for people, so the second [[objective]] is reported as "objective 2".
            std::string where = std::string(key) + " " + std::to_string(k + 1);
            const toml::table *item = (*a)[k].as_table();
            if (!item)
                return fail(where, "a table [[" + std::string(key) + "]]");
            // The element is added with its defaults first and then filled in place, so a refused
            // table leaves a partly filled last element in `out`.
            out.emplace_back();
            if (!each(*item, where, out.back()))
                return false;
        }
        return true;
    }

    bool battle(const toml::table &t, battle_def &b)
    {
        if (!only(t, "", {"name", "brief", "map", "view_on_army", "variant", "level", "objective", "medals"}) ||
            !text(t, "name", MOST_NAME, false, b.name) || !text(t, "brief", MOST_BRIEF, true, b.brief) ||
            !text(t, "map", 255, false, b.map))
            return false;
        if (const toml::node *n = t.get("view_on_army")) {
            auto v = n->value_exact<bool>();
            if (!v)
                return fail("view_on_army", "true or false");
            b.view_on_army = *v;
        }
        // Read into a list of its own because `tables` appends: b.variants already holds the
        // default variant of plain_battle, which would stay in front of the file's. The file's
        // list replaces it only when it has at least one.
        std::vector<variant_def> variants;
        if (!tables(
                t, "variant", MOST_VARIANTS, variants,
                [&](const toml::table &v, const std::string &where, variant_def &d) { return variant(v, where, d); }))
            return false;
        if (!variants.empty())
            b.variants = std::move(variants);
        if (const toml::node *n = t.get("level")) {
            const toml::table *levels = n->as_table();
            if (!levels)
                return fail("level", "tables [level.easy], [level.normal], [level.hard]");
            for (const auto &[key, node] : *levels) {
                // A name that is no level gives a negative number. It must be refused before
                // b.levels is indexed with it.
                int k = level_of(std::string(key.str()));
                const toml::table *l = node.as_table();
                std::string where = "level." + shown_line(std::string(key.str()));
                if (k < 0 || !l)
                    return fail(where, "one of the tables [level.easy], [level.normal], [level.hard]");
                if (!level(*l, where, b.levels[k]))
                    return false;
            }
        }
        if (!tables(t, "objective", MOST_OBJECTIVES, b.objectives,
                    [&](const toml::table &o, const std::string &where, objective_def &d) {
                        return objective(o, where, d);
                    }))
            return false;
        if (const toml::node *n = t.get("medals")) {
            const toml::table *m = n->as_table();
            if (!m)
                return fail("medals", "a table [medals] with quick and left");
            // 0 stands for a medal that is not set. The file cannot write it, since both ranges
            // begin at 1. A `quick` of 120 seconds becomes 7200 passes.
            long quick = 0, left = 0;
            if (!only(*m, "medals", {"quick", "left"}) ||
                !optional_number(*m, "quick", "medals", 1, MOST_SECONDS, quick) ||
                !optional_number(*m, "left", "medals", 1, 10000, left))
                return false;
            b.medals.quick_passes = quick * 60;
            b.medals.left = static_cast<int>(left);
        }
        return true;
    }
};

}

// These are the words a battle file uses for `kind`, so changing one changes which files can be
// read.
const char *objective_key(objective_type k)
{
    switch (k) {
    case objective_type::survive: return "survive";
    case objective_type::hold: return "hold";
    case objective_type::keep: return "keep";
    case objective_type::within: return "within";
    }
    return "";
}

battle_def plain_battle(const std::string &id, const std::string &map)
{
    battle_def b;
    b.id = id;
    b.name = id;
    b.map = map;
    // A battle has at least one variant, even when its file names none; this one has only default
    // values.
    b.variants.resize(1);
    return b;
}

bool battle_from_text(const std::string &id, const std::string &label, const std::string &text, battle_def &out,
                      std::string &problem)
{
    // Everything in `out` from before is replaced, also when the text then turns out to be
    // unreadable. The map named here holds unless the file has a `map` key.
    out = plain_battle(id, "battles/" + id + ".map");
    toml::table t;
    std::string why;
    if (!parse_toml(text, t, why)) {
        problem = label + ": " + why;
        return false;
    }
    reader r{label, ""};
    if (!r.battle(t, out)) {
        problem = r.problem;
        return false;
    }
    return true;
}

std::string objective_words(const objective_def &o)
{
    // One square reads "5,7", a larger area "10,10 to 12,14"; equal corners tell them apart.
    auto squares = [&]() {
        std::string at = std::to_string(o.x0) + "," + std::to_string(o.y0);
        if (o.x1 != o.x0 || o.y1 != o.y0)
            at += " to " + std::to_string(o.x1) + "," + std::to_string(o.y1);
        return at;
    };
    switch (o.kind) {
    case objective_type::survive: return "Survive until " + battle_length(o.passes);
    case objective_type::hold:
        // The objective's name takes the place of the squares here and in keep; survive and within
        // do not show it. A by_passes of 0 means no time limit, so the " by" part is left out.
        return "Hold " + (o.name.empty() ? squares() : o.name) + " for " + battle_length(o.passes) +
               (o.by_passes ? " by " + battle_length(o.by_passes) : "");
    case objective_type::keep: return "Keep " + (o.name.empty() ? "your unit of " + squares() : o.name) + " alive";
    case objective_type::within: return "Win within " + battle_length(o.passes);
    }
    return "";
}

}
