// The game's music: its files made by the build from their scores, whole,
// going round without a click, the same bytes each time; the scores' faults
// refused; and the music following a battle as every host hears it.
#include "session/figures/events.h"
#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/figures/soundscape.h"
#include "session/front/frontend.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/store/store.h"
#include "tests/support/fixtures.h"
#include "tools/mkmusic/render.h"
#include "tools/mkmusic/score.h"

#include "game/vorn.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using session::music_id;

// Both banks as loaded in the data folder `dir`, with what they said.
std::vector<std::string> load_in(const std::string &dir, session::SoundBank &sounds, session::MusicBank &music)
{
    // The messages are kept in the order they came, and the tests compare the whole list. A
    // failure to change folder is returned as a message too, so it shows up in that comparison.
    std::vector<std::string> said;
    // The banks are looked for in the current folder, so the process goes there and must come
    // back, or later tests would run in the wrong place.
    char home[4096];
    if (!getcwd(home, sizeof home) || chdir(dir.c_str()) != 0)
        return {"cannot go to " + dir};
    session::load_banks(sounds, music, [&](const std::string &w) { said.push_back(w); });
    if (chdir(home) != 0)
        said.push_back("cannot come back");
    return said;
}

// One piece as samples, where 1.0 is full scale. The two sides have the same length.
struct decoded {
    int rate = 0, channels = 0;
    std::vector<float> left, right;
};

// Appends to d, so the caller passes an empty one. False means only that the file could not be
// opened as Ogg Vorbis.
bool decode(const std::string &path, decoded &d)
{
    OggVorbis_File f;
    if (ov_fopen(path.c_str(), &f) != 0)
        return false;
    // -1 asks for the stream now being read.
    vorbis_info *vi = ov_info(&f, -1);
    d.rate = static_cast<int>(vi->rate);
    d.channels = vi->channels;
    for (;;) {
        float **pcm;
        int section;
        // Returns the samples per channel, often fewer than asked for; 0 marks the end and a
        // negative number an error, and both leave the loop. The buffers belong to the library, so
        // they are copied before the next call.
        long n = ov_read_float(&f, &pcm, 4096, &section);
        if (n <= 0)
            break;
        d.left.insert(d.left.end(), pcm[0], pcm[0] + n);
        // The last channel is taken as the right one; with a single channel both sides get the
        // same samples.
        d.right.insert(d.right.end(), pcm[d.channels - 1], pcm[d.channels - 1] + n);
    }
    ov_clear(&f);
    return true;
}

// The largest jump between neighbouring samples in [from, to), where to may be at most the size.
// It starts at from + 1 because each sample is compared with the one before; a range of fewer than
// two samples gives 0.
float largest_step(const std::vector<float> &s, size_t from, size_t to)
{
    float most = 0;
    for (size_t i = from + 1; i < to; i++)
        most = std::max(most, std::fabs(s[i] - s[i - 1]));
    return most;
}

TEST(Music, EachPieceIsMadeDecodesAndGoesRoundWithoutAClick)
{
    for (int k = 0; k < session::MUSIC_COUNT; k++) {
        auto m = static_cast<music_id>(k);
        SCOPED_TRACE(session::music_name(m));
        std::string path = fixture::build_data_dir() + "/" + session::music_file(m), problem;
        ASSERT_TRUE(session::check_music_file(path, problem)) << problem;
        decoded d;
        ASSERT_TRUE(decode(path, d));
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, 2);
        double seconds = static_cast<double>(d.left.size()) / d.rate;
        // At 44100 samples a second, a looping piece needs at least 1984500 samples a side and one
        // heard once 352800.
        EXPECT_GE(seconds, session::music_loops(m) ? 45.0 : 8.0);
        for (const std::vector<float> *s : {&d.left, &d.right}) {
            // 2000 samples are about 45 ms at this rate: enough to show how steep the music is at
            // each end.
            const size_t n = s->size(), near = 2000;
            float peak = 0;
            for (float v : *s)
                peak = std::max(peak, std::fabs(v));
            // Reaching 1.0 would mean clipping; staying under 0.1 would mean a piece that is
            // nearly silent.
            EXPECT_LT(peak, 1.0f);
            EXPECT_GT(peak, 0.1f);
            if (session::music_loops(m)) {
                // The step from the last sample back to the first is no
                // larger than the largest one near it.
                float seam = std::fabs(s->front() - s->back());
                // The limit comes from the music itself, not from a fixed number. If the steepest
                // step near the ends is 0.05, a seam of 0.04 passes and one of 0.06 is a click.
                EXPECT_LE(seam, std::max(largest_step(*s, 0, near), largest_step(*s, n - near, n)));
            } else {
                // Heard once, it dies away.
                EXPECT_LT(std::fabs(s->back()), 0.001f);
            }
        }
    }
}

