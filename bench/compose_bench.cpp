// Composing one pass's picture: the pointer erased, the status panel, the
// mini-map, the map view, 100 units (15 of them selected, some walking), 10
// projectiles and the pointer, on the default data set when the build has
// drawn it (<build>/data), else on fixture sets of the same size.
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int declared_count(const fs::path &set)
{
    fixture::bytes b = fixture::read_file(set.string());
    return b.size() < 2 ? 0 : static_cast<short>(b[0] | (b[1] << 8));
}

// Fixture sets the size of the default ones: 16 tiles, 20 objects, 53 misc
// pieces, 6 unit types of 130 sprites, all with transparent parts.
void write_fixture_sets(const fs::path &dir)
{
    std::vector<fixture::bitmap> tiles, objects;
    for (int i = 0; i < 16; i++)
        tiles.push_back(fixture::solid(static_cast<unsigned char>(16 + i)));
    for (int i = 0; i < 20; i++)
        objects.push_back(fixture::corner(static_cast<unsigned char>(40 + i), 14, 16));
    fixture::write_data_dir(dir.string(), fixture::map_file{});
    fixture::write_file((dir / "vorntil.dat").string(), fixture::set_file(tiles));
    fixture::write_file((dir / "vornobj.dat").string(), fixture::set_file(objects));
    fixture::write_file((dir / "vornguys.dat").string(), fixture::guy_file(6, 130, [](int k, int n) {
                            fixture::bitmap b = fixture::corner(static_cast<unsigned char>(30 + k), 12, 18);
                            b[0] = static_cast<unsigned char>(n);
                            return b;
                        }));
}

struct battle_scene {
    fs::path dir, back;

    battle_scene()
    {
        back = fs::current_path();
        dir = fixture::temp_dir();
        fs::path data = fixture::default_data_dir();
        if (!data.empty()) {
            fixture::copy_data_files(data, dir.string());
        } else {
            write_fixture_sets(dir);
        }
        int tiles = declared_count(dir / "vorntil.dat");
        int objects = declared_count(dir / "vornobj.dat");

        // The view at (40, 40): squares 39..51 are drawn, with the border.
        // Objects on a quarter of the squares, 100 units on the others.
        std::mt19937 rng(1);   // NOLINT(cert-msc32-c,cert-msc51-cpp): the same battle every run
        fixture::map_file map;
        for (int i = 0; i < 10000; i++) {
            map.tiles[i] = static_cast<unsigned char>(rng() % tiles);
            if (rng() % 4 == 0)
                map.objects[i] = static_cast<unsigned char>(1 + rng() % objects);
        }
        int placed = 0;
        for (int y = 39; y <= 51 && placed < 100; y++)
            for (int x = 39; x <= 51 && placed < 100; x++) {
                if (map.objects[y * 100 + x] != 0 || (x * 7 + y * 3) % 5 == 0)
                    continue;
                map.unit(x, y, static_cast<unsigned char>(1 + placed % 6));
                placed++;
            }
        for (int y = 39; y <= 51 && placed < 100; y++)
            for (int x = 39; x <= 51 && placed < 100; x++)
                if (map.units[y * 100 + x] == 0) {
                    map.objects[y * 100 + x] = 0;
                    map.unit(x, y, static_cast<unsigned char>(1 + placed % 6));
                    placed++;
                }
        map.unit(10, 10, 1).unit(90, 90, 2);   // and two far away
        fixture::write_file((dir / "vornmap.map").string(), map.contents());

        fs::current_path(dir);
        MouseX = 160;
        MouseY = 120;
        vorn::opengame();
        vorn::openrt();

        // Every kind of picture: walking, fighting, dying, standing.
        int n = 0;
        for (vorn::guy_type *g = vorn::guys; g; g = g->next, n++) {
            g->dir = n % 8;
            switch (n % 4) {
            case 0:
                g->action = vorn::WALK;
                g->frame = n % 10;
                g->x_direction = 1 - n % 3;
                g->y_direction = n % 2;
                break;
            case 1:
                g->action = vorn::FIGHT;
                g->frame = n % 5;
                break;
            case 2: g->action = vorn::STAND; break;
            case 3:
                g->action = n % 8 == 3 ? vorn::DIE : vorn::PAUSE;
                g->frame = n % 20;
                break;
            }
            if (n % 7 == 0)
                vorn::selectgroup(g);
        }
        for (int i = 0; i < 10; i++)
            vorn::addprojectile(i % 4, 41 + i % 9, 42 + i % 5, 45 + i % 3, 44 - i % 2);
        for (vorn::projectile_type *p = vorn::projectile; p; p = p->next)
            p->x += 3 * p->xinc, p->y += 3 * p->yinc;   // a few passes on their way
    }
    ~battle_scene()
    {
        vorn::closert();
        vorn::closegame();
        fs::current_path(back);
        fs::remove_all(dir);
    }
};

void BM_ComposePass(benchmark::State &state)
{
    battle_scene scene;
    const int mapx = 40, mapy = 40;
    int units_in_view = 0;
    for (vorn::guy_type *g = vorn::guys; g; g = g->next)
        units_in_view += g->x >= mapx - 1 && g->x <= mapx + 11 && g->y >= mapy - 1 && g->y <= mapy + 11;
    for (auto _ : state) {
        fixture::draw_pass(mapx, mapy);
        benchmark::DoNotOptimize(VideoPlanes[0][VisiblePageOffs]);
    }
    state.counters["units_in_view"] = units_in_view;
    state.counters["selected"] = vorn::selected_guys;
}
BENCHMARK(BM_ComposePass)->Unit(benchmark::kMicrosecond);

}
