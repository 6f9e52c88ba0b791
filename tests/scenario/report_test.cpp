// The battle's report from vorn-sim --report, held against the trace of the
// same run: every unit's blows, shots, kills and fall, each side's counts,
// the first blow and the player's actions, for a scripted duel and a small
// battle of every unit type; the same figures from a replay of the battle;
// and the report refused, or not written, without leaving a part of it.
#include "tests/scenario/sim_support.h"

#include "game/vorn.h"
#include "session/base/version.h"
#include "session/replay/datahash.h"
#include "session/replay/recording.h"
#include "session/replay/report_source.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

using json = nlohmann::json;
using scenario::guy_line;
using scenario::pass_state;
using scenario::sim_run;

constexpr int DIE = 4, PAUSE = 5;

json read_json(const std::string &path)
{
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

const guy_line *find(const std::vector<guy_line> &guys, int id)
{
    for (const auto &g : guys)
        if (g.id == id)
            return &g;
    return nullptr;
}

json or_null(long v) { return v >= 0 ? json(v) : json(nullptr); }

// What the trace shows of every unit: the health it lost, when it fell and
// to whom, the blows it struck and the projectiles it sent. A unit strikes
// in pass p when it waited for no turn and was to deliver a blow at its foe
// (PAUSE) after pass p - 1; of those aiming at one foe, the first in list
// order (the trace's) strike, as many as the foe's health drop counts, and
// the last of them fells it when its health reaches 0.
struct from_trace {
    struct unit {
        long died_at = -1;
        int killed_by = -1, blows = 0, shots = 0, kills = 0, blows_taken = 0;
    };
    std::map<int, unit> units;
    long first_blow = -1;
    std::vector<long> changes;   // passes after which a side's count changed
};

from_trace read_trace(const sim_run &r)
{
    from_trace t;
    for (const auto &g : r.passes.front().guys)
        t.units[g.id];
    for (size_t i = 1; i < r.passes.size(); i++) {
        const pass_state &before = r.passes[i - 1], &now = r.passes[i];
        bool changed = false;
        for (const auto &g : now.guys) {
            const guy_line *was = find(before.guys, g.id);
            if (!was)
                continue;
            int blows = (was->health - g.health) / 5;
            from_trace::unit &victim = t.units[g.id];
            victim.blows_taken += blows;
            if (blows && t.first_blow < 0)
                t.first_blow = now.pass;
            std::vector<int> strikers;
            for (const auto &s : before.guys)
                if (s.foe == g.id && s.frame == 0 && s.set == PAUSE && s.action != DIE)
                    strikers.push_back(s.id);
            EXPECT_GE(strikers.size(), static_cast<size_t>(blows)) << "unit " << g.id << " pass " << now.pass;
            for (int k = 0; k < blows && k < static_cast<int>(strikers.size()); k++)
                t.units[strikers[static_cast<size_t>(k)]].blows++;
            if (g.action == DIE && was->action != DIE) {
                victim.died_at = now.pass;
                if (blows > 0 && blows <= static_cast<int>(strikers.size())) {
                    victim.killed_by = strikers[static_cast<size_t>(blows - 1)];
                    t.units[victim.killed_by].kills++;
                }
                changed = true;
            }
        }
        if (changed)
            t.changes.push_back(now.pass);
        // A projectile moved once is new: it was sent in this pass by the
        // unit on its start square.
        for (const auto &s : now.shots) {
            if (s.x != s.xinc || s.y != s.yinc)
                continue;
            for (const auto &g : now.guys)
                if (g.x == s.startx && g.y == s.starty)
                    t.units[g.id].shots++;
        }
    }
    return t;
}

// Every figure of the report against the trace.
void expect_report_is_the_trace(const sim_run &r, const json &j)
{
    ASSERT_FALSE(r.passes.empty());
    ASSERT_TRUE(j.is_object());
    from_trace t = read_trace(r);
    EXPECT_EQ(j["ended_at"], r.passes.back().pass);
    EXPECT_EQ(j["first_blow"], or_null(t.first_blow));
    ASSERT_EQ(j["units"].size(), r.passes.front().guys.size());
    int start[2] = {}, left[2] = {}, fell = 0;
    for (const auto &g : r.passes.front().guys)
        start[g.control]++;
    for (const auto &g : r.passes.back().guys)
        left[g.control] += g.action != DIE;
    for (const json &u : j["units"]) {
        int id = u["id"];
        SCOPED_TRACE("unit " + std::to_string(id));
        const guy_line *first = find(r.passes.front().guys, id);
        ASSERT_TRUE(first);
        EXPECT_EQ(u["type"], first->type);
        EXPECT_EQ(u["side"], first->control ? "player" : "computer");
        EXPECT_EQ(u["x"], id % 100);
        EXPECT_EQ(u["y"], id / 100);
        const from_trace::unit &e = t.units[id];
        EXPECT_EQ(u["died_at"], or_null(e.died_at));
        EXPECT_EQ(u["killed_by"], or_null(e.killed_by));
        EXPECT_EQ(u["blows"], e.blows);
        EXPECT_EQ(u["shots"], e.shots);
        EXPECT_EQ(u["kills"], e.kills);
        EXPECT_EQ(u["blows_taken"], e.blows_taken);
        fell += e.died_at >= 0;
    }
    EXPECT_EQ(j["falls"].size(), static_cast<size_t>(fell));
    for (int side = 0; side < 2; side++) {
        const json &s = j["sides"][side ? "player" : "computer"];
        EXPECT_EQ(s["start"], start[side]);
        EXPECT_EQ(s["left"], left[side]);
    }
    // The counts change just after the passes in which units fell.
    std::vector<long> changes;
    for (size_t i = 1; i < j["alive"].size(); i++)
        changes.push_back(j["alive"][i]["pass"]);
    EXPECT_EQ(changes, t.changes);
}

std::string temp_file(const std::string &name) { return fixture::temp_dir() + "/" + name; }

TEST(Report, TheFiguresOfAScriptedDuelAreItsTrace)
{
    // The player selects his swordsman before it sets out, then nothing (a
    // press on an empty square), and presses there again, which changes
    // nothing.
    std::string script =
        scenario::click_square(1, 5, 5) + scenario::click_square(20, 6, 8) + scenario::click_square(30, 6, 8);
    struct {
        const char *what;
        int enemy;   // map code of the computer's unit
        bool shoots;
    } cases[] = {
        {"swords", 2, false},
        {"arrows", 4, true},
        {"fireballs", 6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string report = temp_file("duel.json");
        sim_run r = scenario::run_sim(fixture::map_file().unit(5, 5, 1).unit(8, 5, static_cast<unsigned char>(c.enemy)),
                                      script, "--seed 1 --report " + report);
        ASSERT_EQ(r.status, 0) << r.output;
        json j = read_json(report);
        expect_report_is_the_trace(r, j);

        // One falls to the other's tenth blow; the battle ends when it has
        // been removed.
        ASSERT_EQ(j["falls"].size(), 1u);
        const json &fall = j["falls"][0];
        int victim = fall["unit"], killer = fall["by"];
        EXPECT_NE(victim, killer);
        for (const json &u : j["units"]) {
            if (u["id"] == killer) {
                EXPECT_EQ(u["blows"], 10);
                EXPECT_EQ(u["kills"], 1);
                EXPECT_EQ(u["shots"], c.shoots && u["side"] == "computer" ? 10 : 0);
            } else {
                EXPECT_EQ(u["died_at"], fall["pass"]);
                EXPECT_EQ(u["blows_taken"], 10);
            }
        }
        std::string loser = fall["side"];
        EXPECT_EQ(j["winner"], loser == "player" ? "computer" : "player");
        EXPECT_EQ(j["ending"], "wiped out");
        EXPECT_EQ(j["sides"][loser]["last_fell"], fall["pass"]);
        EXPECT_EQ(j["sides"][loser]["left"], 0);
        EXPECT_GT(j["ended_at"].get<long>(), fall["pass"].get<long>());

        // Two presses changed the selection; the third did not.
        const json &actions = j["actions"];
        EXPECT_EQ(actions["selections"], 2);
        ASSERT_EQ(actions["at"].size(), 2u);
        EXPECT_EQ(actions["at"][0]["pass"], 1);
        EXPECT_EQ(actions["at"][1]["pass"], 20);
        EXPECT_EQ(actions["counts"][0], 2);
    }
}

// Three of each side, a unit of every type, close enough to meet at once.
fixture::map_file small_battle()
{
    return fixture::map_file().unit(10, 10, 1).unit(9, 12, 3).unit(8, 9, 5).unit(13, 10, 2).unit(15, 12, 4).unit(14, 8,
                                                                                                                 6);
}

TEST(Report, TheFiguresOfASmallBattleAreItsTrace)
{
    std::string report = temp_file("small.json");
    sim_run r = scenario::run_sim(small_battle(), "", "--seed 1 --passes 5000 --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    json j = read_json(report);
    expect_report_is_the_trace(r, j);
    // A battle with losses on both sides, fought to its end.
    EXPECT_EQ(j["ending"], "wiped out");
    EXPECT_GE(j["falls"].size(), 4u);
    long blows = 0, taken = 0, kills = 0;
    for (const json &u : j["units"]) {
        blows += u["blows"].get<long>();
        taken += u["blows_taken"].get<long>();
        kills += u["kills"].get<long>();
        // Ranged types send one projectile with every blow.
        EXPECT_EQ(u["shots"], u["type"].get<int>() >= 2 ? u["blows"] : json(0)) << u["id"];
    }
    EXPECT_EQ(blows, taken);
    EXPECT_EQ(kills, static_cast<long>(j["falls"].size()));

    // Stopped before its end, the battle has no winner.
    std::string stopped = temp_file("stopped.json");
    sim_run s = scenario::run_sim(small_battle(), "", "--seed 1 --passes 100 --report " + stopped);
    ASSERT_EQ(s.status, 0) << s.output;
    json k = read_json(stopped);
    expect_report_is_the_trace(s, k);
    EXPECT_EQ(k["winner"], "none");
    EXPECT_EQ(k["ending"], "esc");
    EXPECT_EQ(k["ended_at"], 100);
}

// Plays the script into the battle in `dir` and records it as the window
// does.
void record(const std::string &dir, const std::string &script, const std::string &replay)
{
    char home[4096];
    ASSERT_TRUE(getcwd(home, sizeof home));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::vector<session::event> events;
    std::string problem;
    ASSERT_TRUE(session::read_script(script, events, problem)) << problem;
    session::Driver driver;
    session::Recording recording;
    driver.play(std::move(events));
    driver.watch(&recording);
    recording.record(session::Recording::to::file, replay, 1);
    testing::internal::CaptureStdout();
    session::run_battle(driver, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(home), 0);
}

TEST(Report, OfAReplayIsOfTheBattleItRecorded)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, small_battle());
    std::string script = dir + "/input.txt", replay = dir + "/small.vreplay";
    std::string clicks = scenario::click_square(1, 10, 10) + scenario::click_square(40, 0, 0);
    fixture::write_file(script, fixture::bytes(clicks.begin(), clicks.end()));
    record(dir, script, replay);

    std::string sim = "timeout 60 " + fixture::sim_path() + " --data " + dir;
    auto played = fixture::run(sim + " --seed 1 --input " + script + " --report " + dir + "/played.json --report " +
                               dir + "/played.html");
    ASSERT_EQ(played.status, 0) << played.out;
    auto replayed = fixture::run(sim + " --replay " + replay + " --report " + dir + "/replayed.json --report " + dir +
                                 "/replayed.html");
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    json a = read_json(dir + "/played.json"), b = read_json(dir + "/replayed.json");
    // Both name the same battle, told apart only by how it was played.
    EXPECT_EQ(a["battle"]["played"], "seed 1, input input.txt");
    EXPECT_EQ(b["battle"]["played"], "replay small.vreplay");
    a["battle"].erase("played");
    b["battle"].erase("played");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["actions"]["selections"], 2);
    const json &battle = a["battle"];
    EXPECT_EQ(battle["seed"], 1);
    EXPECT_EQ(battle["program"], session::program_version());
    std::string map_hash = session::sha256_file(dir + "/vornmap.map");
    EXPECT_EQ(battle["map"], (json{{"name", "vornmap.map"}, {"sha256", map_hash}}));
    ASSERT_EQ(battle["data"].size(), std::size(vorn::format::DATA_FILES));
    for (const char *file : vorn::format::DATA_FILES)
        EXPECT_EQ(battle["data"][file], session::sha256_file(dir + "/" + file)) << file;

    // The window's report beside a replay names the same battle, read from
    // the replay; a file that is not one is named by its name alone.
    session::report_source of_replay = session::replay_source(replay);
    EXPECT_EQ(of_replay.what, "replay small.vreplay");
    EXPECT_EQ(of_replay.seed, 1);
    EXPECT_EQ(of_replay.map_name, "vornmap.map");
    EXPECT_EQ(of_replay.map_hash, map_hash);
    EXPECT_EQ(of_replay.data.size(), std::size(vorn::format::DATA_FILES));
    session::report_source of_other = session::replay_source(script);
    EXPECT_EQ(of_other.what, "replay input.txt");
    EXPECT_EQ(of_other.seed, -1);
    EXPECT_TRUE(of_other.map_name.empty() && of_other.program.empty() && of_other.data.empty());
    // The pages differ only where they say what was played.
    auto page = [&](const std::string &name) {
        fixture::bytes bytes = fixture::read_file(dir + "/" + name);
        std::string text(bytes.begin(), bytes.end());
        size_t at = text.find("<p class=\"source\">");
        EXPECT_NE(at, std::string::npos);
        return text.erase(at, text.find("</p>", at) - at);
    };
    EXPECT_EQ(page("played.html"), page("replayed.html"));
    EXPECT_NE(fixture::read_file(dir + "/replayed.html"), fixture::read_file(dir + "/played.html"));
}

