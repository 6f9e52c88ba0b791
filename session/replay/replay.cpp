/*
 * Writes the text around a battle's events and reads a whole replay back. `read_replay` goes
 * through the file once, moving from the first line to the header and then to the body, and checks
 * the order of passes as it goes. For streamed events it then hands the still open file to a
 * replay_stream, which parses the body again while the battle plays. The writers and the reader
 * must agree word for word: a change in `header_text`, `mark_line` or `end_text` needs its match
 * in the lambdas of `read_replay`.
 */
#include "session/replay/replay.h"

#include "session/base/lines.h"
#include "session/base/numbers.h"
#include "session/replay/datahash.h"
#include "session/replay/replay_map.h"

#include "game/vorn.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace session {

namespace {

// The space at the end lets the reader test these words apart from the format number that follows
// them.
const char *const MAGIC = "# vorn replay ";

// The words are the ones the "ended" branch of `read_replay` compares with. A winner of 0 or less
// counts as the computer, and ending::none gives an empty word, which the reader refuses as an
// unknown end.
const char *ending_word(ending how, int winner)
{
    switch (how) {
    case ending::wiped_out: return winner > 0 ? "player won" : "computer won";
    case ending::esc: return "esc";
    case ending::closed: return "window closed";
    case ending::none: break;
    }
    return "";
}

// Takes unsigned decimal text from 0 to `hi`. Text over 12 characters is refused before parsing,
// which still leaves room for the largest limit used here, 4294967295 with its ten digits. `out`
// is left alone on failure.
bool number(const std::string &s, unsigned long long hi, unsigned long long &out)
{
    long long v;
    if (s.size() > 12 || !parse_number(s, 0, static_cast<long long>(hi), v, sign::none))
        return false;
    out = static_cast<unsigned long long>(v);
    return true;
}

std::string beyond_the_last(long pass)
{
    return "pass " + std::to_string(pass) + " is beyond the " + std::to_string(REPLAY_PASSES_MAX) +
           " passes (ten hours) a replay holds";
}

bool is_sha256(const std::string &s)
{
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// "# KEY REST": the first word after the '#' and the rest of the line.
bool comment(const std::string &text, std::string &key, std::string &rest)
{
    // Blanks before the '#' are allowed, and a bare "#" is a comment with an empty key. "#  seed
    // 1234 " gives the key "seed" and the rest "1234": spaces around the two parts go, while
    // spaces inside the rest stay, as names may hold them.
    size_t p = text.find_first_not_of(" \t");
    if (p == std::string::npos || text[p] != '#')
        return false;
    key.clear();
    rest.clear();
    p = text.find_first_not_of(' ', p + 1);
    if (p == std::string::npos)
        return true;
    size_t e = text.find(' ', p);
    key = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
    size_t r = e == std::string::npos ? std::string::npos : text.find_first_not_of(' ', e);
    if (r != std::string::npos)
        rest = text.substr(r);
    while (!rest.empty() && rest.back() == ' ')
        rest.pop_back();
    return true;
}

// A replay's events read from its file as they are played, from the first
// line after its header: the reader has checked them all already, so a
// line that is not an event in its order now (the file changed since) ends
// them there.
class replay_stream : public EventSource {
public:
    // The reader that checked them, which goes on with the same file.
    replay_stream(line_reader file, line_reader::place body, long last_pass)
        : file_(std::move(file)), body_(body), last_(last_pass)
    {
        // The file arrives standing wherever the checking read stopped, so it is put back to the
        // first body line.
        rewind();
    }
    bool next(event &e) override
    {
        text_line l;
        std::string problem, key, rest, why;
        while (!done_ && file_.next(l, problem)) {
            if (!l.ended || comment(l.text, key, rest) || l.text.find_first_not_of(" \t\v\f\r") == std::string::npos)
                continue;
            // Events of the same pass may follow each other, but an earlier pass ends the stream.
            // The test against `last_` does for streamed events what the trimming at the end of
            // `read_replay` does for kept ones: input after the last complete pass is not played.
            if (!parse_event(l.text, e, why) || e.pass < latest_ || e.pass > last_)
                break;
            latest_ = e.pass;
            e.line = static_cast<int>(l.number);
            return true;
        }
        // Stays set, so later calls give nothing until `rewind`.
        done_ = true;
        return false;
    }
    void rewind() override
    {
        latest_ = 0;
        // If the file cannot be moved back to the body, the stream simply has no events.
        done_ = !file_.go_to(body_);
    }

private:
    line_reader file_;
    line_reader::place body_;
    long last_;
    long latest_ = 0;
    bool done_ = false;
};

// A random battle's code as a replay may hold it: its letters, digits and
// dashes (whether it is a code is the battle maker's to say).
bool random_code_word(const std::string &s)
{
    return !s.empty() && s.size() <= 16 &&
           s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

// "NAME variant K level LEVEL map SHA-256".
bool battle_line(const std::string &rest, named_battle &b)
{
    std::vector<std::string> w;
    // Splits at every single space, so two spaces in a row make an empty word and the line no
    // longer has its seven. "siege variant 2 level hard map HASH" gives w[0] "siege", w[2] "2",
    // w[4] "hard" and w[6] the hash.
    for (size_t at = 0; at < rest.size();) {
        size_t space = rest.find(' ', at);
        w.push_back(rest.substr(at, space == std::string::npos ? std::string::npos : space - at));
        at = space == std::string::npos ? rest.size() : space + 1;
    }
    unsigned long long variant;
    auto word = [](const std::string &s) {
        return !s.empty() && s.size() <= 64 &&
               s.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") == std::string::npos;
    };
    // The count is tested first, because the tests after it index up to w[6]. Variants run from 1
    // to 99.
    if (w.size() != 7 || !word(w[0]) || w[1] != "variant" || !number(w[2], 99, variant) || variant < 1 ||
        w[3] != "level" || !word(w[4]) || w[5] != "map" || !is_sha256(w[6]))
        return false;
    // Replaces the whole battle, its random code included, which is why a random line is accepted
    // only after the battle line.
    b = named_battle{w[0], static_cast<int>(variant), w[4], w[6]};
    return true;
}

}

// Hashes the files as they are on disk at this moment. The program and the battle stay blank for
// the caller to fill in.
replay_header header_for(unsigned int seed)
{
    replay_header h;
    h.seed = seed;
    for (const data_file &f : battle_files())
        h.data.emplace_back(f.role, sha256_file(f.path));
    std::string name = map_name_now();
    for (const auto &d : h.data)
        if (d.first == vorn::format::MAP_FILE && !name.empty() && !d.second.empty()) {
            // Name and hash are set together or not at all: a map file that could not be hashed
            // leaves both empty, and `header_text` then writes no map line.
            h.map_name = name;
            h.map_hash = d.second;
        }
    return h;
}

std::string header_text(const replay_header &h)
{
    std::string t = MAGIC + std::to_string(REPLAY_FORMAT) + "\n";
    t += "# seed " + std::to_string(h.seed) + "\n";
    for (const auto &d : h.data)
        t += "# data " + d.first + " " + (d.second.empty() ? "unreadable" : d.second) + "\n";
    t += "# program " + h.program + "\n";
    if (!h.map_name.empty())
        t += "# map " + h.map_name + " " + h.map_hash + "\n";
    if (!h.battle.id.empty())
        t += "# battle " + h.battle.id + " variant " + std::to_string(h.battle.variant) + " level " + h.battle.level +
             " map " + h.battle.map_hash + "\n";
    // After the battle line: a reader that does not know it takes it for
    // the first comment of the events.
    if (!h.battle.id.empty() && !h.battle.random.empty())
        t += "# random " + h.battle.random + "\n";
    return t;
}

// The reader refuses an event whose pass is not above the last mark, so all events up to `pass`
// must be written before this line.
std::string mark_line(long pass) { return "# pass " + std::to_string(pass) + "\n"; }

std::string end_text(long last_pass, ending how, int winner, const std::string &note)
{
    // Each line of the note gets its own "# ", and a line end at the note's close adds no extra
    // line: "a\nb" and "a\nb\n" both give two. A note line must not begin with a word the body
    // reader acts on; one starting with "map ", for example, makes the replay unreadable.
    std::string notes;
    for (size_t at = 0; at < note.size();) {
        size_t end = note.find('\n', at);
        notes += "# " + note.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        at = end == std::string::npos ? note.size() : end + 1;
    }
    // The last pass goes before the end, since the reader refuses an end without it.
    return notes + "# last pass " + std::to_string(last_pass) + "\n# ended " + ending_word(how, winner) + "\n";
}

std::vector<std::string> differing_data(const replay_header &h)
{
    std::vector<std::string> differ;
    // The names come out in the order of battle_files(). A file recorded as "unreadable" always
    // counts as differing, because that word is never equal to a hash.
    for (const data_file &f : battle_files())
        for (const auto &d : h.data)
            if (d.first == f.role && sha256_file(f.path) != d.second)
                differ.push_back(f.role);
    return differ;
}

std::string differing_data_message(const replay_header &h, const std::string &file, bool map_given)
{
    std::vector<std::string> differ = differing_data(h);
    if (differ.empty())
        return "";
    std::string names;
    for (const std::string &d : differ)
        names += (names.empty() ? "" : ", ") + d;
    std::string said = file + " was recorded on other data: " + names + (differ.size() == 1 ? " differs" : " differ") +
                       " from the data folder's";
    // A replay from before maps were named: the battle may have been played
    // with --map.
    if (differ.size() == 1 && differ[0] == vorn::format::MAP_FILE && h.map_name.empty() && !map_given)
        said += " (a battle played on another map is watched with --map FILE)";
    return said;
}

bool read_replay(const std::string &path, replay &r, std::string &problem, replay_events events)
{
    // Filled in as lines are read, so after a false return it may hold part of a replay and must
    // not be used.
    r = replay{};
    // The header: seed, the seven data files, the program, in any order;
    // then the events, with the marks of what is complete, then the end.
    enum { first_line, in_header, in_body } at = first_line;
    std::vector<std::string> roles;
    for (const data_file &f : battle_files())
        roles.push_back(f.role);
    bool seed_seen = false, program_seen = false, map_seen = false, battle_seen = false;
    // `mark` is the last pass declared complete, `latest` the pass of the last event. After "#
    // pass 60" the next event must be of pass 61 or later, though a second mark for 60 is
    // accepted. As `mark` starts at 0, an event of pass 0 is refused.
    long mark = 0, latest = 0;
    bool ended_seen = false, last_seen = false;
    long last_whole = 0;   // the number of the last line read whole

    // Once the header is over, at line `after_header`: is it whole?
    auto header_done = [&](std::string &why) {
        // The comma sets the message and then yields false; the checks below use the same form.
        // Map, battle and random lines are optional and so are not asked for here.
        if (!seed_seen)
            return why = "the header has no seed line", false;
        for (const std::string &role : roles)
            if (std::none_of(r.header.data.begin(), r.header.data.end(),
                             [&](const auto &d) { return d.first == role; }))
                return why = "the header has no data line for " + role, false;
        if (!program_seen)
            return why = "the header has no program line", false;
        return true;
    };
    auto header_line = [&](const text_line &l, const std::string &key, const std::string &rest, std::string &why) {
        if (key == "seed") {
            unsigned long long v;
            if (seed_seen || !number(rest, 4294967295ULL, v))
                return why = seed_seen ? "a second seed" : "a bad seed: " + shown_line(rest), false;
            r.header.seed = static_cast<unsigned int>(v);
            seed_seen = true;
        } else if (key == "program") {
            if (program_seen || rest.empty())
                return why = program_seen ? "a second program line" : "a program line without a name", false;
            r.header.program = rest;
            program_seen = true;
        } else if (key == "map") {
            // Split at the last space, because a map's name may hold spaces itself. With no space
            // the whole text is taken for the hash, and the empty name is refused below.
            size_t space = rest.rfind(' ');
            std::string name = space == std::string::npos ? "" : rest.substr(0, space);
            std::string hash = space == std::string::npos ? rest : rest.substr(space + 1);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            if (map_seen)
                return why = "a second map line", false;
            if (name.empty())
                return why = "a map line without the map's name and SHA-256: " + shown_line(rest), false;
            if (!plain_map_name(name))
                return why = "not the name of a map in the data folder: " + shown_line(name), false;
            if (!is_sha256(hash))
                return why = "not a SHA-256 for the map " + shown_line(name) + ": " + shown_line(hash), false;
            r.header.map_name = name;
            r.header.map_hash = hash;
            map_seen = true;
        } else if (key == "battle") {
            if (battle_seen)
                return why = "a second battle line", false;
            if (!battle_line(rest, r.header.battle))
                return why = "not a battle's name, variant, level and map: " + shown_line(rest), false;
            battle_seen = true;
        } else if (key == "random") {
            if (!battle_seen || !r.header.battle.random.empty())
                return why = battle_seen ? "a second random line" : "a random line without a battle line before it",
                       false;
            if (!random_code_word(rest))
                return why = "not a random battle's code: " + shown_line(rest), false;
            r.header.battle.random = rest;
        } else {
            // Only "data" is left here, as the caller passes on no other key than the six. Each
            // role must be known and may come once, which lets the end of the read compare the
            // number of data lines with the number of roles.
            size_t space = rest.find(' ');
            std::string role = rest.substr(0, space), hash = space == std::string::npos ? "" : rest.substr(space + 1);
            if (std::find(roles.begin(), roles.end(), role) == roles.end())
                return why = "not a data file of the game: " + shown_line(role), false;
            for (const auto &d : r.header.data)
                if (d.first == role)
                    return why = "a second data line for " + role, false;
            if (!is_sha256(hash) && hash != "unreadable")
                return why = "not a SHA-256 for " + role + ": " + shown_line(hash), false;
            r.header.data.emplace_back(role, hash);
        }
        (void)l;
        return true;
    };
    auto body_line = [&](const text_line &l, std::string &why) {
        std::string key, rest;
        if (comment(l.text, key, rest)) {
            unsigned long long v = 0;
            // "last" counts only when "pass " follows, so "# last words" stays a plain comment. "#
            // last pass 1463" leaves "1463" in `n`.
            if (key == "pass" || (key == "last" && rest.compare(0, 5, "pass ") == 0)) {
                std::string n = key == "pass" ? rest : rest.substr(5);
                // This limit fits a 32-bit long, so the casts below cannot overflow; the real
                // limit of 2160000 passes is tested after it.
                if (!number(n, 2147483647ULL, v))
                    return why = "a bad pass number: " + shown_line(n), false;
                if (static_cast<long>(v) > REPLAY_PASSES_MAX)
                    return why = beyond_the_last(static_cast<long>(v)), false;
                if (last_seen)
                    return why = "a mark after the replay's last pass", false;
                if (static_cast<long>(v) < latest || static_cast<long>(v) < mark)
                    return why = "out of order: pass " + std::to_string(v) + " after pass " +
                                 std::to_string(std::max(latest, mark)),
                           false;
                // The last pass is a mark too, so `mark` ends as the replay's length. Once
                // `last_seen` is set, further marks and events are refused.
                mark = static_cast<long>(v);
                last_seen = key == "last";
            } else if (key == "map" || key == "battle" || key == "random") {
                // Refused rather than skipped, since these lines say which battle and map to load
                // and would come too late. A seed, data or program line here passes as a comment:
                // the header already had its own.
                return why = "a " + key + " line after the header", false;
            } else if (key == "ended") {
                if (!last_seen || ended_seen)
                    return why = ended_seen ? "a second end" : "an end without a last pass before it", false;
                ended_seen = true;
                if (rest == "player won" || rest == "computer won") {
                    r.how = ending::wiped_out;
                    r.winner = rest == "player won" ? 1 : -1;
                } else if (rest == "esc") {
                    r.how = ending::esc;
                } else if (rest == "window closed") {
                    r.how = ending::closed;
                } else {
                    return why = "an unknown end: " + shown_line(rest), false;
                }
            } else if (key == "practice") {
                r.practice = true;
            } else if (key == "objective") {
                // "1 met: Survive until 2:00", as the judge wrote it.
                size_t colon = rest.find(": ");
                std::string how = rest.substr(0, colon);
                r.judged = how.size() > 4 && how.compare(how.size() - 4, 4, " met") == 0    ? 1
                           : how.size() > 5 && how.compare(how.size() - 5, 5, " lost") == 0 ? -1
                                                                                            : 0;
                r.objective = r.judged && colon != std::string::npos ? shown_line(rest.substr(colon + 2)) : "";
            }
            // Any other comment is a comment.
            return true;
        }
        if (l.text.find_first_not_of(" \t\v\f\r") == std::string::npos)
            return true;
        event e;
        if (!parse_event(l.text, e, why))
            return why += ": " + shown_line(l.text), false;
        if (e.pass > REPLAY_PASSES_MAX)
            return why = beyond_the_last(e.pass), false;
        if (last_seen)
            return why = "an event after the replay's last pass: " + shown_line(l.text), false;
        // Several events may share a pass, so equal to `latest` is allowed, while equal to `mark`
        // is not: that pass was already declared complete.
        if (e.pass < latest || e.pass <= mark)
            return why = "out of order: an event of pass " + std::to_string(e.pass) + " after pass " +
                         std::to_string(std::max(latest, mark)),
                   false;
        latest = e.pass;
        e.line = static_cast<int>(l.number);
        // In the other two modes the event has been checked and is dropped, so memory does not
        // grow with the replay.
        if (events == replay_events::kept)
            r.events.push_back(e);
        return true;
    };

    line_reader file;
    line_reader::place body;
    auto each = [&](const text_line &l, const line_reader::place &here, std::string &why) {
        // A last line without its line end is where a cut replay stops.
        if (!l.ended)
            return true;
        last_whole = l.number;
        if (at == first_line) {
            at = in_header;
            // Tested in two steps to give two messages: "# vorn replay 2" has the right beginning
            // and fails only the whole comparison below, as an unknown format.
            if (l.text.compare(0, std::string(MAGIC).size(), MAGIC) != 0)
                return why = "not a replay: it does not begin with '" + std::string(MAGIC) +
                             std::to_string(REPLAY_FORMAT) + "'",
                       false;
            if (l.text != MAGIC + std::to_string(REPLAY_FORMAT))
                return why = "a replay in a format this program does not know: " + shown_line(l.text), false;
            return true;
        }
        if (at == in_header) {
            std::string key, rest;
            // The header ends at the first line that is not one of these six, even a blank one or
            // another comment. That line is not lost: it falls through to `body_line`.
            if (comment(l.text, key, rest) && (key == "seed" || key == "data" || key == "program" || key == "map" ||
                                               key == "battle" || key == "random"))
                return header_line(l, key, rest, why);
            if (!header_done(why))
                return false;
            at = in_body;
            // The place before this line, not after it, since it may itself be the first event and
            // the stream has to read it again.
            body = here;
        }
        return body_line(l, why);
    };
    if (!file.open(path, "replay", problem))
        return false;
    text_line line;
    // `here` is taken before each read, so `each` gets the place where its line begins.
    for (line_reader::place here = file.here(); file.next(line, problem); here = file.here()) {
        std::string why;
        if (!each(line, here, why)) {
            problem = path + ":" + std::to_string(line.number) + ": " + why;
            return false;
        }
    }
    // `next` returns false both at the end of the file and on a read error; only the error leaves
    // a message.
    if (!problem.empty())
        return false;
    auto bad = [&](long line, const std::string &why) {
        problem = path + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    // Also reached when the only line was cut before its line end.
    if (at == first_line)
        return bad(1, "an empty replay");
    if (at == in_header) {
        std::string why;
        // A replay cut right after a whole header is still accepted, with no events and a last
        // pass of 0. Otherwise the error names the line after the last whole one, where the header
        // should have gone on.
        if (!(seed_seen && program_seen && r.header.data.size() == roles.size()))
            return bad(last_whole + 1, "the replay ends in its header");
        if (!header_done(why))
            return bad(last_whole + 1, why);
    }
    // Both end lines are needed: a replay cut between them keeps its last pass but counts as
    // unfinished.
    r.complete = last_seen && ended_seen;
    if (!r.complete)
        r.how = ending::none, r.winner = 0;
    // With events up to pass 75 and the last mark at 60, the replay ends at 60 and the events of
    // 61 to 75 are dropped below. They are in pass order, so trimming from the back finds them
    // all.
    r.last_pass = mark;
    // A cut replay may hold the first events of the pass it was cut in.
    while (!r.events.empty() && r.events.back().pass > r.last_pass)
        r.events.pop_back();
    // The file is moved into the stream, so nothing after this may read from it. A replay that
    // stopped at its header has no body place to return to and gets no source.
    if (events == replay_events::streamed && at == in_body)
        r.source = std::make_shared<replay_stream>(std::move(file), body, r.last_pass);
    return true;
}

}
