/*
 * Draws a battle's statistics into a picture and runs the loop that shows it until the player
 * leaves. show_statistics builds a StatsScreen, draws it, waits for an event and passes the typed
 * character to key; when that asks for a report, it calls the host's writer, hands the outcome to
 * reported and draws again with a note at the foot. draw wraps the picture in a Canvas and clears
 * it first, since the clearing covers everything, then calls the chart functions. These only read
 * the figures, so they depend on each other in nothing but their places on the screen.
 */
#include "session/figures/stats_screen.h"

#include "session/draw/font.h"
#include "session/run/hold.h"

#include "game/vorn.h"
#include "kit/xkit.h"

#include <algorithm>
#include <optional>

namespace session {

namespace {

constexpr int W = XKIT_SCREEN_W, H = XKIT_SCREEN_H;
constexpr int MAP_SQUARES = vorn::WORLD_SIZE;

constexpr std::uint32_t BACKGROUND = 0xFF12161Du, FRAME = 0xFF3A414C, GRID = 0xFF242A33;
constexpr std::uint32_t TEXT = 0xFFE6E6E6u, DIM = 0xFF9A9A9Au, STARTED = 0xFF2E3540u;
constexpr std::uint32_t FIRST_BLOW = 0xFFFFD040u, ACTIONS = 0xFF9AD46Au, PROBLEM = 0xFFFF7060u;
constexpr std::uint32_t SIDE_COLOUR[SIDES] = {0xFFF04A50u, 0xFF5A9CFFu};   // the computer's, the player's

// Where each part goes.
constexpr int CHART_X = 30, CHART_Y = 36, CHART_W = 174, CHART_H = 72;
constexpr int MINI_X = 212, MINI_Y = 36;
constexpr int LOSSES_Y = 150, BAR_MAX = 30;
constexpr int ACTIONS_X = 212, ACTIONS_Y = 172, ACTIONS_W = 100, ACTIONS_H = 30;

// Draws on a pixel buffer that it neither owns nor frees, W pixels to a row. Shapes may reach past
// the edges: dot and fill clip, and lines and frames go through dot.
class Canvas {
public:
    explicit Canvas(std::uint32_t *p) : p(p) {}
    void dot(int x, int y, std::uint32_t c) const
    {
        if (x >= 0 && x < W && y >= 0 && y < H)
            p[y * W + x] = c;
    }
    void fill(int x, int y, int w, int h, std::uint32_t c) const
    {
        // The bounds are clipped, not each pixel. A width or height of 0 runs no loop, so a bar of
        // value 0 leaves no trace.
        for (int j = std::max(0, y); j < std::min(H, y + h); j++)
            for (int i = std::max(0, x); i < std::min(W, x + w); i++)
                p[j * W + i] = c;
    }
    void hline(int x0, int x1, int y, std::uint32_t c) const
    {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++)
            dot(x, y, c);
    }
    // Both ends are drawn and may come in either order, which the step line needs as it goes down
    // or up. Dotted keeps the even rows of the screen.
    void vline(int x, int y0, int y1, std::uint32_t c, bool dotted = false) const
    {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++)
            if (!dotted || y % 2 == 0)
                dot(x, y, c);
    }
    // The size is the outer one: a frame around n squares is n + 2 wide and starts one pixel
    // before them.
    void frame(int x, int y, int w, int h, std::uint32_t c) const
    {
        hline(x, x + w - 1, y, c);
        hline(x, x + w - 1, y + h - 1, c);
        vline(x, y, y + h - 1, c);
        vline(x + w - 1, y, y + h - 1, c);
    }
    void text(int x, int y, const std::string &t, std::uint32_t c, int scale = 1) const
    {
        draw_text(p, W, H, x, y, t, c, scale);
    }
    void text_right(int right, int y, const std::string &t, std::uint32_t c) const
    {
        text(right - text_width(t, 1), y, t, c);
    }
    void text_centred(int middle, int y, const std::string &t, std::uint32_t c, int scale = 1) const
    {
        text(middle - text_width(t, scale) / 2, y, t, c, scale);
    }

private:
    std::uint32_t *p;
};

// A judged result other than 0 goes before the plain winner. Above 0 the player won, below 0 the
// player lost, and 0 is neither.
int winner_of(const battle_figures &f) { return f.judged ? f.judged : f.winner; }

std::string title_of(const battle_figures &f)
{
    std::string when = battle_length(f.ended_at);
    int w = winner_of(f);
    return w > 0 ? "Victory after " + when : w < 0 ? "Defeat after " + when : "Stopped after " + when;
}

