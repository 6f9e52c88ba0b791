/*
 * Runs the simulator as a separate process on a map and script written for the test, then turns
 * its text trace into records that can be looked up. run_sim makes the folder, starts the program
 * and hands the trace text to read_trace, which groups unit and shot lines under the pass they
 * follow. click_square builds lines for the script that run_sim takes.
 */
#include "tests/scenario/sim_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace scenario {

const guy_line *pass_state::guy(int id) const
{
    // The result points into guys, so it holds only while this pass_state lives and its vector is
    // not changed.
    for (const auto &g : guys)
        if (g.id == id)
            return &g;
    return nullptr;
}

const pass_state *sim_run::at(long p) const
{
    for (const auto &state : passes)
        if (state.pass == p)
            return &state;
    return nullptr;
}

// Column 3 starts at 88 + 60 = 148 and has its middle at 158; the pointer goes to 154, as the hot
// spot lies 4 pixels further on.
int pointer_x(int col) { return 88 + col * 20 + 10 - 4; }

int pointer_y(int row) { return 10 + row * 20 + 10 - 4; }

std::string click_square(long pass, int col, int row)
{
    std::ostringstream s;
    // click_square(7, 0, 0) gives "7 mouse 94 16", "7 buttons 1" and "8 buttons 0".
    s << pass << " mouse " << pointer_x(col) << " " << pointer_y(row) << "\n"
      << pass << " buttons 1\n"
      << pass + 1 << " buttons 0\n";
    return s.str();
}

std::vector<pass_state> read_trace(const std::string &text)
{
    std::vector<pass_state> passes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "pass") {
            pass_state p;
            std::string word;
            int n;
            w >> p.pass >> word >> p.usercommand >> word >> p.aitog >> word >> n;
            // A line that announces 3 ids but holds 2 ends the loop at the failed read, so no
            // made-up id is stored.
            for (int i = 0, id; i < n && w >> id; i++)
                p.selected.push_back(id);
            passes.push_back(p);
        } else if (kind == "guy" && !passes.empty()) {
            guy_line g;
            w >> g.id >> g.type >> g.control >> g.x >> g.y >> g.action >> g.set >> g.health >> g.foe >> g.destx >>
                g.desty >> g.dist >> g.dir >> g.rotate >> g.frame >> g.xdir >> g.ydir >> g.path;
            passes.back().guys.push_back(g);
        } else if (kind == "shot" && !passes.empty()) {
            shot_line s;
            w >> s.type >> s.dir >> s.startx >> s.starty >> s.destx >> s.desty >> s.x >> s.y >> s.xinc >> s.yinc;
            passes.back().shots.push_back(s);
        }
    }
    return passes;
}

sim_run run_sim(const fixture::map_file &map, const std::string &script, const std::string &options)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, map);
    fixture::write_file(dir + "/input.txt", fixture::bytes(script.begin(), script.end()));
    sim_run r;
    // A battle that never ends fails its test instead of holding up the rest.
    auto result = fixture::run("timeout 60 " + fixture::sim_path() + " --data " + dir + " --input " + dir +
                               "/input.txt --trace " + dir + "/trace.txt " + options);
    // A run stopped by timeout shows up here as status 124.
    r.status = result.status;
    r.output = result.out;
    std::ifstream file(dir + "/trace.txt", std::ios::binary);
    std::ostringstream whole;
    whole << file.rdbuf();
    r.trace = whole.str();
    file.close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    r.passes = read_trace(r.trace);
    return r;
}

}
