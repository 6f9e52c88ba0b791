// The battles of the ladder in the data folder's battles/: each runs in the
// runner, each is lost by a player who does nothing, and each is won by a
// player who gathers the army in the right place.
#include "tests/scenario/sim_support.h"
#include "tests/support/ladder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// The ladder's battles in battles/, by name: "lesson" for battles/lesson.map.
std::vector<std::string> shipped_battles()
{
    std::vector<std::string> names;
    for (const std::string &file : fixture::ladder_maps())
        if (file.rfind("battles/", 0) == 0 && file.size() > 12)
            names.push_back(file.substr(8, file.size() - 12));
    return names;
}

std::string battle_path(const std::string &name) { return fixture::build_data_dir() + "/battles/" + name + ".map"; }

struct square {
    int x, y;
    int code = 0;   // the map's unit code
};

// The squares of one side's units in a map file, in map order.
std::vector<square> units_of(const fixture::bytes &map, bool player)
{
    std::vector<square> out;
    for (int i = 0; i < 10000; i++) {
        int code = map[20000 + i];
        if (code && (code % 2 == 1) == player)
            out.push_back({i % 100, i / 100, code});
    }
    return out;
}

// A player at the mouse: moves the view with presses on the mini-map and
// presses on squares of the view.
class Player {
public:
    std::ostringstream script;
    long pass = 2;
    long pace = 2;   // passes from one press to the next

    // Brings (x, y) into the view.
    void look_at(int x, int y)
    {
        if (x >= vx && x <= vx + 10 && y >= vy && y <= vy + 10)
            return;
        int px = MINIMAP_LEFT + minimap_offset(std::clamp(x - 5, 0, 89), vx);
        int py = MINIMAP_TOP + minimap_offset(std::clamp(y - 5, 0, 89), vy);
        // The pointer's hot spot is its middle, 4 pixels in.
        script << pass << " mouse " << px - 4 << " " << py - 4 << "\n"
               << pass << " buttons 1\n"
               << pass + 1 << " buttons 0\n";
        pass += pace;
    }
    void click(int x, int y)
    {
        look_at(x, y);
        script << scenario::click_square(pass, x - vx, y - vy);
        pass += pace;
    }
    void line(const std::string &event) { script << pass++ << " " << event << "\n"; }

private:
    int vx = 0, vy = 0;
    static constexpr int MINIMAP_LEFT = 11, MINIMAP_TOP = 8;
    // The mini-map pixel (0.7 pixels a square, from its edge) whose square
    // is nearest to `want`; `view` becomes that square.
    static int minimap_offset(int want, int &view)
    {
        int best = 0;
        for (int k = 0; k < 69; k++)
            if (std::abs(std::min(k * 100 / 70, 89) - want) < std::abs(std::min(best * 100 / 70, 89) - want))
                best = k;
        view = std::min(best * 100 / 70, 89);
        return best;
    }
};

struct ending {
    long last_pass;
    int player, computer;   // units left alive
};

ending run_battle(const std::string &name, const std::string &script)
{
    std::string dir = fixture::temp_dir();
    fixture::write_file(dir + "/input.txt", fixture::bytes(script.begin(), script.end()));
    auto r = fixture::run("timeout 120 " + fixture::sim_path() + " --data " + fixture::build_data_dir() + " --map " +
                          battle_path(name) + " --seed 1 --passes 20000 --input " + dir + "/input.txt --trace " + dir +
                          "/trace.txt");
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream trace(dir + "/trace.txt");
    std::string line;
    ending e{-1, 0, 0};
    while (std::getline(trace, line)) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "pass") {
            w >> e.last_pass;
            e.player = e.computer = 0;
        } else if (kind == "guy") {
            int id, type, control, x, y, action;
            w >> id >> type >> control >> x >> y >> action;
            if (action != 4)
                (control == 1 ? e.player : e.computer)++;
        }
    }
    return e;
}

TEST(ShippedBattles, EachRunsSixHundredPasses)
{
    std::vector<std::string> battles = shipped_battles();
    ASSERT_GE(battles.size(), 5u);
    for (const std::string &name : battles) {
        SCOPED_TRACE(name);
        fixture::bytes map = fixture::read_file(battle_path(name));
        ASSERT_EQ(map.size(), 30000u);
        size_t units = units_of(map, true).size() + units_of(map, false).size();
        // A relative map is found from where the runner starts, not from
        // the data folder.
        std::string dir = fixture::temp_dir();
        auto r = fixture::run("cd " + fixture::build_data_dir() + "/battles && timeout 60 " + fixture::sim_path() +
                              " --data .. --map " + name + ".map --seed 1 --passes 600 --trace " + dir + "/t.txt");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Number of guys = " + std::to_string(units));
        EXPECT_NE(r.out.find("\nvorn-sim: battle ended after 0:10, at pass 600 \u2014 "), std::string::npos) << r.out;
        std::ifstream trace(dir + "/t.txt");
        std::string line, last;
        while (std::getline(trace, line))
            if (line.rfind("pass ", 0) == 0)
                last = line;
        EXPECT_EQ(last.substr(0, 9), "pass 600 ");
    }
}

