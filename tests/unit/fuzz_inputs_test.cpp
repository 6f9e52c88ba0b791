// The fuzz targets' seed files and the inputs that once caught a fault, fed
// to the same entries the fuzz targets call. Each runs in a child process,
// since the fatal exit ends it: the child must either take the input (and
// end normally) or refuse it with status 255, a line on stderr naming the
// file, and one of the messages the entry expects for it. A crash, a
// sanitizer's report or a broken check ends the child otherwise.
#include "fuzz/entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct outcome {
    bool exited;
    int status;        // the exit status, or the signal
    std::string out;   // stdout and stderr together
};

outcome feed_in_child(const fuzzing::target &t, const std::vector<unsigned char> &input)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {false, -1, "no pipe"};
    // Nothing waiting in a buffer is written twice, by both.
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        t.feed(input.data(), input.size());
        (void)std::fflush(stdout);   // what it said reaches the pipe, or the test sees less
        std::exit(0);
    }
    close(fds[1]);
    outcome r{false, -1, {}};
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return r;
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return r;
}

// "vorn: FILE: DETAIL\n" and then one of the messages, ending the output.
bool refused_as_expected(const fuzzing::target &t, const std::string &out)
{
    for (const auto &m : t.refusals) {
        if (out.size() < m.size() || out.compare(out.size() - m.size(), m.size(), m) != 0)
            continue;
        if (!t.names_the_file)
            return true;
        std::string before = out.substr(0, out.size() - m.size());
        if (before.empty() || before.back() != '\n')
            continue;
        before.pop_back();
        size_t start = before.rfind('\n');
        std::string line = before.substr(start == std::string::npos ? 0 : start + 1);
        if (line.rfind("vorn: ", 0) == 0)
            return true;
    }
    return false;
}

std::vector<fs::path> inputs_of(const std::string &name)
{
    std::vector<fs::path> files;
    for (const char *kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(VORN_FUZZ_FILES) / kind / name;
        if (!fs::is_directory(dir))
            continue;
        for (const auto &entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzInputs, AreTakenOrRefusedCleanly)
{
    const fuzzing::target *t = fuzzing::find_target(GetParam());
    ASSERT_NE(t, nullptr);
    auto files = inputs_of(t->name);
    // Every target has its seeds.
    ASSERT_FALSE(files.empty());
    for (const auto &file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        outcome r = feed_in_child(*t, input);
        ASSERT_TRUE(r.exited) << "ended by signal " << r.status << ":\n" << r.out;
        if (r.status == 0)
            continue;
        EXPECT_EQ(r.status, 255) << r.out;
        EXPECT_TRUE(refused_as_expected(*t, r.out)) << r.out;
    }
}

std::vector<std::string> target_names()
{
    std::vector<std::string> names;
    for (const auto &t : fuzzing::targets())
        names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(target_names()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

}