TEST(Music, AScoreMakesTheSameBytesEveryTime)
{
    std::string dir = fixture::temp_dir();
    for (const char *piece : {"victory", "fighting"}) {
        SCOPED_TRACE(piece);
        std::string out = dir + "/" + piece + ".ogg";
        auto r = fixture::run(std::string(VORN_MKMUSIC_PATH) + " --font " + VORN_SOUND_FONT + " " + VORN_SCORES_DIR +
                              "/" + piece + ".score " + out);
        ASSERT_EQ(r.status, 0) << r.out;
        // Compares whole files, not decoded sound. Anything that differs from run to run, such as
        // a random Ogg serial number or a time stamp, would fail here even if the music were the
        // same.
        EXPECT_EQ(fixture::read_file(out), fixture::read_file(fixture::build_data_dir() + "/music/" + piece + ".ogg"));
    }
}

TEST(Music, AScoreThatCannotBePlayedSaysWhereItIsWrong)
{
    const std::string head = "tempo 100\nbeats 4\n";
    struct {
        // The text expected at the start of the message. In the first case the bar line comes
        // after 1 + 2 = 3 beats of a bar of 4.
        std::string text, said;
    } cases[] = {
        {head + "part a program 1\nc4:1 d4:2 | e4:1 |", "line 4: a bar line in part a falls inside a bar"},
        {head + "part a program 1\nh4:1", "line 4: 'h4' is not a pitch"},
        {head + "part a program 1\ng#9:1", "line 4: 'g#9' lies outside the keys"},
        {head + "part a program 1\nc4:1/7", "line 4: '1/7' beats do not fall on the grid"},
        {head + "part a program 200\n", "line 3: '200' is not a number from 1 to 128"},
        {head + "part a program 1\n{ c4:1", "a '{' is never closed"},
        {head + "loop\npart a program 1\nc4:4 |\npart b program 1\nc4:8 |", "part a lasts 4 beats and the piece 8"},
        {head + "tempo fast\n", "line 3: 'fast' is not a number"},
        {head, "the score has no part"},
    };
    for (const auto &c : cases) {
        music::score s;
        std::string problem;
        EXPECT_FALSE(music::read_score(c.text, s, problem)) << c.text;
        // Searching backwards from position 0 can only match at the start, so the message may go
        // on after the expected words.
        EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
    }
    // A loop must last a whole number of the synthesizer's steps, or its
    // second time round would not be its first.
    music::score s;
    std::string problem;
    // The score itself is sound, and only render() refuses it. Three beats at 100 a minute last 3
    // * 60 / 100 = 1.8 s, which is not a whole multiple of the 0.64 s named in the message.
    ASSERT_TRUE(music::read_score("tempo 100\nbeats 3\nloop\npart a program 1\nc4:3 |", s, problem)) << problem;
    music::sound out;
    EXPECT_FALSE(music::render(s, VORN_SOUND_FONT, out, problem));
    EXPECT_NE(problem.find("0.64 s"), std::string::npos) << problem;
}

