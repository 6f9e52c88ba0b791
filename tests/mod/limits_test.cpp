// What vorn-mod does with input made to hurt it and with outputs it must
// not write through: JSON numbers out of range, nesting without end, named
// pipes and devices where files belong, links planted where it writes, a
// disk that fills up. Each is refused with one line and leaves nothing
// behind, or is written without touching what the link pointed at.
#include "tests/mod/support.h"

#include "tools/datafiles/safe_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using modtest::mod;

void expect_refused(const fixture::run_result &r, const std::string &message)
{
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "vorn-mod: " + message + "\n");
}

std::string text_of(const std::string &path)
{
    fixture::bytes b = fixture::read_file(path);
    return std::string(b.begin(), b.end());
}

void write_text(const std::string &path, const std::string &text)
{
    fixture::write_file(path, fixture::bytes(text.begin(), text.end()));
}

// The files in a folder, but for the ones named.
std::vector<std::string> listing(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The exported battle as the editor saves it in JSON, tilesets in files.
json json_map(const std::string &export_dir)
{
    pugi::xml_document doc = modtest::load(export_dir + "/battle.tmx");
    json m = {{"width", 100}, {"height", 100}, {"infinite", false}, {"type", "map"}};
    m["tilesets"] = json::array({{{"firstgid", 1}, {"source", "terrain.tsx"}},
                                 {{"firstgid", 25}, {"source", "objects.tsx"}},
                                 {{"firstgid", 52}, {"source", "units.tsx"}}});
    m["layers"] = json::array();
    for (const char *l : {"terrain", "objects", "units"})
        m["layers"].push_back({{"type", "tilelayer"},
                               {"name", l},
                               {"width", 100},
                               {"height", 100},
                               {"data", modtest::gids(modtest::layer_data(doc, l))}});
    return m;
}

TEST(ModRefusals, JsonMapsThatMakeNoBattle)
{
    std::string dir = modtest::exported();
    using change = std::function<void(json &)>;
    // The layers inside `depth` groups, one in the other, as text.
    using text_change = std::function<std::string(const std::string &)>;
    auto nested = [](int depth) {
        return text_change([=](const std::string &map) {
            size_t at = map.find("\"layers\":[") + 10, end = map.find("],\"tilesets\"");
            std::string open, close;
            for (int i = 0; i < depth; i++) {
                open += "{\"type\":\"group\",\"name\":\"g\",\"layers\":[";
                close += "]}";
            }
            return map.substr(0, at) + open + map.substr(at, end - at) + close + map.substr(end);
        });
    };
    struct refused {
        const char *what;
        change edit;
        std::string message;
        text_change as_text = nullptr;
    } cases[] = {
        {"the map's width 1e99", [](json &m) { m["width"] = 1e99; },
         "m.json: width 1e+99 is not a whole number from 0 to 2147483647"},
        {"the map's width past 32 bits", [](json &m) { m["width"] = 4294967396ull; },
         "m.json: width 4294967396 is not a whole number from 0 to 2147483647"},
        {"a width in words", [](json &m) { m["width"] = "100"; }, "m.json: width \"100\" is not a number"},
        {"a layer's width 1e30", [](json &m) { m["layers"][1]["width"] = 1e30; },
         "m.json: layer objects: width 1e+30 is not a whole number from 0 to 2147483647"},
        {"a tile count of 1e300",
         [](json &m) {
             m["tilesets"][2] = {{"firstgid", 52}, {"name", "units"}, {"tilecount", 1e300}};
         },
         "m.json: tileset units: tilecount 1e+300 is not a whole number from 0 to 2147483647"},
        {"a first gid of 1e20", [](json &m) { m["tilesets"][2]["firstgid"] = 1e20; },
         "m.json: tileset units.tsx: firstgid 1e+20 is not a whole number from 0 to 4294967295"},
        {"a first gid with a fraction", [](json &m) { m["tilesets"][0]["firstgid"] = 1.5; },
         "m.json: tileset terrain.tsx: firstgid 1.5 is not a whole number from 0 to 4294967295"},
        {"a square of 5.5", [](json &m) { m["layers"][0]["data"][7] = 5.5; },
         "m.json: layer terrain, square 7,0: 5.5 in its data is not a tile"},
        {"a square of -1", [](json &m) { m["layers"][2]["data"][201] = -1; },
         "m.json: layer units, square 1,2: -1 in its data is not a tile"},
        {"a square past 32 bits", [](json &m) { m["layers"][2]["data"][0] = 4294967296ull; },
         "m.json: layer units, square 0,0: 4294967296 in its data is not a tile"},
        {"a square in a list",
         [](json &m) {
             m["layers"][2]["data"][5] = json::array({1, 2});
         },
         "m.json: layer units, square 5,0: [] in its data is not a tile"},
        {"a layer of more than 10000 squares", [](json &m) { m["layers"][1]["data"].push_back(0); },
         "m.json: layer objects: its data holds more than 10000 squares"},
        {"a layer's name as a number", [](json &m) { m["layers"][0]["name"] = 5; },
         "m.json: a layer's name 5 is not text"},
        {"groups nested deeper than 256", [](json &) {}, "m.json: layer groups nested more than 256 deep", nested(257)},
        {"groups nested 20000 deep", [](json &) {}, "m.json: layer groups nested more than 256 deep", nested(20000)},
        {"a property nested 600 deep",
         [](json &m) {
             json v = 1;
             for (int i = 0; i < 600; i++)
                 v = json::array({v});
             m["properties"] = v;
         },
         "m.json: values nested more than 520 deep"},
        {"a unit on a square an object blocks",
         [](json &m) {
             m["layers"][1]["data"][9999] = 30;
             m["layers"][2]["data"][9999] = 53;
         },
         "m.json: layer units, square 99,99: a unit on a square that object tile 5 blocks"},
    };
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        json m = json_map(dir);
        c.edit(m);
        write_text(dir + "/m.json", c.as_text ? c.as_text(m.dump()) : m.dump());
        auto r = mod("import-map " + dir + "/m.json " + dir + "/out.map --data " + fixture::build_data_dir());
        expect_refused(r, c.message);
        EXPECT_FALSE(fs::exists(dir + "/out.map"));
    }

    // Everything else of a map, however much of it, is passed over: half a
    // million layers of other kinds, and properties nested deep (within the
    // limit).
    json m = json_map(dir);
    json deep = 1;
    for (int i = 0; i < 500; i++)
        deep = json::array({deep});
    m["properties"] = deep;
    for (int i = 0; i < 500000; i++)
        m["layers"].push_back({{"type", "objectgroup"}});
    write_text(dir + "/m.json", m.dump());
    auto r = mod("import-map " + dir + "/m.json " + dir + "/out.map --data " + fixture::build_data_dir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fixture::read_file(dir + "/out.map"), fixture::read_file(fixture::build_data_dir() + "/vornmap.map"));
}

