// The window test's helper: writes the battle the test plays and reads the
// screenshots it takes.
//
//   vorn-e2e data DIR [duel | won]
//       Writes the data files: the standard sets, one player swordsman on
//       square (1, 5), one computer swordsman far off on (90, 90), grass
//       (tile 0) in the first view and the other tile (1) east of it. With
//       duel, the computer's swordsman stands on (4, 5) instead, and the
//       battle is over in a few seconds; with won there is none, and the
//       battle is won after its first pass.
//   vorn-e2e look SHOT.ppm WX WY WW WH STATE
//       Reads a screenshot of the whole screen with the game's window at
//       (WX, WY), WW x WH, and tells whether the game shows STATE; exit 0
//       if so, 1 if not (saying what it saw), 2 on a bad call. STATE is
//       ready       the first frame: background, map view at (0, 0);
//       selected    the swordsman on his square, with the selection marker;
//       walking     the swordsman left his square along row 5, marker on him;
//       scrolled    the view moved east: its right column shows tile 1.
//   vorn-e2e banner SHOT.ppm WX WY WW WH FRAME.ppm
//       Compares the game's picture in the screenshot with FRAME (a 320 x
//       240 picture of the battle's last pass): exit 0 when they differ
//       over the middle of the map view and nowhere outside it (the banner
//       over the last frame), 1 if not.
//   vorn-e2e stats SHOT.ppm WX WY WW WH [noted]
//       Exit 0 when the window shows the statistics screen of a lost or won battle
//       (with `noted`, and the line at its foot that a report was
//       written), 1 if not.
//   vorn-e2e banner-line TITLE HINT LINE...
//       Prints the game pixel "X Y" in the middle of the last LINE of the
//       banner with that title, hint and lines.
//   vorn-e2e same SHOT.ppm WX WY WW WH FRAME.ppm [X Y W H]
//       Exit 0 when the game's picture in the screenshot is FRAME (a 320 x
//       240 picture) pixel for pixel, or within the rectangle given; 1 if
//       not, saying where they differ.
//   vorn-e2e viewer SHOT.ppm WX WY WW WH FRAME.ppm PASS LAST BLOW [banner]
//       Compares the game's picture in the screenshot with FRAME (the
//       runner's picture of pass PASS) with the replay viewer's time bar
//       drawn over it, as the viewer draws it for a replay of LAST passes
//       whose first blow fell in pass BLOW (-1: none): exit 0 when every
//       pixel is the same, 1 if not. With banner: exit 0 when they differ
//       over the middle of the map view and nowhere outside it.
//   vorn-e2e bar-pass X LAST
//       Prints the pass that a click on game pixel column X of the time bar
//       goes to, in a replay of LAST passes.
//   vorn-e2e close WINDOW
//       Asks the window to close, as a window manager's close button does
//       (WM_DELETE_WINDOW); exit 3 where this helper was built without X.
//   vorn-e2e title WINDOW
//       Prints the window's title (_NET_WM_NAME, UTF-8); exit 3 where this
//       helper was built without X.
//   vorn-e2e damage WINDOW MS
//       Prints how many times the window's picture was put out again within
//       MS milliseconds, as the X server's damage reports tell; exit 3 where
//       this helper was built without them.
#include "session/base/numbers.h"
#include "session/draw/banner.h"
#include "session/draw/timebar.h"
#include "session/input/input.h"
#include "tests/support/fixtures.h"

#ifdef VORN_E2E_X11
#include <X11/Xlib.h>
#endif
#ifdef VORN_E2E_XDAMAGE
#include <X11/extensions/Xdamage.h>
#endif

#include <algorithm>
#include <thread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The battle.
constexpr int UNIT_X = 1, UNIT_Y = 5;
constexpr int VIEW_LEFT = 88, VIEW_TOP = 10, SQUARE = 20;
constexpr int TILE_GRASS = 16, TILE_EAST = 17;   // colours of tiles 0 and 1
constexpr int SWORDSMAN = 30;                    // colour of unit type 0
constexpr int MARKER = 101;                      // selection marker, misc bitmap 1
constexpr int BACKGROUND = 5;

enum class battle { far, duel, won };