// Each side's units standing: a step line a side over the battle's passes.
void units_chart(const Canvas &c, const battle_figures &f)
{
    c.text(6, 24, "Units standing", TEXT);
    // Kept at 1 or more, as x_of divides by it; top is held above 0 for y_of in the same way.
    long span = std::max(1L, f.ended_at);
    int top = std::max({1, f.start[0], f.start[1]});
    // Pass 0 gives column 30 and the last pass 30 + 173 = 203, the chart's last. The product comes
    // before the division, or every pass before the last would round down to 0.
    auto x_of = [&](long pass) { return CHART_X + static_cast<int>(pass * (CHART_W - 1) / span); };
    // Rows grow downwards, so the count is taken off the bottom row: with a top of 20, 0 units
    // give 107, 10 give 107 - 35 = 72, and 20 give 36.
    auto y_of = [&](int n) { return CHART_Y + CHART_H - 1 - n * (CHART_H - 1) / top; };
    c.hline(CHART_X, CHART_X + CHART_W - 1, y_of(top), GRID);
    c.hline(CHART_X, CHART_X + CHART_W - 1, y_of(top / 2), GRID);
    c.vline(CHART_X - 1, CHART_Y, CHART_Y + CHART_H, FRAME);
    c.hline(CHART_X - 1, CHART_X + CHART_W - 1, CHART_Y + CHART_H, FRAME);
    c.text_right(CHART_X - 3, y_of(top) - 3, std::to_string(top), DIM);
    c.text_right(CHART_X - 3, y_of(top / 2) - 3, std::to_string(top / 2), DIM);
    c.text_right(CHART_X - 3, y_of(0) - 3, "0", DIM);
    c.text(CHART_X - 1, CHART_Y + CHART_H + 3, "0:00", DIM);
    c.text_right(CHART_X + CHART_W, CHART_Y + CHART_H + 3, battle_length(f.ended_at), DIM);

    // A negative pass means it never happened. The dotted marks are drawn before the step lines,
    // which then stay whole where they cross.
    if (f.first_blow >= 0)
        c.vline(x_of(f.first_blow), CHART_Y, CHART_Y + CHART_H - 1, FIRST_BLOW, true);
    for (int side = 0; side < SIDES; side++)
        if (f.last_fell[static_cast<size_t>(side)] >= 0)
            c.vline(x_of(f.last_fell[static_cast<size_t>(side)]), CHART_Y, CHART_Y + CHART_H - 1, SIDE_COLOUR[side],
                    true);
    // The computer's first, so the player's line shows where they meet.
    for (int side : {vorn::COMPUTER, vorn::PLAYER}) {
        size_t s = static_cast<size_t>(side);
        long from = 0;
        // The level at the start is the first sample's; without samples the line runs flat at 0.
        int n = f.alive.empty() ? 0 : f.alive.front().standing[s];
        for (const alive_count &a : f.alive) {
            // An unchanged count draws nothing and leaves `from` alone, so one stroke covers the
            // whole run: counts 5, 5, 4 at passes 0, 10, 20 give a level of 5 from 0 to 20, then a
            // drop to 4.
            if (a.standing[s] == n)
                continue;
            c.hline(x_of(from), x_of(a.pass), y_of(n), SIDE_COLOUR[side]);
            c.vline(x_of(a.pass), y_of(n), y_of(a.standing[s]), SIDE_COLOUR[side]);
            from = a.pass;
            n = a.standing[s];
        }
        // No change ends the last level, so it is drawn here up to the chart's right end.
        c.hline(x_of(from), x_of(span), y_of(n), SIDE_COLOUR[side]);
    }

    // What the marks are.
    int y = CHART_Y + CHART_H + 14;
    if (f.first_blow >= 0) {
        c.text(6, y, "first blow " + battle_length(f.first_blow), FIRST_BLOW);
        y += 10;
    }
    if (f.last_fell[vorn::PLAYER] >= 0) {
        c.text(6, y, "your last fell " + battle_length(f.last_fell[vorn::PLAYER]), SIDE_COLOUR[vorn::PLAYER]);
        y += 10;
    }
    if (f.last_fell[vorn::COMPUTER] >= 0)
        c.text(6, y, "their last fell " + battle_length(f.last_fell[vorn::COMPUTER]), SIDE_COLOUR[vorn::COMPUTER]);
}