TEST(ShippedBattles, WonByThePlayerWhoGathersTheArmy)
{
    struct plan {
        const char *battle;
        int rally_x, rally_y;        // where the army about (x, y) is sent at the start
        int x, y, side;              // the square of squares the army to send stands in: its corner and side
        bool swords_first = false;   // the swordsmen sent first, the rest after them
        long pace = 2;               // passes from one of the player's presses to the next
    } plans[] = {
        {"lesson", 9, 5, 0, 0, 12},                   // the middle of the camp's east side
        {"islet", 21, 21, 0, 0, 12},                  // the islet, over its ford
        {"field", 0, 2, 0, 0, 12},                    // the corner behind the army
        {"relief", 26, 67, 68, 7, 12},                // the column, into the farmstead by its gate
        {"ambush", 12, 64, 30, 44, 30, true, 20},     // back over the ford to the clearing, the swordsmen first
        {"heights", 10, 74, 24, 78, 52, false, 20},   // the foot of the pass, out of the camp
        {"edge", 20, 84, 0, 0, 100, false, 20},       // the south end of the line, block by block
        {"ford", 41, 47, 0, 0, 100},   // over the ford, at its west end; the camp and the posts along the bank
        {"siege", 47, 9, 44, 8, 12},   // the back of the fort's yard, under the north wall
    };
    // Every battle of the ladder has its plan here.
    for (const std::string &name : shipped_battles())
        EXPECT_TRUE(std::any_of(std::begin(plans), std::end(plans), [&](const plan &p) { return name == p.battle; }))
            << name << " has no plan";
    for (const plan &p : plans) {
        SCOPED_TRACE(p.battle);
        // Nobody plays: the computer's army wins.
        ending idle = run_battle(p.battle, "");
        EXPECT_LT(idle.last_pass, 20000);
        EXPECT_EQ(idle.player, 0);
        EXPECT_GT(idle.computer, 0);

        // The player selects the army fifteen at a time (the first unit of
        // a selection alone, the rest with Left Shift held) and orders each
        // selection to one square; where the plan says so, the swordsmen
        // are selected and sent before the others.
        std::vector<square> army = units_of(fixture::read_file(battle_path(p.battle)), true);
        army.erase(std::remove_if(
                       army.begin(), army.end(),
                       [&](square s) { return s.x < p.x || s.y < p.y || s.x >= p.x + p.side || s.y >= p.y + p.side; }),
                   army.end());
        std::stable_sort(army.begin(), army.end(), [](square a, square b) {
            return std::make_pair(a.y / 11, a.x / 11) < std::make_pair(b.y / 11, b.x / 11);
        });
        auto sword = [](square s) { return s.code == 1; };
        size_t swords = p.swords_first
                            ? static_cast<size_t>(std::stable_partition(army.begin(), army.end(), sword) - army.begin())
                            : 0;
        Player player;
        player.pace = p.pace;
        for (size_t first = 0; first < army.size();) {
            size_t end = std::min(army.size(), first + 15);
            if (first < swords)
                end = std::min(end, swords);
            player.click(army[first].x, army[first].y);
            player.line("press lshift");
            for (size_t k = first + 1; k < end; k++)
                player.click(army[k].x, army[k].y);
            player.line("release lshift");
            player.look_at(p.rally_x, p.rally_y);
            player.line("type m");
            player.click(p.rally_x, p.rally_y);
            first = end;
        }
        ending won = run_battle(p.battle, player.script.str());
        EXPECT_LT(won.last_pass, 20000);
        EXPECT_GT(won.player, 0);
        EXPECT_EQ(won.computer, 0);
        std::printf("%s: nobody playing, the computer wins with %d left at pass %ld; gathered at %d,%d, the "
                    "player wins with %d left at pass %ld\n",
                    p.battle, idle.computer, idle.last_pass, p.rally_x, p.rally_y, won.player, won.last_pass);
    }
}

}