TEST(Music, TheBattleCallsForItsPiece)
{
    // Taken from the session code so that the cases sit right at the limit whatever its value: one
    // pass short of it the fighting music stays, and on the pass that reaches it the approach
    // returns.
    const long calm = session::CALM_PASSES;
    struct {
        // A last_blow of -1 means that no blow has fallen yet.
        long pass, last_blow;
        // The piece now playing goes in and the piece wanted comes out. Both are given because a
        // call that changes nothing must return the same piece.
        music_id now, want;
    } cases[] = {
        {0, -1, music_id::title, music_id::approach},
        {500, -1, music_id::approach, music_id::approach},
        {501, 501, music_id::approach, music_id::fighting},
        {501 + calm - 1, 501, music_id::fighting, music_id::fighting},
        {501 + calm, 501, music_id::fighting, music_id::approach},
        {501 + calm + 1, 501, music_id::approach, music_id::approach},
        {3000, 3000, music_id::approach, music_id::fighting},
    };
    for (const auto &c : cases)
        EXPECT_EQ(session::battle_music(c.pass, c.last_blow, c.now), c.want) << c.pass << " " << c.last_blow;
}

// What a host is asked to play.
struct asked {
    std::string what;
    // The last pass shown when the request came, or -1 before the battle's first.
    long pass;
    int fade, delay;
    bool operator==(const asked &o) const
    {
        return what == o.what && pass == o.pass && fade == o.fade && delay == o.delay;
    }
};

// Stands in for a host's player and writes down each request. It is a watcher as well, so that it
// can stamp requests with the pass; it has to hear of a pass before the Soundscape does, or the
// stamps would be one behind.
class ListenedMusic : public session::MusicOutput, public session::Watcher {
public:
    std::vector<asked> list;
    long pass = -1;
    // The flag for looping is not recorded, so these tests do not check it.
    void play(music_id m, bool, int fade_ms, int delay_ms) override
    {
        list.push_back({session::music_name(m), pass, fade_ms, delay_ms});
    }
    void stop(int fade_ms) override { list.push_back({"stop", pass, fade_ms, 0}); }
    void set_level(int percent, int) override { list.push_back({"level " + std::to_string(percent), pass, 0, 0}); }
    void after_flip(long p, const std::string &) override { pass = p; }
};

// Notes the first blow, as the statistics do.
class FirstBlow : public session::Watcher {
public:
    // Keeps a reference, so the events must outlive this object. They must also have heard of the
    // pass first, since last_pass() is read in after_flip.
    explicit FirstBlow(const session::BattleEvents &e) : events(e) {}
    long at = -1;
    void after_flip(long pass, const std::string &) override
    {
        for (const session::battle_event &e : events.last_pass())
            if (e.kind == session::happening::blow && at < 0)
                at = pass;
    }

private:
    const session::BattleEvents &events;
};

