// Files written whole: writers that meet at one file, at the same moment,
// never take each other's new file away nor leave one behind.
#include "session/files/whole_file.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(WholeFile, WritersAtOnceEachWriteTheFileWhole)
{
    std::string dir = fixture::temp_dir(), path = dir + "/settings.toml";
    // Eight threads rewrite the one path fifty times each with no lock between them, so the new
    // files of different writers are often in being at once.
    const int writers = 8, rounds = 50;
    std::vector<std::string> texts;
    // Each text has its own letter and its own length, 4096 to 4103 bytes, so a mixture of two
    // writers' bytes, or one text with the tail of a longer one, equals none of them.
    for (int w = 0; w < writers; w++)
        texts.push_back(std::string(4096 + w, static_cast<char>('a' + w)));
    // Each thread adds only to its own element, and the counts are read after the joins, so they
    // need no lock.
    std::vector<int> failures(writers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; w++)
        threads.emplace_back([&, w] {
            for (int r = 0; r < rounds; r++)
                failures[w] += !session::write_whole_file(path, texts[w]);
        });
    for (std::thread &t : threads)
        t.join();
    for (int w = 0; w < writers; w++)
        EXPECT_EQ(failures[w], 0) << "writer " << w;
    fixture::bytes got = fixture::read_file(path);
    std::string text(got.begin(), got.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "a file of none of the writers";
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // The whole listing is compared, so a leftover fails the test whatever its name.
    EXPECT_EQ(names, std::vector<std::string>{"settings.toml"});
}

}
