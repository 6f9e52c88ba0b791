// Opening the game and a battle (every set loaded, the first frame drawn)
// and closing them again, on the default data set when the build has drawn
// it (<build>/data), else on fixture sets of the same size.
#include "game/vorn.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// 16 tiles, 20 objects, 53 misc pieces, 6 unit types of 130 sprites, a map
// using them all with 60 units, and a background of short runs.
void write_fixture_data(const fs::path &dir)
{
    std::mt19937 rng(1);   // NOLINT(cert-msc32-c,cert-msc51-cpp): the same files every run
    std::vector<fixture::bitmap> tiles, objects;
    for (int i = 0; i < 16; i++)
        tiles.push_back(fixture::solid(static_cast<unsigned char>(16 + i)));
    for (int i = 0; i < 20; i++)
        objects.push_back(fixture::corner(static_cast<unsigned char>(40 + i), 14, 16));
    fixture::map_file map;
    for (int i = 0; i < 10000; i++) {
        map.tiles[i] = static_cast<unsigned char>(rng() % 16);
        if (rng() % 8 == 0)
            map.objects[i] = static_cast<unsigned char>(1 + rng() % 20);
    }
    for (int i = 0; i < 60; i++)
        map.unit(i % 20, i / 20, static_cast<unsigned char>(1 + i % 6)).object(i % 20, i / 20, 0);
    std::vector<unsigned char> background(320 * 240);
    for (size_t i = 0; i < background.size(); i++)
        background[i] = static_cast<unsigned char>((i / 7 + i / 320) % 64);
    fixture::write_data_dir(dir.string(), map);
    fixture::write_file((dir / "vorntil.dat").string(), fixture::set_file(tiles));
    fixture::write_file((dir / "vornobj.dat").string(), fixture::set_file(objects));
    fixture::write_file((dir / "bkgrnd.pcx").string(), fixture::pcx_file(background));
}

// A folder of its own with the data to load, made the current directory;
// true when it holds the default data set.
bool enter_data_folder(fs::path &dir)
{
    dir = fixture::temp_dir();
    fs::path data = fixture::default_data_dir();
    if (!data.empty())
        fixture::copy_data_files(data, dir.string());
    else
        write_fixture_data(dir);
    fs::current_path(dir);
    return !data.empty();
}

void BM_OpenGameAndBattle(benchmark::State &state)
{
    fs::path back = fs::current_path();
    fs::path dir;
    state.SetLabel(enter_data_folder(dir) ? "default data" : "fixture data");
    for (auto _ : state) {
        vorn::opengame();
        vorn::openrt();
        benchmark::DoNotOptimize(VideoPlanes[0][VisiblePageOffs]);
        state.PauseTiming();
        vorn::closert();
        vorn::closegame();
        state.ResumeTiming();
    }
    fs::current_path(back);
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenGameAndBattle)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseEverything(benchmark::State &state)
{
    fs::path back = fs::current_path();
    fs::path dir;
    enter_data_folder(dir);
    for (auto _ : state) {
        vorn::opengame();
        vorn::openrt();
        vorn::closert();
        vorn::closegame();
    }
    fs::current_path(back);
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenAndCloseEverything)->Unit(benchmark::kMillisecond);

}