TEST(Music, FollowsADuelFromTheTitleToItsEnd)
{
    std::string dir = fixture::temp_dir();
    // One unit for each side on the same row, three squares apart: they do not start side by side,
    // so there is an approach before the first blow.
    fixture::write_data_dir(dir, fixture::map_file().unit(5, 5, 1).unit(8, 5, 2));
    std::filesystem::copy(fixture::build_data_dir() + "/sounds", dir + "/sounds");
    std::filesystem::copy(fixture::build_data_dir() + "/music", dir + "/music");
    session::SoundBank sounds;
    session::MusicBank music;
    // With both folders copied whole, the banks must load without a single message.
    EXPECT_EQ(load_in(dir, sounds, music), std::vector<std::string>{});
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    ASSERT_EQ(chdir(dir.c_str()), 0);

    session::Driver driver;
    session::BattleEvents events;
    session::SoundCues cues(events, sounds);
    ListenedMusic heard;
    FirstBlow first(events);
    session::Soundscape scape(events, cues, music, &heard);
    // The order matters. The listener learns the pass number before anything is asked of it, and
    // the events take in the pass before the three that draw on them.
    for (session::Watcher *w : std::initializer_list<session::Watcher *>{&heard, &events, &first, &cues, &scape})
        driver.watch(w);
    // These calls come before the battle, so their requests carry pass -1. The second screen adds
    // no request, and the pause and its end show as levels 35 and 100.
    scape.screen("title");
    scape.screen("settings");   // the title theme goes on
    scape.paused(true);
    scape.paused(false);
    // What the battle prints is caught and dropped, to keep it out of the test's output.
    testing::internal::CaptureStdout();
    session::run_battle(driver, 1);
    testing::internal::GetCapturedStdout();
    // Goes back before the ASSERTs below, since one that fails would leave the test with the
    // process still in the data folder.
    EXPECT_EQ(chdir(home), 0);
    ASSERT_EQ(driver.how_it_ended(), session::ending::wiped_out);
    // Without a blow this would still be -1, and the expected "fighting" entry would mean nothing.
    ASSERT_GT(first.at, 0);

    const bool won = driver.outcome().winner > 0;
    const long end = driver.last_pass();
    // The length of the closing call in milliseconds, at 60 passes a second. Multiplying first
    // keeps the precision: 100 passes give 1666 ms. The last piece then waits 300 ms more, 1966 ms
    // in all.
    int call =
        static_cast<int>(sounds.passes(won ? session::sound_id::victory : session::sound_id::defeat) * 1000 / 60);
    // The whole run in order. There is one "fighting" entry and no return to "approach", so the
    // duel must not have a lull of CALM_PASSES between blows; a change in the fighting that makes
    // one would alter this list.
    std::vector<asked> want = {
        {"title", -1, session::TO_TITLE_MS, 0},
        {"level 35", -1, 0, 0},
        {"level 100", -1, 0, 0},
        {"level 100", 0, 0, 0},
        {"approach", 0, session::TO_TITLE_MS, 0},
        {"fighting", first.at, session::TO_FIGHTING_MS, 0},
        {"stop", end, session::BATTLE_END_MS, 0},
        {won ? "victory" : "defeat", end, 0, call + 300},
    };
    // Not an ASSERT, so that the loop below still prints the entries that differ; it stops at the
    // shorter list.
    EXPECT_EQ(heard.list.size(), want.size());
    for (size_t i = 0; i < std::min(want.size(), heard.list.size()); i++)
        EXPECT_TRUE(heard.list[i] == want[i]) << i << ": " << heard.list[i].what << " at " << heard.list[i].pass
                                              << ", fade " << heard.list[i].fade << ", delay " << heard.list[i].delay;
}

TEST(Music, ADataFolderWithoutItSaysSoOnce)
{
    struct {
        bool sounds, music;
        // With both folders gone one message covers both, rather than one for each.
        std::vector<std::string> said;
    } cases[] = {
        {false, false, {"the data folder has no sounds/ and no music/: the game is silent"}},
        {true, false, {"the data folder has no music/: the game plays without music"}},
        {false, true, {"the data folder has no sounds/: the battle's sounds are silent"}},
        {true, true, {}},
    };
    for (const auto &c : cases) {
        std::string dir = fixture::temp_dir();
        if (c.sounds)
            std::filesystem::copy(fixture::build_data_dir() + "/sounds", dir + "/sounds");
        if (c.music)
            std::filesystem::copy(fixture::build_data_dir() + "/music", dir + "/music");
        session::SoundBank sounds;
        session::MusicBank music;
        EXPECT_EQ(load_in(dir, sounds, music), c.said);
        // The banks are independent: each must be filled exactly when its own folder is there.
        EXPECT_EQ(music.has(music_id::title), c.music);
        EXPECT_EQ(sounds.has(session::sound_id::ambient), c.sounds);
    }
    // A piece that is not Ogg is named and silent; the others play.
    std::string dir = fixture::temp_dir();
    std::filesystem::copy(fixture::build_data_dir() + "/sounds", dir + "/sounds");
    std::filesystem::copy(fixture::build_data_dir() + "/music", dir + "/music");
    // An Ogg file starts with the letters OggS, so this one is refused by its first bytes.
    fixture::write_file(dir + "/music/fighting.ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    // A second fault of another kind: each must be reported on its own line, and neither may stop
    // the rest from loading.
    std::filesystem::remove(dir + "/music/defeat.ogg");
    session::SoundBank sounds;
    session::MusicBank music;
    EXPECT_EQ(load_in(dir, sounds, music),
              (std::vector<std::string>{"music/fighting.ogg: not an Ogg file; that music stays silent",
                                        "music/defeat.ogg: missing; that music stays silent"}));
    EXPECT_TRUE(music.has(music_id::approach));
    EXPECT_FALSE(music.has(music_id::fighting));
}

}

