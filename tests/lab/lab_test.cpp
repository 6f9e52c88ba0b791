// vorn-lab plays its plans through the real game: the same figures whatever
// the number of workers, 100 % where the player cannot lose and 0 % where
// they cannot win, plans that the runner plays again to the same end, the
// shipped battles' figures as recorded, a clean stop on Ctrl+C, and
// refusals of what it cannot use.
#include "tests/support/fixtures.h"
#include "tests/support/ladder_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string LAB = VORN_LAB_PATH;

// NOLINTNEXTLINE(bugprone-exception-escape): its move is the members', which do not throw
struct lab_run {
    int status = -1;
    std::string out;   // stdout and stderr together
    nlohmann::json report;
};

std::string read_text(const std::string &path)
{
    fixture::bytes b = fixture::read_file(path);
    return std::string(b.begin(), b.end());
}

// Runs vorn-lab on the map with the options; the report is read from the
// folder `out` (made fresh when empty).
lab_run lab(const std::string &data, const std::string &map, const std::string &options, std::string out = "")
{
    if (out.empty())
        out = fixture::temp_dir() + "/out";
    lab_run r;
    auto result = fixture::run("timeout 120 " + LAB + " --data " + data + " --out " + out + " " + options + " " + map);
    r.status = result.status;
    r.out = result.out;
    std::ifstream in(out + "/report.json");
    if (in)
        r.report = nlohmann::json::parse(in, nullptr, false);
    return r;
}

// A data folder on the standard fixture sets with a small battle: the
// player's units and the computer's on open ground.
std::string small_battle(const std::vector<std::pair<int, int>> &player,
                         const std::vector<std::pair<int, int>> &computer, unsigned char player_kind = 1,
                         unsigned char computer_kind = 2)
{
    std::string dir = fixture::temp_dir();
    fixture::map_file map;
    for (auto [x, y] : player)
        map.unit(x, y, player_kind);
    for (auto [x, y] : computer)
        map.unit(x, y, computer_kind);
    fixture::write_data_dir(dir, map);
    return dir;
}

std::vector<std::pair<int, int>> row(int x, int y, int n)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; i++)
        out.push_back({x + i, y});
    return out;
}

