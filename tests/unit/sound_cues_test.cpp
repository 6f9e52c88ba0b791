// The sounds a battle starts, as every host plays them: each blow, shot,
// arrival and fall of a battle's trace heard in its pass, placed by the
// view, a crowd kept to a few voices that do not clip, and sound files
// that are missing or broken heard as silence.
#include "session/figures/events.h"
#include "session/figures/sound_cues.h"
#include "session/figures/sound_files.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "tests/support/fixtures.h"
#include "tools/datafiles/datafiles.h"

#include "game/vorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using session::sound_cue;
using session::sound_id;

// A data folder of the fixture sets with `map`, and the generator's sounds.
std::string battle_folder(const fixture::map_file &map, bool sounds = true)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, map);
    if (sounds)
        std::filesystem::copy(fixture::build_data_dir() + "/sounds", dir + "/sounds");
    return dir;
}

struct run {
    std::vector<sound_cue> cues;
    std::string trace;
    session::ending how = session::ending::none;
    session::battle_outcome outcome;
    std::vector<std::string> warnings;
};

// Plays the battle in `dir` in this process through the pass driver, with
// the input script `script`, up to pass `passes`; without `heard`, no
// sound is worked out at all; with `alerts`, they are switched on, as the
// front end does in its battles.
run play(const std::string &dir, long passes, const std::string &script = "", bool heard = true, bool alerts = false)
{
    run r;
    char home[4096];
    EXPECT_TRUE(getcwd(home, sizeof home));
    EXPECT_EQ(chdir(dir.c_str()), 0);
    session::Driver driver;
    std::vector<session::event> events;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        session::event e;
        std::string why;
        EXPECT_TRUE(session::parse_event(line, e, why)) << line << ": " << why;
        events.push_back(e);
    }
    driver.play(events);
    session::SoundBank bank;
    bank.load([&](const std::string &line) { r.warnings.push_back(line); });
    session::BattleEvents happenings;
    session::BattleAlerts calls(happenings);
    calls.switch_on(alerts);
    session::SoundCues cues(happenings, bank);
    cues.alerts_from(&calls);
    cues.keep_list(true);
    if (heard) {
        driver.watch(&happenings);
        driver.watch(&calls);
        driver.watch(&cues);
    }
    std::FILE *trace = std::tmpfile();
    driver.trace_to(trace);
    driver.stop_after(passes);
    testing::internal::CaptureStdout();   // the count line
    session::run_battle(driver, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(home), 0);
    std::rewind(trace);
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, trace)) > 0;)
        r.trace.append(buffer, got);
    (void)std::fclose(trace);   // only read back: closing it loses nothing
    r.cues = cues.started();
    r.how = driver.how_it_ended();
    r.outcome = driver.outcome();
    return r;
}

// ---- What the trace shows --------------------------------------------------

struct unit_state {
    int type, control, action, health;
};
struct shot_state {
    int type, destx, desty, x, y;
};
struct pass_state {
    std::map<int, unit_state> units;
    std::vector<shot_state> shots;
};

std::map<long, pass_state> read_trace(const std::string &text)
{
    std::map<long, pass_state> passes;
    std::istringstream in(text);
    pass_state *now = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string what;
        w >> what;
        if (what == "pass") {
            long p;
            w >> p;
            now = &passes[p];
        } else if (what == "guy" && now) {
            int id, type, control, x, y, action, set, health;
            w >> id >> type >> control >> x >> y >> action >> set >> health;
            now->units[id] = {type, control, action, health};
        } else if (what == "shot" && now) {
            int type, dir, sx, sy, dx, dy, x, y;
            w >> type >> dir >> sx >> sy >> dx >> dy >> x >> y;
            now->shots.push_back({type, dx, dy, x, y});
        }
    }
    return passes;
}

const char *launch_of(int unit_type)
{
    int shot = unit_type == 2 ? 1 : unit_type == 3 ? 2 : unit_type == 4 ? 3 : unit_type == 5 ? 4 : 0;
    return shot == 3 ? "bolt" : shot == 4 ? "fireball" : "bow";
}