namespace {

// The player's hand, one event a frame, then the window closed.
class HandDevice : public session::Device {
public:
    explicit HandDevice(std::vector<session::ui_event> events) : events(std::move(events)) {}
    void flip(long) override {}
    // One event for each call, so the front end deals with each key before it sees the next. When
    // the list has run out every call returns a close, so a menu still open is told to shut
    // instead of waiting for ever.
    std::vector<session::ui_event> take_ui_events() override
    {
        if (next < events.size())
            return {events[next++]};
        return {session::ui_event::at(session::ui_event::close, 0, 0)};
    }

private:
    std::vector<session::ui_event> events;
    // Index of the next event to give; it never passes the size of the list.
    size_t next = 0;
};

}

// Between battles a move to another row, a choice taken and a step back
// each sound once; a key that moves nothing is silent, and the title theme
// goes on through the settings.
TEST(Music, TheFrontEndsMovesChoicesAndStepsBackAreHeard)
{
    using session::ui_event;
    using session::ui_key;
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    // The banks load from the build's own data folder, and the process stays there until the menu
    // has returned.
    ASSERT_EQ(chdir(fixture::build_data_dir().c_str()), 0);
    session::SoundBank sounds;
    session::MusicBank music;
    session::load_banks(sounds, music, [](const std::string &) {});
    const struct {
        ui_event e;
        // The steps depend on each other: End goes to the last row, and Up from there reaches
        // Settings, which Enter then opens. A row added to the menu may shift those that follow.
        const char *heard;   // "" for nothing
    } steps[] = {
        {ui_event::key_of(ui_key::down), "menu-move"},
        {ui_event::key_of(ui_key::up), "menu-move"},
        {ui_event::key_of(ui_key::up), ""},   // already at the top
        {ui_event::key_of(ui_key::end), "menu-move"},
        {ui_event::key_of(ui_key::up), "menu-move"},        // Settings
        {ui_event::key_of(ui_key::enter), "menu-choose"},   // the settings screen
        {ui_event::key_of(ui_key::right), "menu-choose"},   // a setting changed
        {ui_event::key_of(ui_key::down), "menu-move"},
        {ui_event::key_of(ui_key::esc), "menu-back"},   // the title screen
        {ui_event::key_of(ui_key::esc), ""},            // quits
    };
    // Every key goes into the hand, but only those that should sound go into want. A sound for a
    // silent key therefore shows up as an extra entry.
    std::vector<ui_event> hand;
    std::vector<std::string> want;
    for (const auto &s : steps) {
        hand.push_back(s.e);
        if (*s.heard)
            want.push_back(s.heard);
    }
    session::Driver driver;
    HandDevice device(hand);
    session::settings chosen;
    // Fresh folders, so nothing saved by an earlier run can change the menu, and the setting
    // changed here is not left in a real store.
    session::FolderStore settings_store(fixture::temp_dir()), progress_store(fixture::temp_dir());
    session::BattleFront front(device, chosen);
    session::BattleEvents events;
    session::SoundCues cues(events, sounds);
    // Asked for before the menu runs, because the cues are read back from started() afterwards.
    cues.keep_list(true);
    ListenedMusic heard;
    session::Soundscape scape(events, cues, music, &heard);
    session::FrontHost host;
    session::FrontEnd menu(driver, device, host, front, chosen, settings_store, progress_store);
    menu.sound_with(&scape);
    // The last Esc quits from the title screen, and leaving that way returns 0.
    EXPECT_EQ(menu.run(), 0);
    EXPECT_EQ(chdir(home), 0);

    std::vector<std::string> got;
    for (const session::sound_cue &c : cues.started())
        got.push_back(session::sound_name(c.sound));
    EXPECT_EQ(got, want);
    // Must stop the test if it fails, as the first entry is read below.
    ASSERT_FALSE(heard.list.empty());
    EXPECT_EQ(heard.list.size(), 1u) << "the title theme began again";
    EXPECT_EQ(heard.list[0].what, "title");
}