// The world one pixel a square, with a mark on each square where a unit fell.
void falls_map(const Canvas &c, const battle_figures &f, const std::vector<std::uint32_t> &mini)
{
    c.text(MINI_X, 24, "Where they fell", TEXT);
    c.frame(MINI_X - 1, MINI_Y - 1, MAP_SQUARES + 2, MAP_SQUARES + 2, FRAME);
    for (int y = 0; y < MAP_SQUARES; y++)
        for (int x = 0; x < MAP_SQUARES; x++) {
            size_t s = static_cast<size_t>(y) * MAP_SQUARES + static_cast<size_t>(x);
            // A mini picture with too few pixels leaves the rest of the map in the background
            // colour.
            c.dot(MINI_X + x, MINI_Y + y, s < mini.size() ? mini[s] : BACKGROUND);
        }
    // A dark edge first, so the marks stand out on any ground.
    for (const fall_figures &fall : f.falls)
        c.fill(MINI_X + fall.x - 2, MINI_Y + fall.y - 2, 5, 5, 0xFF000000u);
    // A loop of its own, after all the edges: for falls at columns 10 and 12, the second's edge
    // covers 10 to 14 and would cut into the first's mark at 9 to 11.
    for (const fall_figures &fall : f.falls)
        c.fill(MINI_X + fall.x - 1, MINI_Y + fall.y - 1, 3, 3, SIDE_COLOUR[fall.side]);
    // The frame's edge again where a mark at the world's edge went over it.
    c.frame(MINI_X - 1, MINI_Y - 1, MAP_SQUARES + 2, MAP_SQUARES + 2, FRAME);
}

// Losses by unit type: for each kind and side, what it began with and what
// it lost.
void losses_table(const Canvas &c, const battle_figures &f)
{
    int began[SIDES][KINDS] = {};
    // The largest starting number of any kind on either side, so that all bars share one scale. It
    // starts at 1 because the bar widths divide by it.
    int most = 1;
    for (const unit_figures &u : f.units)
        if (kind_of(u.type) >= 0 && u.side >= 0 && u.side < SIDES)
            most = std::max(most, ++began[u.side][kind_of(u.type)]);
    c.text(6, LOSSES_Y, "Losses", TEXT);
    const int column[SIDES] = {136, 66};   // the computer's, the player's
    c.text(column[vorn::PLAYER], LOSSES_Y, "yours", SIDE_COLOUR[vorn::PLAYER]);
    c.text(column[vorn::COMPUTER], LOSSES_Y, "theirs", SIDE_COLOUR[vorn::COMPUTER]);
    for (int k = 0; k < KINDS; k++) {
        int y = LOSSES_Y + 12 + k * 11;
        c.text(6, y, kind_plural(k), DIM);
        for (int side = 0; side < SIDES; side++) {
            int lost = f.losses(side, k), x = column[side];
            // The starting number's bar lies under the losses' bar. With most at 12, 6 units of
            // which 3 fell give 15 pixels with 7 of them covered; a kind lost entirely is covered
            // whole.
            c.fill(x, y, began[side][k] * BAR_MAX / most, 7, STARTED);
            c.fill(x, y, lost * BAR_MAX / most, 7, SIDE_COLOUR[side]);
            c.text(x + BAR_MAX + 3, y, std::to_string(lost) + "/" + std::to_string(began[side][k]), TEXT);
        }
    }
    // Unlike the table's rows, this sum also takes in units whose type has no kind.
    int blows[SIDES] = {};
    for (const unit_figures &u : f.units)
        if (u.side >= 0 && u.side < SIDES)
            blows[u.side] += u.blows;
    int y = LOSSES_Y + 12 + KINDS * 11 + 4;
    c.text(6, y, "blows", DIM);
    c.text(column[vorn::PLAYER], y, std::to_string(blows[vorn::PLAYER]), TEXT);
    c.text(column[vorn::COMPUTER], y, std::to_string(blows[vorn::COMPUTER]), TEXT);
}