// The sounds a duel's trace says each pass must start: a blow of each
// health lost (a sword's, or the shot of a shooter), a cry for each unit
// that begins to die, an arrival for each projectile at its end.
std::map<long, std::multiset<std::string>> heard_in(const std::string &trace)
{
    std::map<long, std::multiset<std::string>> want;
    auto passes = read_trace(trace);
    for (const auto &[p, now] : passes) {
        if (p == 0 || !passes.count(p - 1))
            continue;
        const pass_state &before = passes.at(p - 1);
        for (const auto &[id, u] : now.units) {
            if (!before.units.count(id))
                continue;
            const unit_state &was = before.units.at(id);
            int striker_type = -1;
            for (const auto &[other, o] : before.units)
                if (other != id)
                    striker_type = o.type;
            for (int b = 0; b < (was.health - u.health) / 5; b++)
                want[p].insert(striker_type >= 2   ? launch_of(striker_type)
                               : striker_type == 0 ? "sword-player"
                                                   : "sword-computer");
            if (u.action == vorn::DIE && was.action != vorn::DIE)
                want[p].insert(u.control == vorn::PLAYER ? "cry-player" : "cry-computer");
        }
        for (const shot_state &s : before.shots)
            if (std::abs(s.x) >= std::abs(s.destx) && std::abs(s.y) >= std::abs(s.desty))
                want[p].insert(s.type >= 2 ? "burst" : "hit");
    }
    return want;
}