int write_data(const std::string &dir, battle kind)
{
    fixture::map_file map;
    for (int y = 0; y < 100; y++)
        for (int x = 11; x < 100; x++)
            map.tile(x, y, 1);
    map.unit(UNIT_X, UNIT_Y, 1);
    if (kind == battle::duel)
        map.unit(UNIT_X + 3, UNIT_Y, 2);
    else if (kind == battle::far)
        map.unit(90, 90, 2);
    fixture::write_data_dir(dir, map);
    return 0;
}

struct rgb {
    int r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Palette entry i of the fixture as the screen shows it.
rgb colour_of(int i)
{
    static const fixture::bytes pal = fixture::palette_file();
    auto eight = [](int v) { return (v * 255 + 31) / 63; };
    return {eight(pal[i * 3]), eight(pal[i * 3 + 1]), eight(pal[i * 3 + 2])};
}

struct image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    rgb at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return {-1, -1, -1};
        const unsigned char *p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

bool read_ppm(const std::string &path, image &img)
{
    std::ifstream in(path, std::ios::binary);
    // The header's four words may have comment lines between them.
    auto word = [&in]() {
        std::string w;
        while (in >> w && w[0] == '#')
            in.ignore(1 << 20, '\n');
        return w;
    };
    std::string magic = word();
    img.w = std::atoi(word().c_str());        // NOLINT(cert-err34-c): a bad size fails the checks below
    img.h = std::atoi(word().c_str());        // NOLINT(cert-err34-c)
    int maxval = std::atoi(word().c_str());   // NOLINT(cert-err34-c)
    if (!in || magic != "P6" || maxval != 255 || img.w <= 0 || img.h <= 0 || img.w > 16384 || img.h > 16384)
        return false;
    in.get();
    img.px.resize(static_cast<size_t>(img.w) * img.h * 3);
    in.read(reinterpret_cast<char *>(img.px.data()), static_cast<std::streamsize>(img.px.size()));
    return static_cast<size_t>(in.gcount()) == img.px.size();
}

// The game's picture inside the window.
struct screen {
    const image &shot;
    int wx, wy;
    session::Letterbox box;
    // Game pixel (x, y): the middle of its block of window pixels.
    rgb pixel(int x, int y) const
    {
        return shot.at(wx + box.x + x * box.scale + box.scale / 2, wy + box.y + y * box.scale + box.scale / 2);
    }
    bool is(int x, int y, int colour) const { return pixel(x, y) == colour_of(colour); }
};

struct bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Where the colour shows in the map view.
bounds find_in_view(const screen &s, int colour)
{
    bounds b;
    for (int y = VIEW_TOP; y < VIEW_TOP + 11 * SQUARE; y++)
        for (int x = VIEW_LEFT; x < VIEW_LEFT + 11 * SQUARE; x++)
            if (s.is(x, y, colour)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

std::string describe(const bounds &b)
{
    if (b.empty())
        return "nowhere";
    std::ostringstream o;
    o << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
    return o.str();
}

// The marker is a 20 x 2 bar over the top of the unit's sprite: the two rows
// above the sprite's own colour, as wide as it.
bool marker_on(const screen &s, const bounds &unit)
{
    for (int y = unit.top - 2; y < unit.top; y++)
        for (int x = unit.left; x <= unit.right; x++)
            if (!s.is(x, y, MARKER))
                return false;
    return true;
}

int look(const screen &s, const std::string &state)
{
    bounds unit = find_in_view(s, SWORDSMAN);
    const int home_left = VIEW_LEFT + UNIT_X * SQUARE, home_top = VIEW_TOP + UNIT_Y * SQUARE;
    std::cout << "swordsman: " << describe(unit) << "\n";
    if (state == "ready") {
        // Background, grass in the view's corners, the first view (its right
        // column still grass).
        bool ok = s.is(2, 238, BACKGROUND) && s.is(317, 2, BACKGROUND) &&
                  s.is(VIEW_LEFT + 1, VIEW_TOP + 1, TILE_GRASS) && s.is(VIEW_LEFT + 218, VIEW_TOP + 218, TILE_GRASS) &&
                  s.is(VIEW_LEFT + 218, VIEW_TOP + 1, TILE_GRASS);
        std::cout << (ok ? "first frame shown\n" : "no first frame yet\n");
        return ok ? 0 : 1;
    }
    if (state == "selected") {
        // On his square; the marker covers his top two rows.
        bool home = !unit.empty() && unit.left == home_left && unit.right == home_left + 19 &&
                    unit.bottom == home_top + 19 && unit.top == home_top + 2;
        bool marked = home && marker_on(s, unit);
        std::cout << (home ? "on his square" : "not on his square") << ", " << (marked ? "marked" : "not marked")
                  << "\n";
        return home && marked ? 0 : 1;
    }
    if (state == "walking") {
        // Along row 5, east of his square, sprite whole, marker on him.
        bool moved = !unit.empty() && unit.left > home_left && unit.right - unit.left == 19 &&
                     unit.top == home_top + 2 && unit.bottom == home_top + 19;
        bool gone = s.is(home_left + 1, home_top + 10, TILE_GRASS);
        bool marked = moved && marker_on(s, unit);
        std::cout << (moved ? "on his way" : "not on his way") << ", start square " << (gone ? "empty" : "not empty")
                  << ", " << (marked ? "marked" : "not marked") << "\n";
        return moved && gone && marked ? 0 : 1;
    }
    if (state == "scrolled") {
        bool east = s.is(VIEW_LEFT + 218, VIEW_TOP + 1, TILE_EAST) && s.is(VIEW_LEFT + 218, VIEW_TOP + 218, TILE_EAST);
        std::cout << (east ? "view moved east" : "view did not move east") << "\n";
        return east ? 0 : 1;
    }
    std::cerr << "vorn-e2e: no state " << state << "\n";
    return 2;
}

// Where the game's picture differs from the frame.
int banner_over(const screen &s, const image &frame)
{
    if (frame.w != 320 || frame.h != 240) {
        std::cerr << "vorn-e2e: the frame is not 320 x 240\n";
        return 2;
    }
    bounds b;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            if (!(s.pixel(x, y) == frame.at(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    std::cout << "differs from the last frame: " << describe(b) << "\n";
    const int middle_x = VIEW_LEFT + 110, middle_y = VIEW_TOP + 110;
    bool over_middle = !b.empty() && b.left < middle_x && b.right > middle_x && b.top < middle_y && b.bottom > middle_y;
    bool in_view = !b.empty() && b.left >= VIEW_LEFT && b.right < VIEW_LEFT + 11 * SQUARE && b.top >= VIEW_TOP &&
                   b.bottom < VIEW_TOP + 11 * SQUARE;
    return over_middle && in_view ? 0 : 1;
}

// The statistics screen: its own background at the picture's corners, the
// title in the colour of a defeat, and the green line of a report written.
int stats_shown(const screen &s, bool noted)
{
    const rgb background{0x12, 0x16, 0x1D}, defeat{0xE8, 0x40, 0x3C}, victory{0xFF, 0xD0, 0x40},
        written{0x9A, 0xD4, 0x6A};
    bool corners = s.pixel(1, 1) == background && s.pixel(318, 1) == background && s.pixel(1, 238) == background &&
                   s.pixel(318, 238) == background;
    auto shows = [&](rgb c, int top, int bottom) {
        for (int y = top; y <= bottom; y++)
            for (int x = 0; x < 320; x++)
                if (s.pixel(x, y) == c)
                    return true;
        return false;
    };
    bool lost = shows(defeat, 4, 20), won = shows(victory, 4, 20), title = lost || won, note = shows(written, 217, 225);
    std::cout << "statistics screen: " << (corners ? "its background" : "not its background") << ", "
              << (lost  ? "a defeat's title"
                  : won ? "a victory's title"
                        : "no title")
              << ", " << (note ? "a report noted" : "no note") << "\n";
    return corners && title && note == noted ? 0 : 1;
}

int banner_line(const std::vector<std::string> &args)
{
    session::banner b;
    b.title = args[1];
    b.hint = args[2];
    b.lines.assign(args.begin() + 3, args.end());
    int want = static_cast<int>(b.lines.size()) - 1;
    session::box bx = session::banner_box(b);
    long sum = 0, n = 0;
    for (int y = bx.y; y < bx.y + bx.h; y++)
        if (session::banner_line_at(b, bx.x + bx.w / 2, y) == want)
            sum += y, n++;
    if (!n)
        return 1;
    std::cout << bx.x + bx.w / 2 << " " << sum / n << "\n";
    return 0;
}

// Whether the game's picture is the frame within (x0, y0, w, h).
int same_picture(const screen &s, const image &frame, int x0, int y0, int w, int h)
{
    if (frame.w != 320 || frame.h != 240) {
        std::cerr << "vorn-e2e: the frame is not 320 x 240\n";
        return 2;
    }
    bounds b;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, 240); y++)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, 320); x++)
            if (!(s.pixel(x, y) == frame.at(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    std::cout << "differs from the frame: " << describe(b) << "\n";
    return b.empty() ? 0 : 1;
}

// The picture with the time bar over it, pixel for pixel.
int viewer_shows(const screen &s, const image &frame, long pass, long last, long blow, bool banner)
{
    if (frame.w != 320 || frame.h != 240) {
        std::cerr << "vorn-e2e: the frame is not 320 x 240\n";
        return 2;
    }
    std::vector<std::uint32_t> want(320 * 240);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            rgb c = frame.at(x, y);
            want[y * 320 + x] = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
                                static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
        }
    session::draw_timebar(want.data(), {pass, last, blow, -1});
    bounds b;
    int differ = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            std::uint32_t w = want[y * 320 + x];
            rgb c{static_cast<int>(w >> 16 & 0xFF), static_cast<int>(w >> 8 & 0xFF), static_cast<int>(w & 0xFF)};
            if (!(s.pixel(x, y) == c)) {
                differ++;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    std::cout << differ << " pixels differ from the runner's picture of pass " << pass
              << " with the bar over it: " << describe(b) << "\n";
    if (banner) {
        const int middle_x = VIEW_LEFT + 110, middle_y = VIEW_TOP + 110;
        bool over_middle =
            !b.empty() && b.left < middle_x && b.right > middle_x && b.top < middle_y && b.bottom > middle_y;
        bool in_view = !b.empty() && b.left >= VIEW_LEFT && b.right < VIEW_LEFT + 11 * SQUARE && b.top >= VIEW_TOP &&
                       b.bottom < VIEW_TOP + 11 * SQUARE;
        return over_middle && in_view ? 0 : 1;
    }
    return differ == 0 ? 0 : 1;
}

int close_window(const std::string &id)
{
#ifdef VORN_E2E_X11
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::cerr << "vorn-e2e: no X display\n";
        return 2;
    }
    Window w = std::strtoul(id.c_str(), nullptr, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
#else
    (void)id;
    std::cerr << "vorn-e2e: built without X, cannot close a window\n";
    return 3;
#endif
}

}

int window_title(const std::string &id)
{
#ifdef VORN_E2E_X11
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::cerr << "vorn-e2e: no X display\n";
        return 2;
    }
    Window w = std::strtoul(id.c_str(), nullptr, 0);
    Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char *value = nullptr;
    int status = XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &items, &left, &value);
    bool ok = status == Success && value && type == utf8;
    if (ok)
        std::cout << std::string(reinterpret_cast<char *>(value), items) << "\n";
    if (value)
        XFree(value);
    XCloseDisplay(d);
    return ok ? 0 : 1;
#else
    (void)id;
    std::cerr << "vorn-e2e: built without X, cannot read a title\n";
    return 3;
#endif
}

int window_damage(const std::string &id, long ms)
{
#ifdef VORN_E2E_XDAMAGE
    Display *d = XOpenDisplay(nullptr);
    int events, errors;
    if (!d || !XDamageQueryExtension(d, &events, &errors)) {
        std::cerr << "vorn-e2e: no X display with damage reports\n";
        return 2;
    }
    Window w = std::strtoul(id.c_str(), nullptr, 0);
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    // What the window showed before the count is no part of it.
    XSync(d, False);
    XDamageSubtract(d, damage, None, None);
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    long count = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == events + XDamageNotify) {
                count++;
                XDamageSubtract(d, damage, None, None);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    std::cout << count << "\n";
    return 0;
#else
    (void)id;
    (void)ms;
    std::cerr << "vorn-e2e: built without X's damage reports\n";
    return 3;
#endif
}

namespace {

// A number the test's script hands over; a word that is none ends the
// helper, so that no check runs on a number it was not given.
long number(const std::string &text)
{
    long long v;
    if (!session::parse_number(text, -1000000000, 1000000000, v)) {
        std::cerr << "vorn-e2e: not a number: " << text << "\n";
        std::exit(2);
    }
    return static_cast<long>(v);
}

// The window's picture in a screenshot: where the window is in it and how
// large (arguments 2 to 5).
screen window_in(const image &shot, const std::vector<std::string> &args)
{
    return {shot, static_cast<int>(number(args[2])), static_cast<int>(number(args[3])),
            session::fit_picture(static_cast<int>(number(args[4])), static_cast<int>(number(args[5])))};
}

}

constexpr const char *USAGE =
    "usage: vorn-e2e data DIR [duel|won] | look SHOT.ppm WX WY WW WH ready|selected|walking|scrolled"
    " | banner SHOT.ppm WX WY WW WH FRAME.ppm | stats SHOT.ppm WX WY WW WH [noted]"
    " | banner-line TITLE HINT LINE... | same SHOT.ppm WX WY WW WH FRAME.ppm [X Y W H]"
    " | viewer SHOT.ppm WX WY WW WH FRAME.ppm PASS LAST BLOW [banner] | bar-pass X LAST"
    " | close WINDOW | title WINDOW | damage WINDOW MS\n";

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << USAGE << "The window tests' helper: writes their data and reads their screenshots.\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "data")
        return write_data(args[1], battle::far);
    if (args.size() == 3 && args[0] == "data" && (args[2] == "duel" || args[2] == "won"))
        return write_data(args[1], args[2] == "duel" ? battle::duel : battle::won);
    if ((args.size() == 7 || args.size() == 11) && args[0] == "same") {
        image shot, frame;
        if (!read_ppm(args[1], shot) || !read_ppm(args[6], frame)) {
            std::cerr << "vorn-e2e: cannot read " << args[1] << " or " << args[6] << "\n";
            return 2;
        }
        screen s = window_in(shot, args);
        if (args.size() == 7)
            return same_picture(s, frame, 0, 0, 320, 240);
        return same_picture(s, frame, static_cast<int>(number(args[7])), static_cast<int>(number(args[8])),
                            static_cast<int>(number(args[9])), static_cast<int>(number(args[10])));
    }
    if (args.size() == 7 && args[0] == "look") {
        image shot;
        if (!read_ppm(args[1], shot)) {
            std::cerr << "vorn-e2e: cannot read " << args[1] << "\n";
            return 2;
        }
        screen s = window_in(shot, args);
        return look(s, args[6]);
    }
    if ((args.size() == 6 || (args.size() == 7 && args[6] == "noted")) && args[0] == "stats") {
        image shot;
        if (!read_ppm(args[1], shot)) {
            std::cerr << "vorn-e2e: cannot read " << args[1] << "\n";
            return 2;
        }
        screen s = window_in(shot, args);
        return stats_shown(s, args.size() == 7);
    }
    if (args.size() >= 4 && args[0] == "banner-line")
        return banner_line(args);
    if (args.size() == 7 && args[0] == "banner") {
        image shot, frame;
        if (!read_ppm(args[1], shot) || !read_ppm(args[6], frame)) {
            std::cerr << "vorn-e2e: cannot read " << args[1] << " or " << args[6] << "\n";
            return 2;
        }
        screen s = window_in(shot, args);
        return banner_over(s, frame);
    }
    if ((args.size() == 10 || (args.size() == 11 && args[10] == "banner")) && args[0] == "viewer") {
        image shot, frame;
        if (!read_ppm(args[1], shot) || !read_ppm(args[6], frame)) {
            std::cerr << "vorn-e2e: cannot read " << args[1] << " or " << args[6] << "\n";
            return 2;
        }
        screen s = window_in(shot, args);
        return viewer_shows(s, frame, number(args[7]), number(args[8]), number(args[9]), args.size() == 11);
    }
    if (args.size() == 3 && args[0] == "bar-pass") {
        std::cout << session::timebar_pass_at(static_cast<int>(number(args[1])), session::TIMEBAR_TOP + 5,
                                              number(args[2]))
                  << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "close")
        return close_window(args[1]);
    if (args.size() == 2 && args[0] == "title")
        return window_title(args[1]);
    if (args.size() == 3 && args[0] == "damage")
        return window_damage(args[1], number(args[2]));
    std::cerr << USAGE;
    return 2;
}