TEST(Lab, SameFiguresOnOneCoreAndOnMany)
{
    // An even battle, so that the plans come to different ends.
    std::string data = small_battle(row(2, 3, 5), row(30, 30, 5));
    std::string a = fixture::temp_dir() + "/a", b = fixture::temp_dir() + "/b";
    lab_run one = lab(data, data + "/vornmap.map", "--plans 4 --seeds 1-3 --jobs 1", a);
    lab_run many = lab(data, data + "/vornmap.map", "--plans 4 --seeds 1-3 --jobs 5", b);
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(many.status, 0) << many.out;
    EXPECT_EQ(one.report, many.report);
    EXPECT_EQ(fixture::read_file(a + "/heat.png"), fixture::read_file(b + "/heat.png"));
    // The table on standard output is the same too.
    auto table = [](const std::string &out) { return out.substr(out.find("family")); };
    EXPECT_EQ(table(one.out), table(many.out));
    // Both sides won some.
    int won = 0, lost = 0;
    for (const auto &f : one.report["families"]) {
        won += f["won"].get<int>();
        lost += f["lost"].get<int>();
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    EXPECT_EQ(one.report["plans"].size(), 28u);
    EXPECT_TRUE(one.report["complete"].get<bool>());
}

TEST(Lab, WinsAllWhereThePlayerCannotLoseAndNoneWhereTheyCannotWin)
{
    struct battle {
        const char *what;
        std::vector<std::pair<int, int>> player, computer;
        double rate;
    } cases[] = {
        {"ten against one", row(2, 3, 10), {{40, 40}}, 1.0},
        {"one against twelve", {{3, 3}}, row(30, 30, 12), 0.0},
    };
    for (const battle &c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = small_battle(c.player, c.computer);
        lab_run r = lab(data, data + "/vornmap.map", "--plans 3 --jobs 3");
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_EQ(r.report["families"].size(), 7u);
        for (const auto &f : r.report["families"]) {
            SCOPED_TRACE(f["family"].get<std::string>());
            EXPECT_EQ(f["plans"].get<int>(), 3);
            EXPECT_EQ(f["not_over"].get<int>(), 0);
            EXPECT_EQ(f["win_rate"].get<double>(), c.rate);
        }
    }
}

// As drawn, and with every input late and every square off: the script
// kept is what the game was given.
TEST(Lab, ItsPlansPlayAgainInTheRunner)
{
    for (std::string how : {"", "--late 10 --off 1"}) {
        SCOPED_TRACE(how);
        std::string data = small_battle(row(2, 3, 5), row(30, 30, 5));
        std::string out = fixture::temp_dir() + "/out";
        lab_run r = lab(data, data + "/vornmap.map", "--plans 3 --every-script " + how, out);
        ASSERT_EQ(r.status, 0) << r.out;
        int replayed = 0;
        for (const auto &p : r.report["plans"]) {
            std::string name = p["family"].get<std::string>() + "-" + std::to_string(p["index"].get<int>());
            SCOPED_TRACE(name);
            std::string trace = fixture::temp_dir() + "/trace.txt";
            auto sim = fixture::run("timeout 60 " + fixture::sim_path() + " --data " + data + " --seed " +
                                    std::to_string(p["seed"].get<unsigned>()) + " --input " + out + "/plans/" + name +
                                    ".txt --passes 40000 --trace " + trace);
            ASSERT_EQ(sim.status, 0) << sim.out;
            // The battle ends on the same pass, with the same units left.
            std::istringstream lines(read_text(trace));
            std::string line;
            long last = -1;
            int player = 0, computer = 0;
            while (std::getline(lines, line)) {
                std::istringstream w(line);
                std::string kind;
                w >> kind;
                if (kind == "pass") {
                    w >> last;
                    player = computer = 0;
                } else if (kind == "guy") {
                    int id, type, control, x, y, action;
                    w >> id >> type >> control >> x >> y >> action;
                    if (action != 4)
                        (control == 1 ? player : computer)++;
                }
            }
            EXPECT_EQ(last, p["passes"].get<long>());
            EXPECT_EQ(player, p["player_left"].get<int>());
            EXPECT_EQ(computer, p["computer_left"].get<int>());
            replayed++;
        }
        EXPECT_EQ(replayed, 21);
    }
}

// A late hand gives the same gestures, each so many passes later.
TEST(Lab, ALateHandGivesItsInputsLate)
{
    std::string data = small_battle(row(2, 3, 5), row(30, 30, 5));
    std::string early = fixture::temp_dir() + "/early", late = fixture::temp_dir() + "/late";
    ASSERT_EQ(lab(data, data + "/vornmap.map", "--plans 1 --families hold --every-script", early).status, 0);
    ASSERT_EQ(lab(data, data + "/vornmap.map", "--plans 1 --families hold --every-script --late 25", late).status, 0);
    auto first_events = [](const std::string &script) {
        std::vector<std::string> out;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line) && out.size() < 6;)
            if (!line.empty() && line[0] != '#')
                out.push_back(line);
        return out;
    };
    std::vector<std::string> a = first_events(read_text(early + "/plans/hold-0.txt")),
                             b = first_events(read_text(late + "/plans/hold-0.txt"));
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (size_t k = 0; k < a.size(); k++) {
        size_t sa = a[k].find(' '), sb = b[k].find(' ');
        EXPECT_EQ(std::stol(b[k].substr(0, sb)), std::stol(a[k].substr(0, sa)) + 25);
        EXPECT_EQ(b[k].substr(sb), a[k].substr(sa));
    }
}