TEST(SoundCues, ADuelIsHeardBlowForBlow)
{
    struct {
        const char *what;
        fixture::map_file map;
        std::vector<const char *> kinds;   // what must be among the sounds
    } cases[] = {
        {"swords", fixture::map_file().unit(5, 5, 1).unit(8, 5, 2), {"sword-player", "sword-computer"}},
        {"the computer's arrows", fixture::map_file().unit(5, 5, 1).unit(9, 5, 4), {"bow", "hit"}},
        {"the player's arrows", fixture::map_file().unit(5, 5, 3).unit(9, 5, 2), {"bow", "hit"}},
        {"bolts", fixture::map_file().unit(5, 5, 5).unit(9, 5, 2), {"bolt", "burst"}},
        {"fireballs", fixture::map_file().unit(5, 5, 1).unit(9, 5, 6), {"fireball", "burst"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = battle_folder(c.map);
        run r = play(dir, 3000);
        ASSERT_EQ(r.how, session::ending::wiped_out);
        EXPECT_TRUE(r.warnings.empty());
        // Hearing the battle changes nothing of it.
        EXPECT_EQ(play(dir, 3000, "", false).trace, r.trace);

        std::map<long, std::multiset<std::string>> got;
        for (const sound_cue &q : r.cues)
            if (q.sound != sound_id::ambient && q.sound != sound_id::victory && q.sound != sound_id::defeat)
                got[q.pass].insert(session::sound_name(q.sound));
        std::map<long, std::multiset<std::string>> want = heard_in(r.trace);
        EXPECT_EQ(got, want);
        for (const char *k : c.kinds)
            EXPECT_TRUE(std::any_of(r.cues.begin(), r.cues.end(), [&](const sound_cue &q) {
                return std::string(session::sound_name(q.sound)) == k;
            })) << k;

        // The wind from the first frame, the call after the last pass.
        ASSERT_GE(r.cues.size(), 2u);
        EXPECT_EQ(r.cues.front().pass, 0);
        EXPECT_EQ(r.cues.front().sound, sound_id::ambient);
        EXPECT_TRUE(r.cues.front().loop);
        EXPECT_EQ(r.cues.back().sound, r.outcome.winner > 0 ? sound_id::victory : sound_id::defeat);
        EXPECT_EQ(r.cues.back().pass, r.outcome.passes);
        EXPECT_EQ(r.cues.back().voice, session::PLAYER_VOICE);
    }
}

TEST(SoundCues, AStoppedBattleEndsWithoutACall)
{
    run r = play(battle_folder(fixture::map_file().unit(5, 5, 1).unit(8, 5, 2)), 40);
    ASSERT_EQ(r.how, session::ending::esc);
    ASSERT_FALSE(r.cues.empty());
    EXPECT_NE(r.cues.back().sound, sound_id::victory);
    EXPECT_NE(r.cues.back().sound, sound_id::defeat);
}

TEST(SoundCues, TheViewPlacesWhatIsHeard)
{
    // Where a sound is, against the view at (vx, vy): how loud, and to
    // which side.
    struct {
        int x, y, vx, vy;
        int least, most;   // volume
        int side;          // the pan's sign
    } cases[] = {
        {5, 5, 0, 0, 100, 100, 0},       // the view's middle
        {0, 5, 0, 0, 85, 99, -1},        // its left edge
        {10, 0, 0, 0, 85, 99, 1},        // its top right corner
        {55, 55, 50, 50, 100, 100, 0},   // the middle of a view moved away
        {11, 5, 0, 0, 30, 50, 1},        // just beyond its right edge
        {-1, 5, 0, 0, 30, 50, -1},       // just beyond its left
        {5, 30, 0, 0, 10, 29, 0},        // a score of squares below it
        {40, 40, 0, 0, 6, 15, 1},        // far off
        {99, 99, 0, 0, 0, 0, 1},         // across the world: not heard
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << c.vx << "," << c.vy);
        session::placing p = session::place(c.x, c.y, c.vx, c.vy);
        EXPECT_GE(p.volume, c.least);
        EXPECT_LE(p.volume, c.most);
        EXPECT_EQ((p.pan > 0) - (p.pan < 0), c.side);
        EXPECT_LE(std::abs(p.pan), 90);
    }

    // A duel far from the view is heard faintly, until the view is
    // scrolled onto it (both arrow keys held for 55 passes).
    std::string dir = battle_folder(fixture::map_file().unit(60, 60, 1).unit(63, 60, 2));
    run away = play(dir, 400);
    run there = play(dir, 400, "1 press right\n1 press down\n56 release right\n56 release down\n");
    auto loudest = [](const run &r) {
        int v = 0;
        for (const sound_cue &q : r.cues)
            if (q.pass > 60 && q.voice < session::BATTLE_VOICES)
                v = std::max(v, q.volume);
        return v;
    };
    EXPECT_GT(loudest(away), 0);
    EXPECT_GE(loudest(there), 2 * loudest(away));
}

// ---- A crowd -----------------------------------------------------------------

// The generator's sounds, as samples and lengths in passes.
struct sound_set {
    std::vector<int16_t> samples[session::SOUND_COUNT];
    long passes[session::SOUND_COUNT] = {};
};

sound_set generator_sounds()
{
    sound_set s;
    for (int k = 0; k < session::SOUND_COUNT; k++) {
        session::wav_info info;
        std::string problem;
        std::string path = fixture::build_data_dir() + "/" + session::sound_file(static_cast<sound_id>(k));
        EXPECT_TRUE(session::read_wav(path, info, problem, &s.samples[k])) << path << ": " << problem;
        s.passes[k] = (info.frames * 60 + info.rate - 1) / std::max(1, info.rate);
    }
    return s;
}

// The cues mixed as the window's mixer mixes them, at 22 050 Hz: each voice
// plays its sound until the next cue on it; the loudest sample of either
// side.
long mixed_peak(const std::vector<sound_cue> &cues, const sound_set &s, long last_pass)
{
    const long rate = 22050;
    long length = (last_pass + 300) * rate / 60;
    std::vector<long> left(length), right(length);
    for (size_t i = 0; i < cues.size(); i++) {
        const sound_cue &c = cues[i];
        long from = c.pass * rate / 60, to = length;
        for (size_t j = i + 1; j < cues.size(); j++)
            if (cues[j].voice == c.voice) {
                to = cues[j].pass * rate / 60;
                break;
            }
        const std::vector<int16_t> &a = s.samples[static_cast<int>(c.sound)];
        if (a.empty())
            continue;
        long gl = c.volume * std::min(100, 100 - c.pan), gr = c.volume * std::min(100, 100 + c.pan);
        for (long k = from; k < to; k++) {
            size_t at = static_cast<size_t>(k - from);
            if (at >= a.size() && !c.loop)
                break;
            long v = a[at % a.size()];
            left[k] += v * gl / 10000;
            right[k] += v * gr / 10000;
        }
    }
    long peak = 0;
    for (long k = 0; k < length; k++)
        peak = std::max({peak, std::abs(left[k]), std::abs(right[k])});
    return peak;
}

TEST(SoundCues, ACrowdNeitherClipsNorDrowns)
{
    // Two hundred of each side, of every type, face to face in the view's
    // corner; the player gives a move order in the thick of it.
    fixture::map_file map;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) {
            map.unit(x, y, static_cast<unsigned char>(1 + 2 * ((x + y) % 3)));
            map.unit(x, y + 12, static_cast<unsigned char>(2 + 2 * ((x + 2 * y) % 3)));
        }
    run r = play(battle_folder(map), 3000, "600 type m\n605 mouse 200 120\n605 buttons 1\n606 buttons 0\n");
    ASSERT_EQ(r.how, session::ending::wiped_out);
    sound_set s = generator_sounds();

    std::map<std::pair<long, int>, int> of_a_kind;
    std::map<int, sound_cue> playing;   // by voice
    long battle = 0;
    bool ordered = false;
    for (const sound_cue &c : r.cues) {
        ASSERT_GE(c.voice, 0);
        ASSERT_LT(c.voice, session::VOICES);
        ASSERT_GE(c.volume, 1);
        ASSERT_LE(c.volume, 100);
        if (c.voice < session::BATTLE_VOICES) {
            battle++;
            int &kind = of_a_kind[{c.pass, static_cast<int>(c.sound)}];
            EXPECT_LE(++kind, session::PER_PASS) << "pass " << c.pass << " " << session::sound_name(c.sound);
            // What a new sound cuts has been heard a fifth of a second.
            auto was = playing.find(c.voice);
            if (was != playing.end() && was->second.pass + s.passes[static_cast<int>(was->second.sound)] > c.pass) {
                EXPECT_GE(c.pass - was->second.pass, 12) << session::cue_line(c);
            }
            playing[c.voice] = c;
        }
        ordered = ordered || (c.sound == sound_id::move && c.pass == 605 && c.voice == session::PLAYER_VOICE);
    }
    // The battle is heard all along, and the player's order over it.
    EXPECT_GT(battle, r.outcome.passes / 10);
    EXPECT_TRUE(ordered);
    long peak = mixed_peak(r.cues, s, r.outcome.passes);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 8000);
}

