/*
 * Makes the header and marks of a replay, reads a whole replay back, and compares its data hashes
 * with the files in use now. The text is a header of # lines, then events with pass marks among
 * them, then the last pass and the ending. read_replay looks for the very words that header_text,
 * mark_line and end_text write, so both sides must change together. It goes through the lines
 * once, the header loop leaving its position to the event loop, and stops at the first line that
 * breaks a rule.
 */
#include "replay.h"

#include "datahash.h"
#include "lines.h"
#include "numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace session {

namespace {

// The blank at the end belongs to it: the format number follows directly.
const char *const MAGIC = "# vorn replay ";

// The winner counts only when a side was wiped out: above 0 is the player, anything else the
// computer. read_replay turns these words back into 1 and -1.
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

// The largest limit passed in, 4294967295, has ten digits, so text of more than 12 characters is
// refused unread. `out` is written only on success.
bool number(const std::string &s, unsigned long long hi, unsigned long long &out)
{
    long long v;
    if (s.size() > 12 || !parse_number(s, 0, static_cast<long long>(hi), v, sign::none))
        return false;
    out = static_cast<unsigned long long>(v);
    return true;
}

// Capital digits are refused, as sha256_file gives lowercase ones.
bool is_sha256(const std::string &s)
{
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// "# KEY REST": the first word after the '#' and the rest of the line.
bool comment(const std::string &text, std::string &key, std::string &rest)
{
    size_t p = text.find_first_not_of(" \t");
    if (p == std::string::npos || text[p] != '#')
        return false;
    key.clear();
    rest.clear();
    p = text.find_first_not_of(' ', p + 1);
    // A bare "#" is still a comment, with an empty key.
    if (p == std::string::npos)
        return true;
    // "# data vornmap.map unreadable" gives the key "data" and the rest "vornmap.map unreadable";
    // extra blanks around the rest are dropped.
    size_t e = text.find(' ', p);
    key = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
    size_t r = e == std::string::npos ? std::string::npos : text.find_first_not_of(' ', e);
    if (r != std::string::npos)
        rest = text.substr(r);
    while (!rest.empty() && rest.back() == ' ')
        rest.pop_back();
    return true;
}

}

// Hashes the files as they are at this moment, so it must run with the battle's map and folder
// already set. The program's name is left to the caller.
replay_header header_for(unsigned int seed)
{
    replay_header h;
    h.seed = seed;
    for (const data_file &f : battle_files())
        h.data.emplace_back(f.role, sha256_file(f.path));
    return h;
}

std::string header_text(const replay_header &h)
{
    std::string t = MAGIC + std::to_string(REPLAY_FORMAT) + "\n";
    t += "# seed " + std::to_string(h.seed) + "\n";
    // An empty hash would be refused when the replay is read, so the word "unreadable" takes its
    // place.
    for (const auto &d : h.data)
        t += "# data " + d.first + " " + (d.second.empty() ? "unreadable" : d.second) + "\n";
    t += "# program " + h.program + "\n";
    return t;
}

std::string mark_line(long pass) { return "# pass " + std::to_string(pass) + "\n"; }

// The last pass must stand before the ending, since read_replay refuses an end without it: pass
// 120 left by Esc gives "# last pass 120", then "# ended esc".
std::string end_text(long last_pass, ending how, int winner)
{
    return "# last pass " + std::to_string(last_pass) + "\n# ended " + ending_word(how, winner) + "\n";
}

std::vector<std::string> differing_data(const replay_header &h)
{
    std::vector<std::string> differ;
    for (const data_file &f : battle_files())
        for (const auto &d : h.data)
            if (d.first == f.role && sha256_file(f.path) != d.second)
                differ.push_back(f.role);
    return differ;
}

std::string differing_data_message(const replay_header &h, const std::string &file)
{
    std::vector<std::string> differ = differing_data(h);
    if (differ.empty())
        return "";
    std::string names;
    for (const std::string &d : differ)
        names += (names.empty() ? "" : ", ") + d;
    return file + " was recorded on other data: " + names + (differ.size() == 1 ? " differs" : " differ") +
           " from the data folder's";
}

bool read_replay(const std::string &path, replay &r, std::string &problem)
{
    // On failure `r` may hold the part read so far, so it is of use only after true.
    r = replay{};
    std::vector<text_line> lines;
    if (!read_lines(path, "replay", lines, problem))
        return false;
    // A line without its line end was cut while being written and may still look whole: "# pass
    // 12" could be the start of "# pass 120".
    if (!lines.empty() && !lines.back().ended)
        lines.pop_back();

    size_t i = 0;
    auto bad = [&](int line, const std::string &why) {
        problem = path + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    if (lines.empty())
        return bad(1, "an empty replay");
    const std::string &first = lines[0].text;
    // Tested apart from the format number, so that a replay of another format gets a different
    // message from a file that is no replay.
    if (first.compare(0, std::string(MAGIC).size(), MAGIC) != 0)
        return bad(1,
                   "not a replay: it does not begin with '" + std::string(MAGIC) + std::to_string(REPLAY_FORMAT) + "'");
    if (first != MAGIC + std::to_string(REPLAY_FORMAT))
        return bad(1, "a replay in a format this program does not know: " + shown_line(first));

    // The header: seed, the seven data files, the program, in any order.
    std::vector<std::string> roles;
    for (const data_file &f : battle_files())
        roles.push_back(f.role);
    bool seed_seen = false, program_seen = false;
    // The first line that is not one of the three kinds ends the header, even a plain comment, and
    // stays for the event loop to read.
    for (i = 1; i < lines.size(); i++) {
        const text_line &l = lines[i];
        std::string key, rest;
        if (!comment(l.text, key, rest) || (key != "seed" && key != "data" && key != "program"))
            break;
        if (key == "seed") {
            unsigned long long v;
            if (seed_seen || !number(rest, 4294967295ULL, v))
                return bad(l.number, seed_seen ? "a second seed" : "a bad seed: " + shown_line(rest));
            r.header.seed = static_cast<unsigned int>(v);
            seed_seen = true;
        } else if (key == "program") {
            if (program_seen || rest.empty())
                return bad(l.number, program_seen ? "a second program line" : "a program line without a name");
            r.header.program = rest;
            program_seen = true;
        } else {
            size_t space = rest.find(' ');
            // Without a blank the whole rest is the role and the hash is empty, which the test
            // below refuses.
            std::string role = rest.substr(0, space), hash = space == std::string::npos ? "" : rest.substr(space + 1);
            if (std::find(roles.begin(), roles.end(), role) == roles.end())
                return bad(l.number, "not a data file of the game: " + shown_line(role));
            for (const auto &d : r.header.data)
                if (d.first == role)
                    return bad(l.number, "a second data line for " + role);
            if (!is_sha256(hash) && hash != "unreadable")
                return bad(l.number, "not a SHA-256 for " + role + ": " + shown_line(hash));
            r.header.data.emplace_back(role, hash);
        }
    }
    // Something missing is reported at the line where the header stopped, or one past the last
    // line when the file stops there.
    int after_header = i < lines.size() ? lines[i].number : lines.back().number + 1;
    // A file that ends right after a full header is accepted, as a cut replay without events.
    if (i == lines.size() && !(seed_seen && program_seen && r.header.data.size() == roles.size()))
        return bad(after_header, "the replay ends in its header");
    if (!seed_seen)
        return bad(after_header, "the header has no seed line");
    for (const std::string &role : roles)
        if (std::none_of(r.header.data.begin(), r.header.data.end(), [&](const auto &d) { return d.first == role; }))
            return bad(after_header, "the header has no data line for " + role);
    if (!program_seen)
        return bad(after_header, "the header has no program line");

    // The events, with the marks of what is complete, then the end.
    long mark = 0, latest = 0;
    bool ended_seen = false, last_seen = false;
    for (; i < lines.size(); i++) {
        const text_line &l = lines[i];
        std::string key, rest;
        if (comment(l.text, key, rest)) {
            unsigned long long v = 0;
            // "last" counts only with "pass " behind it; any other "# last" line is a plain
            // comment.
            if (key == "pass" || (key == "last" && rest.compare(0, 5, "pass ") == 0)) {
                std::string n = key == "pass" ? rest : rest.substr(5);
                if (!number(n, 2147483647ULL, v))
                    return bad(l.number, "a bad pass number: " + shown_line(n));
                if (last_seen)
                    return bad(l.number, "a mark after the replay's last pass");
                // A mark may repeat the pass of the newest event or of the mark before it, but not
                // go back.
                if (static_cast<long>(v) < latest || static_cast<long>(v) < mark)
                    return bad(l.number, "out of order: pass " + std::to_string(v) + " after pass " +
                                             std::to_string(std::max(latest, mark)));
                mark = static_cast<long>(v);
                last_seen = key == "last";
            } else if (key == "ended") {
                if (!last_seen || ended_seen)
                    return bad(l.number, ended_seen ? "a second end" : "an end without a last pass before it");
                ended_seen = true;
                if (rest == "player won" || rest == "computer won") {
                    r.how = ending::wiped_out;
                    r.winner = rest == "player won" ? 1 : -1;
                } else if (rest == "esc") {
                    r.how = ending::esc;
                } else if (rest == "window closed") {
                    r.how = ending::closed;
                } else {
                    return bad(l.number, "an unknown end: " + shown_line(rest));
                }
            }
            // Any other comment is a comment.
            continue;
        }
        if (l.text.find_first_not_of(" \t\v\f\r") == std::string::npos)
            continue;
        event e;
        std::string why;
        if (!parse_event(l.text, e, why))
            return bad(l.number, why + ": " + shown_line(l.text));
        if (last_seen)
            return bad(l.number, "an event after the replay's last pass: " + shown_line(l.text));
        // A mark closes its pass: after "# pass 40" an event of pass 40 is refused, while several
        // of pass 41 may follow each other.
        if (e.pass < latest || e.pass <= mark)
            return bad(l.number, "out of order: an event of pass " + std::to_string(e.pass) + " after pass " +
                                     std::to_string(std::max(latest, mark)));
        latest = e.pass;
        e.line = l.number;
        r.events.push_back(e);
    }
    // A file with a last pass but no ending was cut between the two lines and counts as cut.
    r.complete = last_seen && ended_seen;
    if (!r.complete)
        r.how = ending::none, r.winner = 0;
    // Only a mark vouches for a pass. With "# pass 41" as the last mark, events of pass 42 are
    // dropped below; they are in order, so taking them from the back is enough.
    r.last_pass = mark;
    // A cut replay may hold the first events of the pass it was cut in.
    while (!r.events.empty() && r.events.back().pass > r.last_pass)
        r.events.pop_back();
    return true;
}

}