// The wins played again late and off, the plans over the seeds, the wins'
// median length and the battles left not over, each where it is certain.
TEST(Lab, TellsHowRobustItsWinsAreAndWhatWasLeftNotOver)
{
    struct battle {
        const char *what;
        std::vector<std::pair<int, int>> player, computer;
        std::string options;
        bool wins;       // every plan wins, late and off too
        bool not_over;   // every plan is left not over
    } cases[] = {
        {"ten against one", row(2, 3, 10), {{40, 40}}, "--robust --spread 2", true, false},
        {"one against twelve", {{3, 3}}, row(30, 30, 12), "--robust --spread 2", false, false},
        {"stopped at once", row(2, 3, 5), row(60, 60, 5), "--robust --limit 30", false, true},
    };
    for (const battle &c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = small_battle(c.player, c.computer);
        lab_run r = lab(data, data + "/vornmap.map", "--plans 3 --jobs 3 " + c.options);
        ASSERT_EQ(r.status, 0) << r.out;
        for (const auto &f : r.report["families"]) {
            std::string fam = f["family"].get<std::string>();
            SCOPED_TRACE(fam);
            int won = f["won"].get<int>();
            EXPECT_EQ(won, c.wins ? 3 : 0);
            EXPECT_EQ(f["late"]["played"].get<int>(), won);
            EXPECT_EQ(f["late"]["won"].get<int>(), won);
            EXPECT_EQ(f["off"]["played"].get<int>(), won);
            EXPECT_EQ(f["off"]["won"].get<int>(), won);
            EXPECT_EQ(f["seeds"]["plans"].get<int>(), c.options.find("--spread") != std::string::npos ? 2 : 0);
            EXPECT_EQ(f["seeds"]["results_differ"].get<int>(), 0);
            // The median of the wins' own lengths.
            std::vector<long> passes;
            for (const auto &p : r.report["plans"])
                if (p["family"] == fam && p["result"] == "won")
                    passes.push_back(p["passes"].get<long>());
            std::sort(passes.begin(), passes.end());
            EXPECT_DOUBLE_EQ(f["median_won_s"].get<double>(), passes.empty() ? 0.0 : passes[1] / 60.0);
        }
        EXPECT_EQ(r.report["plans"].size(), 21u);
        EXPECT_EQ(r.report["unfinished"].size(), c.not_over ? 21u : 0u);
        if (c.not_over) {
            EXPECT_EQ(r.report["unfinished"][0], "idle-0");
            EXPECT_NE(r.out.find("not over at the limit: 21 (idle-0, hold-0, attack-0"), std::string::npos) << r.out;
        }
    }
}

// Every battle of the ladder at its three levels, three plans of each
// family (one in each of its first three variants) on seed 1: what each
// family won and lost, and how many passes its battles took in all, as
// shipped_figures.txt records them, a line a battle. A change to a battle,
// its file, the game or the plans changes these; with VORN_RECORD_FIGURES
// set (cmake --build build --target lab-figures) the figures of now are
// written there instead.
TEST(Lab, ShippedBattlesKeepTheirFigures)
{
#ifdef VORN_SANITIZED
    // Every battle at every level, a few thousand battles: the figures are
    // the normal build's to keep, and the lab's other tests run sanitized.
    GTEST_SKIP() << "left to the normal build";
#endif
    std::string problem;
    std::vector<fixture::rung> ladder = fixture::read_ladder(fixture::build_data_dir(), problem);
    ASSERT_FALSE(ladder.empty()) << problem;
    const bool record = std::getenv("VORN_RECORD_FIGURES") != nullptr;
    std::vector<std::string> recorded;
    std::istringstream lines(read_text(VORN_SHIPPED_FIGURES));
    for (std::string line; std::getline(lines, line);)
        recorded.push_back(line);
    if (!record) {
        ASSERT_EQ(ladder.size(), recorded.size()) << "the ladder changed: cmake --build build --target lab-figures";
    }
    std::string recording;
    for (size_t i = 0; i < ladder.size(); i++) {
        SCOPED_TRACE(ladder[i].id);
        lab_run r = lab(fixture::build_data_dir(), "",
                        "--battle " + ladder[i].id + " --level all --plans 3 --seeds 1 --jobs 4");
        ASSERT_EQ(r.status, 0) << r.out;
        std::ostringstream got;
        got << ladder[i].id;
        for (const auto &level : r.report["levels"]) {
            got << (level["level"] == "easy" ? ": " : " | ") << level["level"].get<std::string>() << ":";
            for (const auto &f : level["families"]) {
                long passes = 0;
                for (const auto &p : r.report["plans"])
                    if (p["family"] == f["family"] && p["level"] == level["level"])
                        passes += p["passes"].get<long>();
                got << " " << f["won"].get<int>() << "/" << f["lost"].get<int>() << "/" << f["not_over"].get<int>()
                    << "/" << passes;
            }
        }
        if (record) {
            recording += got.str() + "\n";
        } else {
            EXPECT_EQ(got.str(), recorded[i]) << "a change to the battle shows here; when it is meant, "
                                                 "cmake --build build --target lab-figures";
        }
    }
    if (record) {
        std::ofstream out(VORN_SHIPPED_FIGURES, std::ios::binary);
        out << recording;
        ASSERT_TRUE(out.flush()) << "cannot write " << VORN_SHIPPED_FIGURES;
        std::printf("the figures of %zu battles written into %s\n", ladder.size(), VORN_SHIPPED_FIGURES);
    }
}