// A named pipe or a device where vorn-mod reads or writes a file is
// refused at once, by its name: it would wait on a pipe for ever, and read
// a device without end.
TEST(ModRefusals, PipesAndDevicesAreNoFiles)
{
    std::string dir = modtest::exported();
    std::string data = dir + "/data";
    fs::copy(fixture::build_data_dir(), data, fs::copy_options::recursive);
    auto pipe_at = [](const std::string &path) {
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    };
    struct refused {
        const char *what;
        std::string pipe;   // made a named pipe first, if any
        std::string args;
        std::string message;
    } cases[] = {
        {"the map", dir + "/pipe.tmx", "import-map " + dir + "/pipe.tmx " + dir + "/out.map --data " + data,
         "pipe.tmx: a named pipe, not a regular file"},
        {"a tileset", dir + "/terrain.tsx", "import-map " + dir + "/battle.tmx " + dir + "/out.map --data " + data,
         "battle.tmx: tileset terrain.tsx: a named pipe, not a regular file"},
        {"the map a device", "", "import-map /dev/zero " + dir + "/out.map --data " + data,
         "zero: a device, not a regular file"},
        {"the output a device", "", "import-map " + dir + "/battle.tmx /dev/full --data " + data,
         "/dev/full: a device, not a regular file"},
        {"a sheet", dir + "/sheets/units-3.png", "import-sets " + dir + " " + dir + "/sets",
         dir + "/sheets/units-3.png: a named pipe, not a regular file"},
        {"a data file", data + "/vornguys.dat", "export --data " + data + " " + dir + "/out",
         data + "/vornguys.dat: a named pipe, not a regular file"},
        {"the map of a picture", dir + "/pipe.map",
         "picture --data " + fixture::build_data_dir() + " --map " + dir + "/pipe.map " + dir + "/out.png",
         dir + "/pipe.map: a named pipe, not a regular file"},
    };
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        // A file the pipe stands in for comes back after.
        fixture::bytes was;
        if (fs::exists(c.pipe))
            was = fixture::read_file(c.pipe);
        if (!c.pipe.empty())
            pipe_at(c.pipe);
        // A regression would wait on the pipe: the timeout ends it.
        auto r = fixture::run("timeout 20 " + std::string(VORN_MOD_PATH) + " " + c.args);
        expect_refused(r, c.message);
        if (!c.pipe.empty())
            fs::remove(c.pipe);
        if (!was.empty())
            fixture::write_file(c.pipe, was);
    }
    EXPECT_FALSE(fs::exists(dir + "/out.map"));
    EXPECT_FALSE(fs::exists(dir + "/sets/vorntil.dat"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A data file longer than its format is read no further: a palette of
    // a thousand million bytes (sparse) exports as the first 768.
    fs::copy_file(fixture::build_data_dir() + "/vornguys.dat", data + "/vornguys.dat",
                  fs::copy_options::overwrite_existing);
    fs::resize_file(data + "/glorm.pal", 1ull << 30);
    auto r = mod("export --data " + data + " " + dir + "/long");
    EXPECT_EQ(r.status, 0) << r.out;
    fixture::bytes pal = fixture::read_file(fixture::build_data_dir() + "/glorm.pal");
    EXPECT_EQ(fixture::read_file(dir + "/long/sheets/glorm.pal"), pal);
}

// Where vorn-mod writes, a link already there is replaced, never written
// through, and so is the name its new file would once have had.
TEST(ModOutputs, LinksAreReplacedNotWrittenThrough)
{
    std::string dir = modtest::exported();
    std::string data = fixture::build_data_dir();
    struct written {
        const char *what;
        std::string link;   // a link to the victim, planted first
        std::string args;
    } cases[] = {
        {"import-map's output", dir + "/out.map",
         "import-map " + dir + "/battle.tmx " + dir + "/out.map --data " + data},
        {"import-map's old part file", dir + "/out2.map.part",
         "import-map " + dir + "/battle.tmx " + dir + "/out2.map --data " + data},
        {"import-sets' unit file", dir + "/sets/vornguys.dat", "import-sets " + dir + " " + dir + "/sets"},
        {"import-sets' old part file", dir + "/sets2/vorntil.dat.part", "import-sets " + dir + " " + dir + "/sets2"},
        {"the picture", dir + "/world.png", "picture --data " + data + " " + dir + "/world.png"},
        {"the picture's old part file", dir + "/world2.png.part", "picture --data " + data + " " + dir + "/world2.png"},
        {"an export's map, written over", dir + "/again/battle.tmx",
         "export --force --data " + data + " " + dir + "/again"},
    };
    std::string victim = fixture::temp_dir() + "/victim";
    for (const written &c : cases) {
        SCOPED_TRACE(c.what);
        write_text(victim, "precious\n");
        fs::create_directories(fs::path(c.link).parent_path());
        fs::create_symlink(victim, c.link);
        auto r = mod(c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(text_of(victim), "precious\n");
        fs::remove(c.link);
    }
    // Nothing is left of the new files but the outputs.
    for (const char *folder : {"", "/sets", "/again", "/again/sheets"})
        for (const std::string &name : listing(dir + folder))
            EXPECT_EQ(name.find(".part"), std::string::npos) << folder << "/" << name;
}

// A file system of 64 KB, mounted for the test where it may be (as root).
class SmallDisk : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = fixture::temp_dir() + "/small";
        fs::create_directories(dir);
        if (geteuid() != 0 || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "a small file system cannot be mounted here (not root, or not allowed)";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            umount(dir.c_str());
    }
    bool mounted = false;
};

TEST_F(SmallDisk, AFullDiskLeavesNothingWritten)
{
    std::string why;
    // The helper: a file that does not fit is not there afterwards, and
    // one it would have replaced is as it was.
    std::vector<unsigned char> big(100000, 7), small(1000, 1);
    ASSERT_TRUE(datafiles::write_file_safely(dir + "/kept", small, why)) << why;
    EXPECT_FALSE(datafiles::write_file_safely(dir + "/kept", big, why));
    EXPECT_EQ(why, "cannot be written: No space left on device");
    EXPECT_EQ(fixture::read_file(dir + "/kept"), small);
    fs::remove(dir + "/kept");

    // An export that does not fit leaves no export, the picture no picture.
    expect_refused(mod("export --data " + fixture::build_data_dir() + " " + dir + "/export"),
                   dir + "/export/terrain.tsx: cannot be written: No space left on device");
    expect_refused(mod("picture --data " + fixture::build_data_dir() + " " + dir + "/world.png"),
                   dir + "/world.png: cannot be written: No space left on device");
    EXPECT_EQ(listing(dir), std::vector<std::string>{});
}

TEST(SafeFiles, WriteWholeOrNothing)
{
    std::string dir = fixture::temp_dir();
    const std::vector<unsigned char> contents = {'n', 'e', 'w'};
    write_text(dir + "/victim", "precious\n");
    struct target {
        const char *what;
        std::function<void(const std::string &path)> before;
        bool written;
        std::string error;
    } cases[] = {
        {"a new file", [](const std::string &) {}, true, ""},
        {"a file there", [](const std::string &p) { write_text(p, "old"); }, true, ""},
        {"a link there", [&](const std::string &p) { fs::create_symlink(dir + "/victim", p); }, true, ""},
        {"a dangling link there", [&](const std::string &p) { fs::create_symlink(dir + "/nowhere", p); }, true, ""},
        {"a folder there", [](const std::string &p) { fs::create_directory(p); }, false,
         "a folder, not a regular file"},
        {"a named pipe there", [](const std::string &p) { mkfifo(p.c_str(), 0600); }, false,
         "a named pipe, not a regular file"},
    };
    int n = 0;
    for (const target &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir + "/out" + std::to_string(n++);
        c.before(path);
        std::string why;
        EXPECT_EQ(datafiles::write_file_safely(path, contents, why), c.written) << why;
        EXPECT_EQ(why, c.error);
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(fixture::read_file(path), contents);
        }
    }
    std::string why;
    EXPECT_FALSE(datafiles::write_file_safely(dir + "/no/such/folder/out", contents, why));
    EXPECT_EQ(why, "cannot be written: No such file or directory");
    EXPECT_FALSE(datafiles::write_file_safely(dir + "/", contents, why));
    EXPECT_EQ(why, "names a folder, not a file");
    // The victim was never written through, and no new file was left over.
    EXPECT_EQ(text_of(dir + "/victim"), "precious\n");
    for (const std::string &name : listing(dir))
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    // The mode is the one a new file gets.
    struct stat st;
    ASSERT_EQ(stat((dir + "/out0").c_str(), &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(SafeFiles, ReadOnlyRegularFilesAndNoFurther)
{
    std::string dir = fixture::temp_dir();
    write_text(dir + "/ten", "0123456789");
    mkfifo((dir + "/pipe").c_str(), 0600);
    struct read {
        const char *what;
        std::string path;
        size_t limit;
        bool ok, whole;
        std::string got, error;
    } cases[] = {
        {"a whole file", dir + "/ten", 10, true, true, "0123456789", ""},
        {"the start of a file", dir + "/ten", 4, true, false, "0123", ""},
        {"a named pipe", dir + "/pipe", 10, false, true, "", "a named pipe, not a regular file"},
        {"a device", "/dev/zero", 10, false, true, "", "a device, not a regular file"},
        {"a folder", dir, 10, false, true, "", "a folder, not a regular file"},
        {"no file", dir + "/none", 10, false, true, "", "cannot be read: No such file or directory"},
    };
    for (const read &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> got;
        bool whole = true;
        std::string why;
        EXPECT_EQ(datafiles::read_regular(c.path, c.limit, got, whole, why), c.ok);
        EXPECT_EQ(std::string(got.begin(), got.end()), c.got);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(why, c.error);
    }
}

}
