/*
 * Turns the text of a score into parts whose notes sit on a grid of ticks. Each line is cut into
 * words and handed to one reader: heading words until the first part, then part lines and note
 * words. The reader carries what one word leaves for the next, such as the duration, the loudness
 * and the open repeats, so the words must be read in order. A fault in a line ends the reading,
 * with the line number in its message. The parts' lengths are compared only after the last line.
 */
#include "tools/mkmusic/score.h"

#include "session/base/numbers.h"

#include <cctype>
#include <sstream>

namespace music {

namespace {

struct reader {
    explicit reader(score &into) : s(into) {}
    score &s;
    // Empty until something is refused; begin_part relies on that to tell a bad number from an
    // unknown word.
    std::string problem;
    int line = 0;
    // Points into s.parts, so it is taken afresh after each push_back, which may move the parts.
    // Null means that the heading is still being read.
    part *current = nullptr;
    // What a part goes on with.
    long duration = TICKS;
    int velocity = 85, legato = 90;
    std::vector<size_t> repeat_starts;   // where each open { began in the notes
    std::vector<long> repeat_ticks;

    bool fail(const std::string &what)
    {
        problem = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool number(const std::string &word, long low, long high, long &out)
    {
        long long v = 0;
        bool ok = session::parse_number(word, low, high, v, session::sign::none);
        out = static_cast<long>(v);
        if (!ok)
            return fail("'" + word + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        return true;
    }

    bool decimal(const std::string &word, double low, double high, double &out)
    {
        std::istringstream in(word);
        in >> out;
        // The stream must have been read to its end: 20x gives 20 but leaves the x, and is
        // refused.
        if (!in || !in.eof() || out < low || out > high)
            return fail("'" + word + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        return true;
    }

    // "2", "1/2", "3/2": beats, into ticks.
    bool beats(const std::string &word, long &ticks)
    {
        size_t slash = word.find('/');
        long top = 0, bottom = 1;
        if (!number(word.substr(0, slash), 1, 64, top))
            return false;
        if (slash != std::string::npos && !number(word.substr(slash + 1), 1, 16, bottom))
            return false;
        // Only whole ticks are taken: 3/2 is 3 * 480 / 2 = 720, while 1/7 leaves a remainder of 4
        // and is refused.
        if (top * TICKS % bottom != 0)
            return fail("'" + word + "' beats do not fall on the grid of " + std::to_string(TICKS) + " a beat");
        ticks = top * TICKS / bottom;
        return true;
    }

    // "c4", "f#3", "bb2", "n36": a MIDI key.
    bool pitch(const std::string &word, int &key)
    {
        if (word.size() > 1 && word[0] == 'n') {
            long k;
            if (!number(word.substr(1), 0, 127, k))
                return false;
            key = static_cast<int>(k);
            return true;
        }
        static const int STEPS[7] = {9, 11, 0, 2, 4, 5, 7};   // a b c d e f g
        if (word.empty() || word[0] < 'a' || word[0] > 'g')
            return fail("'" + word + "' is not a pitch");
        int k = STEPS[word[0] - 'a'];
        size_t i = 1;
        // Starts after the letter, so in bb2 the first b is the note and the second the flat.
        for (; i < word.size() && (word[i] == '#' || word[i] == 'b'); i++)
            k += word[i] == '#' ? 1 : -1;
        long octave;
        if (i == word.size() || !number(word.substr(i), 0, 9, octave))
            return fail("'" + word + "' is not a pitch");
        // c4 gives 0 + 12 * 5 = 60 and bb2 gives 11 - 1 + 12 * 3 = 46. The range still needs its
        // check, as g#9 comes to 128.
        key = k + 12 * static_cast<int>(octave + 1);
        if (key < 0 || key > 127)
            return fail("'" + word + "' lies outside the keys");
        return true;
    }

    bool heading(const std::vector<std::string> &w)
    {
        const std::string &k = w[0];
        if (k == "loop" && w.size() == 1) {
            s.loop = true;
            return true;
        }
        if (w.size() != 2)
            return fail("'" + k + "' takes one value");
        if (k == "tempo")
            return decimal(w[1], 20, 300, s.tempo);
        if (k == "tail")
            return decimal(w[1], 0, 20, s.tail);
        if (k == "loudness")
            return decimal(w[1], -40, -6, s.loudness);
        long b;
        // A bad value makes number record its message, and the last line then returns false
        // without writing over it.
        if (k == "beats" && number(w[1], 1, 16, b)) {
            s.beats = static_cast<int>(b);
            return true;
        }
        return k == "beats" ? false : fail("'" + k + "' is not a word of a score");
    }

    bool begin_part(const std::vector<std::string> &w)
    {
        // After the name the words go in pairs, so their count is even; the loop below reads w[i +
        // 1] on the strength of that.
        if (w.size() < 4 || w.size() % 2 != 0 || w[2] != "program")
            return fail("a part is 'part NAME program P' with its channel, volume, pan and reverb after");
        s.parts.push_back(part{});
        current = &s.parts.back();
        current->name = w[1];
        current->channel = static_cast<int>(s.parts.size() - 1) % 16;
        if (current->channel >= 9)
            current->channel++;   // the drums' channel is asked for by name
        duration = TICKS, velocity = 85, legato = 90;
        for (size_t i = 2; i < w.size(); i += 2) {
            long v;
            const std::string &k = w[i];
            // Program and channel are written from 1 and kept from 0. A known word with a bad
            // number falls through to the last branch, which keeps the message that number left.
            if (k == "program" && number(w[i + 1], 1, 128, v))
                current->program = static_cast<int>(v - 1);
            else if (k == "channel" && number(w[i + 1], 1, 16, v))
                current->channel = static_cast<int>(v - 1);
            else if (k == "volume" && number(w[i + 1], 0, 127, v))
                current->volume = static_cast<int>(v);
            else if (k == "pan" && number(w[i + 1], 0, 127, v))
                current->pan = static_cast<int>(v);
            else if (k == "reverb" && number(w[i + 1], 0, 127, v))
                current->reverb = static_cast<int>(v);
            else
                return problem.empty() ? fail("'" + k + "' is not said of a part") : false;
        }
        return true;
    }

    bool word(const std::string &w)
    {
        part &p = *current;
        // Compared as whole words before pitches are tried, so f alone is a loudness and f4 a
        // note. The velocities are 40, 55, 70, 85, 100 and 115.
        static const char *LOUDNESS[] = {"pp", "p", "mp", "mf", "f", "ff"};
        for (int i = 0; i < 6; i++)
            if (w == LOUDNESS[i]) {
                velocity = 40 + 15 * i;
                return true;
            }
        if (w == "|") {
            // With 4 beats a bar, the part's length so far must be a multiple of 1920 ticks.
            if (p.length % (static_cast<long>(s.beats) * TICKS) != 0)
                return fail("a bar line in part " + p.name + " falls inside a bar");
            return true;
        }
        if (w == "{") {
            repeat_starts.push_back(p.notes.size());
            repeat_ticks.push_back(p.length);
            return true;
        }
        if (w[0] == '}') {
            long times;
            if (repeat_starts.empty())
                return fail("a '}' without its '{'");
            if (!number(w.substr(1), 2, 64, times))
                return false;
            size_t from = repeat_starts.back();
            long start = repeat_ticks.back(), span = p.length - start;
            repeat_starts.pop_back();
            repeat_ticks.pop_back();
            // Copied first, because push_back may move the notes and would lengthen the range
            // being read. For { c4:1 d4:1 }3 at tick 0 the span is 960, the copies start at 960
            // and 1920, and the part ends at 2880. An inner repeat closes first, so its copies are
            // already among the notes that an outer one takes.
            std::vector<note> body(p.notes.begin() + static_cast<long>(from), p.notes.end());
            for (long t = 1; t < times; t++)
                for (note n : body) {
                    n.at += t * span;
                    p.notes.push_back(n);
                }
            p.length += (times - 1) * span;
            return true;
        }
        if (w[0] == 'L') {
            long l;
            if (!number(w.substr(1), 10, 100, l))
                return false;
            legato = static_cast<int>(l);
            return true;
        }
        size_t colon = w.find(':');
        // Writes straight into duration, so a length given to a note or a rest also holds for the
        // words after it.
        if (colon != std::string::npos && !beats(w.substr(colon + 1), duration))
            return false;
        std::string what = w.substr(0, colon);
        if (what == "r") {
            p.length += duration;
            return true;
        }
        std::istringstream keys(what);
        std::string one;
        while (std::getline(keys, one, '+')) {
            int key = 0;
            if (!pitch(one, key))
                return false;
            // The notes of a chord share one start; the part moves on by the full duration only
            // after the loop. At 90 percent a beat is held for 480 * 90 / 100 = 432 ticks.
            p.notes.push_back({p.length, std::max(1L, duration * legato / 100), key, velocity});
        }
        p.length += duration;
        return true;
    }
};

}

bool read_score(const std::string &text, score &s, std::string &problem)
{
    // Clears what an earlier reading left. After a failure s holds what was read up to there.
    s = score{};
    reader r(s);
    std::istringstream lines(text);
    std::string l;
    while (std::getline(lines, l)) {
        r.line++;
        // A comment begins with a word that begins with '#' (a sharp is
        // inside its word).
        for (size_t at = l.find('#'); at != std::string::npos; at = l.find('#', at + 1))
            if (at == 0 || std::isspace(static_cast<unsigned char>(l[at - 1]))) {
                l.resize(at);
                break;
            }
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string one; in >> one;)
            w.push_back(one);
        if (w.empty())
            continue;
        // Once a part is open, heading words are no longer known: a later tempo 100 is read as
        // notes and refused as a pitch.
        bool ok = w[0] == "part" ? r.begin_part(w) : !r.current ? r.heading(w) : true;
        if (ok && r.current && w[0] != "part")
            for (const std::string &one : w)
                if (!(ok = r.word(one)))
                    break;
        if (!ok) {
            problem = r.problem;
            return false;
        }
    }
    if (!r.repeat_starts.empty()) {
        problem = "a '{' is never closed";
        return false;
    }
    if (s.parts.empty()) {
        problem = "the score has no part";
        return false;
    }
    for (const part &p : s.parts)
        s.length = std::max(s.length, p.length);
    if (s.loop)
        for (const part &p : s.parts)
            if (p.length != s.length) {
                problem = "part " + p.name + " lasts " + std::to_string(p.length / TICKS) + " beats and the piece " +
                          std::to_string(s.length / TICKS) + ", and it loops: every part fills it";
                return false;
            }
    return true;
}

// At tempo 100, tick 240 is half a beat, or 0.3 seconds. The cast comes before the division, which
// would otherwise drop the fraction of a beat.
double seconds_at(const score &s, long t) { return static_cast<double>(t) / TICKS * 60.0 / s.tempo; }

}