TEST(Lab, StopsCleanlyOnCtrlCWithWhatWasPlayed)
{
    std::string data = small_battle(row(2, 3, 5), row(60, 60, 5));
    std::string out = fixture::temp_dir() + "/out";
    // Ctrl+C comes once the first plan is played (its script is written as
    // it comes), however slow the machine: a busy one under the sanitizers
    // may take seconds for it.
    auto r = fixture::run("(" + LAB + " --data " + data + " --out " + out + " --every-script --plans 20000 --jobs 2 " +
                          data + "/vornmap.map >" + out + ".table 2>&1 & lab=$!; for i in $(seq 1200); do ls " + out +
                          "/plans/*-*.txt >/dev/null 2>&1 && break; sleep 0.1; done; " +
                          "kill -INT $lab; wait $lab; echo \"status $?\")");
    EXPECT_NE(r.out.find("status 130"), std::string::npos) << r.out;
    std::ifstream in(out + "/report.json");
    ASSERT_TRUE(in) << read_text(out + ".table");
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(report["complete"].get<bool>());
    size_t played = report["plans"].size();
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, 120000u);
    // The table tells the plans played, and so does the figure of each family.
    std::string table = read_text(out + ".table");
    EXPECT_NE(table.find("stopped"), std::string::npos) << table;
    int counted = 0;
    for (const auto &f : report["families"])
        counted += f["plans"].get<int>();
    EXPECT_EQ(static_cast<size_t>(counted), played);
}