// ---- Sound files -------------------------------------------------------------

datafiles::bytes bytes_of(const std::string &text) { return datafiles::bytes(text.begin(), text.end()); }

// A WAV file's header fields, for files made wrong on purpose.
datafiles::bytes wav(int format, int channels, int rate, int bits, long data_bytes, long declared = -1)
{
    auto le = [](datafiles::bytes &b, unsigned long v, int n) {
        for (int k = 0; k < n; k++)
            b.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    datafiles::bytes b = bytes_of("RIFF");
    le(b, 36 + static_cast<unsigned long>(data_bytes), 4);
    for (char ch : std::string("WAVEfmt "))
        b.push_back(static_cast<unsigned char>(ch));
    le(b, 16, 4);
    le(b, static_cast<unsigned long>(format), 2);
    le(b, static_cast<unsigned long>(channels), 2);
    le(b, static_cast<unsigned long>(rate), 4);
    le(b, static_cast<unsigned long>(rate * channels * bits / 8), 4);
    le(b, static_cast<unsigned long>(channels * bits / 8), 2);
    le(b, static_cast<unsigned long>(bits), 2);
    for (char ch : std::string("data"))
        b.push_back(static_cast<unsigned char>(ch));
    le(b, static_cast<unsigned long>(declared >= 0 ? declared : data_bytes), 4);
    b.resize(b.size() + static_cast<size_t>(data_bytes), 0x40);
    return b;
}

TEST(SoundCues, AMissingOrBrokenSoundIsSilentWithOneLine)
{
    std::string dir = battle_folder(fixture::map_file().unit(5, 5, 1).unit(8, 5, 2), false);
    std::filesystem::create_directory(dir + "/sounds");
    auto put = [&](sound_id s, const datafiles::bytes &b) {
        fixture::write_file(dir + "/" + session::sound_file(s), b);
    };
    struct {
        sound_id sound;
        datafiles::bytes file;   // none: missing
        const char *said;
        bool folder = false;
    } broken[] = {
        {sound_id::sword_player, {}, "missing"},
        {sound_id::sword_computer,
         {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "not a WAV file: it has no format chunk"},
        {sound_id::cry_player, bytes_of("not a sound at all"), "not a WAV file"},
        {sound_id::cry_computer, wav(2, 1, 22050, 4, 1000), "not plain samples (WAV format 2)"},
        {sound_id::hit, wav(1, 3, 22050, 16, 6000), "3 channels; a sound has 1 or 2"},
        {sound_id::burst, wav(1, 1, 4000, 8, 1000), "4000 samples a second; a sound has 8000 to 96000"},
        {sound_id::bow, wav(1, 1, 22050, 12, 1000), "12-bit samples in blocks of 1 bytes, which no player reads"},
        {sound_id::bolt, wav(1, 1, 22050, 16, 100, 100000), "cut off: its sound runs past the end of the file"},
        {sound_id::fireball, wav(1, 1, 22050, 16, 0), "no sound in it"},
        {sound_id::select, wav(1, 1, 8000, 8, 8000 * 61), "longer than 60 seconds"},
        {sound_id::victory, {}, "not a file", true},
    };
    for (const auto &b : broken)
        if (b.folder)
            std::filesystem::create_directory(dir + "/" + session::sound_file(b.sound));
        else if (!b.file.empty())
            put(b.sound, b.file);
    // The rest are good: a stereo float file among them.
    put(sound_id::defeat, wav(3, 2, 44100, 32, 8 * 4410));
    put(sound_id::ambient, datafiles::wav_file(std::vector<int16_t>(22050, 1000), 22050));
    put(sound_id::move, datafiles::wav_file(std::vector<int16_t>(2205, 1000), 22050));
    put(sound_id::attack, datafiles::wav_file(std::vector<int16_t>(2205, 1000), 22050));
    for (sound_id s : {sound_id::menu_move, sound_id::menu_choose, sound_id::menu_back, sound_id::alert})
        put(s, datafiles::wav_file(std::vector<int16_t>(2205, 1000), 22050));

    run r = play(dir, 3000);
    ASSERT_EQ(r.how, session::ending::wiped_out);
    ASSERT_EQ(r.warnings.size(), std::size(broken));
    for (const auto &b : broken) {
        std::string want = session::sound_file(b.sound) + ": " + b.said + "; that sound stays silent";
        EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), want), 1) << want;
        for (const sound_cue &c : r.cues)
            EXPECT_NE(c.sound, b.sound) << session::cue_line(c);
    }
    // What was good is heard: the wind, and the defeat when the player's
    // swordsman falls.
    ASSERT_FALSE(r.cues.empty());
    EXPECT_EQ(r.cues.front().sound, sound_id::ambient);
    EXPECT_EQ(r.cues.back().sound, r.outcome.winner > 0 ? sound_id::victory : sound_id::defeat);
    EXPECT_EQ(r.outcome.winner > 0 ? 1u : 2u, r.cues.size());

    // Without a sounds folder the battle is silent without a word.
    run quiet = play(battle_folder(fixture::map_file().unit(5, 5, 1).unit(8, 5, 2), false), 3000);
    EXPECT_EQ(quiet.how, session::ending::wiped_out);
    EXPECT_TRUE(quiet.warnings.empty());
    EXPECT_TRUE(quiet.cues.empty());
}