TEST(Report, RefusedOrNotWrittenLeavesNoPartOfIt)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, small_battle());
    std::string sim = "timeout 60 " + fixture::sim_path() + " --data " + dir;
    struct {
        const char *options;
        int status;
        std::string says;
    } cases[] = {
        {" --seed 1 --report r.txt", 2, "vorn-sim: --report needs FILE.html or FILE.json, not r.txt"},
        {" --report r.json", 2, "vorn-sim: --report needs --replay FILE or --seed N"},
        {" --seed 1 --passes 10 --report none/r.json", 4,
         "vorn-sim: the report could not be written: " + dir + "/none/r.json: No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        auto r = fixture::run("cd " + dir + " && " + sim + c.options + " 2>&1");
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // Past the largest file allowed, the write fails (the signal it brings
    // ignored, as a shell's trap leaves it for the program).
    for (const char *name : {"big.html", "big.json"}) {
        SCOPED_TRACE(name);
        auto r = fixture::run("cd " + dir + " && bash -c \"trap '' XFSZ; ulimit -f 1; exec " + sim +
                              " --seed 1 --passes 600 --report " + name + "\" 2>&1");
        EXPECT_EQ(r.status, 4) << r.out;
        EXPECT_NE(r.out.find(std::string("the report could not be written: ") + dir + "/" + name + ": File too large"),
                  std::string::npos)
            << r.out;
    }
    std::vector<std::string> left;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() != ".dat" && e.path().extension() != ".pal" && e.path().extension() != ".map" &&
            e.path().extension() != ".pcx")
            left.push_back(e.path().filename().string());
    std::string names;
    for (const auto &n : left)
        names += " " + n;
    EXPECT_TRUE(left.empty()) << "left in the folder:" << names;
}

}