// A folder used again holds this run's files alone; one it cannot write
// in is refused, with why, before a plan is played.
TEST(Lab, ItsFolderHoldsThisRunsFilesAlone)
{
    std::string data = small_battle(row(2, 3, 3), row(30, 30, 3));
    std::string out = fixture::temp_dir() + "/out";
    namespace fs = std::filesystem;
    fs::create_directories(out + "/plans");
    for (const char *earlier :
         {"plans/hold.txt", "plans/hold-7.txt", "plans/attack-12.txt", "plans/hold.vreplay", "report.json"})
        fixture::write_file(out + "/" + earlier, {'x'});
    fixture::write_file(out + "/plans/notes.txt", {'y'});
    fixture::write_file(out + "/plans/hold-x.txt", {'y'});
    lab_run r = lab(data, data + "/vornmap.map", "--plans 1 --families idle,attack", out);
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> plans;
    for (const auto &e : fs::directory_iterator(out + "/plans"))
        plans.push_back(e.path().filename().string());
    std::sort(plans.begin(), plans.end());
    EXPECT_EQ(plans, (std::vector<std::string>{"attack.txt", "attack.vreplay", "hold-x.txt", "idle.txt", "idle.vreplay",
                                               "notes.txt"}));
    EXPECT_EQ(r.report["families"].size(), 2u);

    struct {
        const char *name;
        std::function<void(const std::string &)> make;
        std::string said;
    } cases[] = {
        {"a folder in the report's place", [](const std::string &o) { fs::create_directories(o + "/report.json"); },
         "cannot take away the earlier run's "},
        {"a file in the plans' place",
         [](const std::string &o) {
             fs::create_directories(o);
             fixture::write_file(o + "/plans", {'x'});
         },
         "cannot make the folder "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string there = fixture::temp_dir() + "/out";
        c.make(there);
        auto refused =
            fixture::run(LAB + " --data " + data + " --out " + there + " --plans 1 " + data + "/vornmap.map");
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(refused.out.find("vorn-lab: " + c.said + there), std::string::npos) << refused.out;
        EXPECT_EQ(refused.out.find("plans played"), std::string::npos) << refused.out;
    }
}

// A battle of the campaign with two variants whose figures are known: the
// first survived by every plan (the computer far off), the second lost by
// every one (a lone archer beset by swordsmen); the objective decides the
// wins, each variant and level is told, and its band said.
TEST(Lab, VariantsLevelsAndObjectivesOfABattle)
{
    std::string data = small_battle(row(2, 3, 1), row(30, 30, 5), 3, 2);
    std::filesystem::create_directories(data + "/battles");
    fixture::write_file(data + "/battles/ford.map", fixture::read_file(data + "/vornmap.map"));
    std::ofstream(data + "/battles/ford.toml")
        << "name = \"The ford\"\n[[objective]]\nkind = \"survive\"\nseconds = 3\n"
           "[[variant]]\nname = \"far\"\n[[variant]]\nname = \"beset\"\n"
           "computer = [[4, 3, \"swordsman\"], [2, 5, \"swordsman\"], [4, 5, \"swordsman\"], [3, 5, \"swordsman\"]]\n";
    std::string out = fixture::temp_dir() + "/out";
    lab_run r = lab(data, "", "--battle ford --plans 2 --jobs 4", out);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("normal level: too easy: doing nothing wins 50.0 %"), std::string::npos) << r.out;
    EXPECT_EQ(r.report["battle"]["name"], "ford");
    ASSERT_EQ(r.report["levels"].size(), 1u);
    const auto &level = r.report["levels"][0];
    EXPECT_EQ(level["level"], "normal");
    EXPECT_EQ(level["verdict"], "too easy");
    ASSERT_EQ(level["variants"].size(), 2u);
    // Each variant's wins, what was left not over, and where its armies stand.
    const auto &far = level["variants"][0], &beset = level["variants"][1];
    EXPECT_DOUBLE_EQ(far["median_won_s"].get<double>(), 181 / 60.0);
    EXPECT_DOUBLE_EQ(beset["median_won_s"].get<double>(), 0.0);
    EXPECT_TRUE(far["unfinished"].empty() && beset["unfinished"].empty());
    EXPECT_EQ(far["armies"], nlohmann::json::parse("[2, 3, 34, 30]"));
    EXPECT_EQ(beset["armies"], nlohmann::json::parse("[2, 3, 4, 5]"));
    EXPECT_EQ(far["home"], nlohmann::json::parse("[2, 3]"));
    for (int v = 0; v < 2; v++)
        for (const auto &f : level["variants"][v]["families"]) {
            SCOPED_TRACE(f["family"].get<std::string>() + " in variant " + std::to_string(v + 1));
            EXPECT_EQ(f["plans"].get<int>(), 1);
            EXPECT_EQ(f["won"].get<int>(), v == 0 ? 1 : 0);
        }
    for (const auto &p : r.report["plans"]) {
        bool far = p["variant"].get<int>() == 1;
        EXPECT_EQ(p["result"], far ? "won" : "lost");
        if (far) {
            EXPECT_EQ(p["passes"].get<long>(), 181);
            EXPECT_EQ(p["objective"].get<int>(), 1);
        }
    }
    // The beset variant alone, at two levels: too hard at both.
    lab_run hard = lab(data, "", "--battle ford --plans 1 --variant 2 --level easy,hard --families idle,hold");
    ASSERT_EQ(hard.status, 0) << hard.out;
    ASSERT_EQ(hard.report["levels"].size(), 2u);
    for (const auto &l : hard.report["levels"])
        EXPECT_EQ(l["verdict"], "too hard") << l["said"];
    EXPECT_NE(hard.out.find("hard level: too hard: no family wins 10 %"), std::string::npos) << hard.out;

    // The won plan as a replay that the runner plays to the same end.
    auto replayed = fixture::run("timeout 60 " + fixture::sim_path() + " --data " + data + " --replay " + out +
                                 "/plans/hold.vreplay 2>&1");
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("at pass 181"), std::string::npos) << replayed.out;
    EXPECT_NE(replayed.out.find("objective met: Survive until 0:03"), std::string::npos) << replayed.out;

    // The heat map with its legend under it, and the armies' starts on it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (out + "/heat.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(image.width, 500u);
    EXPECT_GT(image.height, 500u);
    auto at = [&](int x, int y) {
        const unsigned char *p = &px[(static_cast<size_t>(y) * image.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(2 * 5 + 2, 3 * 5 + 2), (std::vector<int>{60, 120, 255}));     // yours
    EXPECT_EQ(at(30 * 5 + 2, 30 * 5 + 2), (std::vector<int>{255, 140, 20}));   // theirs
    EXPECT_TRUE(std::filesystem::exists(out + "/heat-normal-v2.png"));
}

TEST(Lab, RefusesWhatItCannotUse)
{
    // The small battle with a wall on (50, 50), where no army can stand.
    std::string data = fixture::temp_dir();
    {
        fixture::map_file map;
        for (auto [x, y] : row(2, 3, 3))
            map.unit(x, y, 1);
        for (auto [x, y] : row(30, 30, 3))
            map.unit(x, y, 2);
        map.object(50, 50, 1);
        fixture::write_data_dir(data, map);
    }
    std::string lonely = small_battle(row(2, 3, 3), {});
    struct refusal {
        std::string args;
        int status;
        std::string said;
    } cases[] = {
        {"", 2, "no map named (or --battle NAME)"},
        {"--battle ford " + data + "/vornmap.map", 2, "a map and --battle NAME: give one"},
        {"--level hard " + data + "/vornmap.map", 2, "--level and --variant go with --battle NAME"},
        {"--battle ford --level brutal", 2, "--level needs levels among easy, normal and hard, or all, not brutal"},
        {"--battle nope", 1, "no battle named nope; the battles are: vornmap"},
        {"--battle vornmap --variant 2", 2, "vornmap has 1 variant, not 2"},
        {"--plans 0 " + data + "/vornmap.map", 2, "--plans needs a number from 1 to 100000, not 0"},
        {"--jobs x " + data + "/vornmap.map", 2, "--jobs needs a number from 1 to 1024, not x"},
        {"--seeds 3-1 " + data + "/vornmap.map", 2, "--seeds needs seeds and ranges such as 1,2,7-9, not 3-1"},
        {"--families idle,bogus " + data + "/vornmap.map", 2,
         "--families needs families among idle, hold, attack, forward, formation, pullback, rush, not idle,bogus"},
        {"--late -1 " + data + "/vornmap.map", 2, "--late needs a number from 0 to 3600, not -1"},
        {"--off 100 " + data + "/vornmap.map", 2, "--off needs a number from 0 to 99, not 100"},
        {"--hold 100,3 " + data + "/vornmap.map", 2, "--hold needs a square X,Y, each 0 to 99, not 100,3"},
        {"--bogus " + data + "/vornmap.map", 2, "unknown option --bogus"},
        {"--battle vornmap --hold 50,50", 2, "--hold 50,50: the army cannot stand there"},
        {data + "/none.map", 1, data + "/none.map: cannot be read"},
        {lonely + "/vornmap.map", 1, "the computer has no units"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.args);
        auto r = fixture::run(LAB + " --data " + data + " " + c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
    // Refused after a battle's variants are made as maps of their own: they
    // are taken away as the lab stops, with its usage status, not a crash.
    auto made = fixture::run(LAB + " --data " + fixture::build_data_dir() + " --battle heights --hold 90,72");
    EXPECT_EQ(made.status, 2) << made.out;
    EXPECT_NE(made.out.find("--hold 90,72: the army cannot stand there"), std::string::npos) << made.out;
    auto help = fixture::run(LAB + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("usage: vorn-lab"), 0u) << help.out;
    // A table that cannot be written is a failure, not a success.
    auto full = fixture::run("(" + LAB + " --data " + data + " --plans 1 --families idle --limit 60 " + data +
                             "/vornmap.map >/dev/full)");
    EXPECT_EQ(full.status, 1) << full.out;
    EXPECT_NE(full.out.find("vorn-lab: standard output: No space left on device"), std::string::npos) << full.out;
}

}