// The player's actions a minute, a bar for each ten seconds.
void actions_chart(const Canvas &c, const battle_figures &f)
{
    c.text(ACTIONS_X, LOSSES_Y, "Actions a minute", TEXT);
    std::vector<int> rates = f.actions_a_minute();
    // Starts at 1, as the bar heights divide by it and every rate may be 0.
    int top = 1;
    for (int r : rates)
        top = std::max(top, r);
    c.hline(ACTIONS_X - 1, ACTIONS_X + ACTIONS_W - 1, ACTIONS_Y + ACTIONS_H, FRAME);
    // Without actions only the base line and this word are drawn; the average and the alerts are
    // left out too.
    if (f.actions.empty()) {
        c.text_centred(ACTIONS_X + ACTIONS_W / 2, ACTIONS_Y + ACTIONS_H / 2 - 4, "none", DIM);
        return;
    }
    c.hline(ACTIONS_X, ACTIONS_X + ACTIONS_W - 1, ACTIONS_Y, GRID);
    c.text_right(ACTIONS_X + ACTIONS_W, ACTIONS_Y - 9, std::to_string(top), DIM);
    long span = std::max(1L, f.ended_at);
    for (size_t w = 0; w < rates.size(); w++) {
        // The last window may run past the battle's end and is cut there, so its bar stops at the
        // chart's edge. A battle of two and a half windows has its bar edges at 0, 40, 80 and 100.
        long from = static_cast<long>(w) * ACTION_WINDOW, to = std::min(span, from + ACTION_WINDOW);
        int x0 = ACTIONS_X + static_cast<int>(from * ACTIONS_W / span);
        int x1 = ACTIONS_X + static_cast<int>(to * ACTIONS_W / span);
        // The busiest window fills the full 30 pixels. In a long battle a window may span less
        // than a pixel, and its bar is still drawn one wide.
        int h = rates[w] * ACTIONS_H / top;
        // A gap of a pixel between bars that have room for one.
        c.fill(x0, ACTIONS_Y + ACTIONS_H - h, std::max(1, x1 - x0 - (x1 - x0 > 2)), h, ACTIONS);
    }
    std::string under = "average " + std::to_string(f.average_actions_a_minute());
    if (f.alerts > 0)
        under += ", alerts " + std::to_string(f.alerts);
    c.text(ACTIONS_X, ACTIONS_Y + ACTIONS_H + 3, under, DIM);
}

}

// The figures are kept by reference, not copied, so they must outlive the screen; the mini picture
// is the screen's own.
StatsScreen::StatsScreen(const battle_figures &f, std::vector<std::uint32_t> mini, bool can_report)
    : f(f), mini(std::move(mini)), can_report(can_report)
{
}

void StatsScreen::draw(std::uint32_t *picture) const
{
    Canvas c(picture);
    c.fill(0, 0, W, H, BACKGROUND);
    std::uint32_t title = winner_of(f) > 0 ? 0xFFFFD040u : winner_of(f) < 0 ? 0xFFE8403Cu : TEXT;
    // Without a caption the title is drawn at double size; with one it shrinks, so that both lines
    // fit above the chart headings at row 24.
    if (f.caption.empty()) {
        c.text_centred(W / 2, 4, title_of(f), title, 2);
    } else {
        // A battle of the campaign: which, and how its objective went.
        c.text_centred(W / 2, 2, title_of(f), title, 1);
        // How many characters fit with 4 pixels free on each side. A longer caption keeps its
        // start: room - 3 characters and three dots fill the room exactly.
        size_t room = static_cast<size_t>((W - 8) / GLYPH_ADVANCE);
        c.text_centred(W / 2, 12, f.caption.size() > room ? f.caption.substr(0, room - 3) + "..." : f.caption, DIM, 1);
    }
    units_chart(c, f);
    falls_map(c, f, mini);
    losses_table(c, f);
    actions_chart(c, f);
    if (!note.empty()) {
        // A long file name keeps its end, which tells the most.
        std::string shown = note;
        size_t room = static_cast<size_t>((W - 8) / GLYPH_ADVANCE);
        if (shown.size() > room)
            shown = "..." + shown.substr(shown.size() - (room - 3));
        c.text_centred(W / 2, 217, shown, note_ok ? ACTIONS : PROBLEM);
    }
    c.text_centred(W / 2, 229, can_report ? "R: write the report   another key: back" : "a key: back", DIM);
}

// Without a report writer R leaves like any other key, and so does 0.
StatsScreen::action StatsScreen::key(int character) const
{
    return can_report && (character == 'r' || character == 'R') ? action::write_report : action::leave;
}

void StatsScreen::reported(bool written, const std::string &what)
{
    note = what;
    note_ok = written;
}

bool show_statistics(Device &device, const BattleStats &stats, const report_writer &report,
                     const std::function<bool()> &give_up)
{
    device.screen_shown("statistics");
    // An empty writer converts to false. key then never asks for a report, so the empty function
    // is never called.
    StatsScreen screen(stats.figures(), mini_picture(stats.world()), static_cast<bool>(report));
    std::vector<std::uint32_t> picture(XKIT_SCREEN_W * XKIT_SCREEN_H);
    // Each turn draws anew, so the note on a report shows at once. The screen stays open after a
    // report, written or not, and R can be pressed again.
    for (;;) {
        screen.draw(picture.data());
        std::optional<ui_event> e = hold_picture(device, picture.data(), 0, give_up);
        if (!e)
            return true;
        if (e->kind == ui_event::close)
            return false;
        // Clicks and keys that type nothing become 0, which key takes as leaving.
        int typed = e->kind == ui_event::key && e->what == ui_key::character ? e->ch : 0;
        if (screen.key(typed) != StatsScreen::action::write_report)
            return true;
        std::string said;
        bool written = report(stats, said);
        screen.reported(written, said);
    }
}

}