TEST(SoundCues, AUnitStruckOutOfViewCallsOnceInAWhile)
{
    // A swordsman of the player's fighting one of the computer's: far out
    // of the view at (0, 0), or in it; with the alerts on or off.
    struct {
        const char *what;
        int x;
        bool on;
        bool calls;
    } cases[] = {
        {"out of view", 40, true, true},
        {"in view", 5, true, false},
        {"alerts off", 40, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        run r = play(battle_folder(fixture::map_file().unit(c.x, 5, 1).unit(c.x + 1, 5, 2)), 700, "", true, c.on);
        std::vector<long> blows, calls;
        for (const sound_cue &q : r.cues) {
            if (q.sound == sound_id::sword_computer)
                blows.push_back(q.pass);
            if (q.sound == sound_id::alert) {
                calls.push_back(q.pass);
                EXPECT_EQ(q.voice, session::PLAYER_VOICE);
                EXPECT_GT(q.pan, 0) << "from the right, where the fight is";
            }
        }
        if (!c.calls) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_GE(blows.size(), 2u);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], blows[0]) << "the first blow calls";
        for (size_t i = 1; i < calls.size(); i++)
            EXPECT_GE(calls[i] - calls[i - 1], session::ALERT_QUIET) << "the same place keeps quiet a while";
    }
}

}
