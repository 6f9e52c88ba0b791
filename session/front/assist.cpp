#include "session/front/assist.h"

#include "game/vorn.h"
#include "kit/console.h"
#include "kit/dos.h"

#include <algorithm>
#include <cstdlib>

namespace session {

using namespace vorn;

namespace {

// How long the assist waits for an arrow key to come up before it gives up.
constexpr int MOST_WAITED = 600;

bool alive(const guy_type *u)
{
    for (const guy_type *g = guys; g; g = g->next)
        if (g == u)
            return g->action != DIE;
    return false;
}

bool in_view_now(const guy_type *u)
{
    return u->x >= view_mapx && u->x < view_mapx + VIEW_SQUARES && u->y >= view_mapy && u->y < view_mapy + VIEW_SQUARES;
}

bool scroll_key_held() { return keys[HELD_UP] || keys[HELD_DOWN] || keys[HELD_LEFT] || keys[HELD_RIGHT]; }

// A pointer position's hot spot in pixels of the world, with the view where
// the latest pass drew it.
int world_x(int x) { return view_mapx * SQUARE_PIXELS + x + HOT_SPOT - VIEW_LEFT; }
int world_y(int y) { return view_mapy * SQUARE_PIXELS + y + HOT_SPOT - VIEW_TOP; }

// The unit under a pointer position in the view, or null.
guy_type *unit_under(int x, int y)
{
    int hx = x + HOT_SPOT, hy = y + HOT_SPOT;
    if (!in_view(hx, hy))
        return nullptr;
    return guymap[view_row(hy, view_mapy) * width + view_col(hx, view_mapx)];
}

void set_shift(bool down)
{
    if ((keys[HELD_LSHIFT] != 0) != down)
        dos::keyboard_interrupt(down ? 0x2A : 0xAA);
}

}

// The mini-map pixel whose press puts the view's corner nearest to `corner`.
int minimap_pointer(int corner, bool columns)
{
    int first = columns ? MINIMAP_LEFT : MINIMAP_TOP;
    int best = first, best_d = 1 << 20;
    for (int p = first; p < first + MINIMAP_SIZE - 1; p++) {
        int v = columns ? minimap_col(p) : minimap_row(p);
        v = std::min(v, LAST_VIEW_SQUARE);
        int d = std::abs(v - corner);
        if (d < best_d) {
            best_d = d;
            best = p;
        }
    }
    return best - HOT_SPOT;
}

void Assist::reset()
{
    job = work{};
    waiting.clear();
    pressed = boxing = click_armed = held_press = false;
    click_unit = nullptr;
    click_pass = -1000;
    picked = 0;
    picked_pass = -1000;
    last_next = nullptr;
    for (auto &g : groups)
        g.clear();
}

void Assist::pointer(int x, int y)
{
    player_x = x;
    player_y = y;
    if (pressed && !boxing && (held_press || !busy()) &&
        (std::abs(world_x(x) - press_x) >= DRAG_PIXELS || std::abs(world_y(y) - press_y) >= DRAG_PIXELS))
        boxing = held_press ? press_ok : usercommand == NO_ORDER;
}

void Assist::button(bool down, int bit, int x, int y)
{
    player_x = x;
    player_y = y;
    if (down)
        player_buttons |= bit;
    else
        player_buttons &= ~bit;
    if (down) {
        // A press that waits: it becomes a box of its own when dragged,
        // unless it is to give an order that waits before it.
        bool ok = gestures_on && in_view(x + HOT_SPOT, y + HOT_SPOT) && !order_ahead() && !scroll_key_held();
        if (!pressed && wait_behind({waiting_input::press, x, y, bit})) {
            pressed = held_press = true;
            boxing = double_pending = click_armed = false;
            press_ok = ok;
            press_x = world_x(x);
            press_y = world_y(y);
            return;
        }
        if (busy()) {
            // The player's own press: the hand is theirs again.
            finish();
        }
        if (pressed || !gestures_on)
            return;
        pressed = true;
        boxing = false;
        bool order_waits = usercommand != NO_ORDER;
        press_ok = in_view(x + HOT_SPOT, y + HOT_SPOT) && !order_waits && !scroll_key_held();
        press_x = world_x(x);
        press_y = world_y(y);
        guy_type *u = press_ok ? unit_under(x, y) : nullptr;
        bool mine = u && u->control == PLAYER;
        double_pending = click_armed && mine && u == click_unit && now - click_pass <= DOUBLE_CLICK_PASSES &&
                         std::abs(x - click_x) <= DRAG_PIXELS && std::abs(y - click_y) <= DRAG_PIXELS;
        click_armed = mine && !double_pending;
        click_unit = u;
        click_pass = now;
        click_x = x;
        click_y = y;
        return;
    }
    if (!pressed || player_buttons)
        return;
    pressed = false;
    bool held = held_press;
    held_press = false;
    if (boxing && press_ok) {
        boxing = false;
        // The player's own Left Shift, not the one the assist holds.
        bool add = (job.units.empty() ? keys[HELD_LSHIFT] : job.shift_before) != 0;
        if (!held || !wait_behind({waiting_input::box, press_x, press_y, world_x(player_x), world_y(player_y), add}))
            box_done();
    } else if (double_pending) {
        double_pending = false;
        if (alive(click_unit) && in_view_now(click_unit)) {
            std::vector<guy_type *> same{click_unit};
            for (guy_type *g = guys; g && same.size() < MAX_SELECTED; g = g->next)
                if (g != click_unit && g->control == PLAYER && g->type == click_unit->type && g->action != DIE &&
                    in_view_now(g))
                    same.push_back(g);
            begin(same, false);
        }
    }
    boxing = false;
}

void Assist::box_done() { select_box(press_x, press_y, world_x(player_x), world_y(player_y), keys[HELD_LSHIFT] != 0); }

// The player's units in view whose middles lie in the box from (ax, ay) to
// (bx, by), pixels of the world.
void Assist::select_box(int ax, int ay, int bx, int by, bool add)
{
    int x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    size_t room = add ? static_cast<size_t>(MAX_SELECTED - selected_guys) : static_cast<size_t>(MAX_SELECTED);
    std::vector<guy_type *> inside;
    for (guy_type *g = guys; g && inside.size() < room; g = g->next) {
        int cx = g->x * SQUARE_PIXELS + SQUARE_PIXELS / 2, cy = g->y * SQUARE_PIXELS + SQUARE_PIXELS / 2;
        if (g->control == PLAYER && g->action != DIE && cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1 &&
            in_view_now(g) && !(add && isselected(g)))
            inside.push_back(g);
    }
    if (!inside.empty())
        begin(inside, add);
}

bool Assist::wait_behind(waiting_input w)
{
    if (!holds_input() || waiting.size() >= MOST_WAITING)
        return false;
    waiting.push_back(w);
    return true;
}

// An order key waits with no press after it: the next press gives the
// order.
bool Assist::order_ahead() const
{
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w)
        if (w->kind == waiting_input::key || w->kind == waiting_input::press)
            return w->kind == waiting_input::key;
    return usercommand != NO_ORDER;
}

void Assist::typed(int ch)
{
    if (!wait_behind({waiting_input::key, ch}))
        kit::console_put(static_cast<char>(ch));
}

void Assist::keep_group(int n)
{
    if (!wait_behind({waiting_input::keep, n}))
        keep_now(n);
}

void Assist::keep_now(int n)
{
    if (n < 1 || n > 9)
        return;
    groups[n].assign(highlight, highlight + selected_guys);
}

// A gesture that chooses a selection of its own ends the one being taken,
// unless something of the player's already waits behind it.
void Assist::pick_group(int n)
{
    if (waiting.empty() || !wait_behind({waiting_input::pick, n}))
        pick_now(n);
}

void Assist::pick_now(int n)
{
    if (n < 1 || n > 9 || !gestures_on)
        return;
    std::vector<guy_type *> members;
    for (guy_type *g : groups[n])
        if (alive(g) && members.size() < MAX_SELECTED)
            members.push_back(g);
    if (members.empty())
        return;
    bool again = n == picked && now - picked_pass <= DOUBLE_CLICK_PASSES;
    picked = n;
    picked_pass = now;
    if (busy())
        finish();
    begin(members, false);
    // Are they all in view? If not, or when picked again, the view goes to
    // their middle first.
    if (!again && std::all_of(members.begin(), members.end(), in_view_now))
        return;
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    for (const guy_type *g : members) {
        x0 = std::min(x0, g->x);
        x1 = std::max(x1, g->x);
        y0 = std::min(y0, g->y);
        y1 = std::max(y1, g->y);
    }
    view_to((x0 + x1) / 2 - VIEW_SQUARES / 2, (y0 + y1) / 2 - VIEW_SQUARES / 2);
}

void Assist::view_to(int corner_x, int corner_y)
{
    int px = minimap_pointer(std::clamp(corner_x, 0, LAST_VIEW_SQUARE), true);
    int py = minimap_pointer(std::clamp(corner_y, 0, LAST_VIEW_SQUARE), false);
    // Where the press would put the view: nowhere new, no press.
    if (std::min(minimap_col(px + HOT_SPOT), LAST_VIEW_SQUARE) == view_mapx &&
        std::min(minimap_row(py + HOT_SPOT), LAST_VIEW_SQUARE) == view_mapy)
        return;
    job.move_view = true;
    job.minimap_x = px;
    job.minimap_y = py;
}

void Assist::look_at(int x, int y)
{
    if (waiting.empty() || !wait_behind({waiting_input::look, x, y}))
        look_now(x, y);
}

void Assist::look_now(int x, int y)
{
    if (busy())
        finish();
    begin({}, false);
    job.looking = true;
    view_to(x - VIEW_SQUARES / 2, y - VIEW_SQUARES / 2);
    if (!job.move_view)
        finish();
}

void Assist::next_in_view()
{
    if (waiting.empty() || !wait_behind({waiting_input::next}))
        next_now();
}

void Assist::next_now()
{
    if (!gestures_on)
        return;
    std::vector<guy_type *> mine;
    size_t from = 0;
    for (guy_type *g = guys; g; g = g->next)
        if (g->control == PLAYER && g->action != DIE && in_view_now(g)) {
            mine.push_back(g);
            if (g == last_next)
                from = mine.size();
        }
    if (from >= mine.size())
        from = 0;
    if (mine.empty())
        return;
    std::vector<guy_type *> chosen(mine.begin() + static_cast<long>(from),
                                   mine.begin() + static_cast<long>(std::min(mine.size(), from + MAX_SELECTED)));
    last_next = chosen.back();
    if (busy())
        finish();
    begin(chosen, false);
}

void Assist::order(int x, int y)
{
    player_x = x;
    player_y = y;
    if (!wait_behind({waiting_input::order, x, y}))
        give_order(x, y);
}

void Assist::give_order(int x, int y)
{
    int hx = x + HOT_SPOT, hy = y + HOT_SPOT;
    if (!in_view(hx, hy))
        return;
    if (busy())
        finish();
    guy_type *u = unit_under(x, y);
    if (u && u->control == PLAYER) {
        // A press would give the order that waits rather than select.
        if (usercommand == NO_ORDER)
            begin({u}, false);
        return;
    }
    if (selected_guys == 0)
        return;
    begin({}, false);
    job.order = u ? 'A' : 'M';
    job.order_col = view_col(hx, view_mapx);
    job.order_row = view_row(hy, view_mapy);
}

void Assist::press_order()
{
    if (job.ordered) {
        finish();
        return;
    }
    int col = job.order_col - view_mapx, row = job.order_row - view_mapy;
    if (col < 0 || col >= VIEW_SQUARES || row < 0 || row >= VIEW_SQUARES) {
        finish();
        return;
    }
    job.at_x = MouseX = square_x(job.order_col, view_mapx) + SQUARE_PIXELS / 2 - HOT_SPOT;
    job.at_y = MouseY = square_y(job.order_row, view_mapy) + SQUARE_PIXELS / 2 - HOT_SPOT;
    MouseButtonStatus = 1;
    job.ordered = true;
    job.pressing = true;
}

void Assist::begin(std::vector<guy_type *> units, bool add)
{
    job = work{};
    job.units = std::move(units);
    job.add = add;
    // The first pass is one without a press: the loop looks at a press only
    // after it saw the button up.
    job.pressing = true;
    job.shift_before = keys[HELD_LSHIFT];
    // The pointer waits in the view, away from the edges that scroll it.
    bool inside = in_view(player_x + HOT_SPOT, player_y + HOT_SPOT) && player_x > 0 && player_y > 0;
    job.at_x = inside ? player_x : VIEW_LEFT + VIEW_SQUARES * SQUARE_PIXELS / 2;
    job.at_y = inside ? player_y : VIEW_TOP + VIEW_SQUARES * SQUARE_PIXELS / 2;
}

void Assist::finish()
{
    if (!busy())
        return;
    set_shift(job.shift_before != 0);
    job = work{};
    MouseX = player_x;
    MouseY = player_y;
    MouseButtonStatus = player_buttons;
}

void Assist::cancel()
{
    waiting.clear();
    finish();
    pressed = boxing = double_pending = held_press = false;
}

// The next of what waited, as the gesture it was; those that take no pass
// (a group kept, a pick of an empty group) one after the other.
void Assist::give_waiting()
{
    while (!busy() && !waiting.empty()) {
        waiting_input w = waiting.front();
        waiting.pop_front();
        switch (w.kind) {
        case waiting_input::key:
            begin({}, false);
            job.key = static_cast<char>(w.a);
            break;
        case waiting_input::press:
            begin({}, false);
            job.press_bit = w.c;
            job.press_x = w.a;
            job.press_y = w.b;
            break;
        case waiting_input::box: select_box(w.a, w.b, w.c, w.d, w.add); break;
        case waiting_input::order: give_order(w.a, w.b); break;
        case waiting_input::keep: keep_now(w.a); break;
        case waiting_input::pick: pick_now(w.a); break;
        case waiting_input::next: next_now(); break;
        case waiting_input::look: look_now(w.a, w.b); break;
        }
        job.replaying = busy();
    }
}

void Assist::after_flip(long pass)
{
    now = pass;
    give_waiting();
    if (!busy())
        return;
    step();
    if (busy() || waiting.empty())
        return;
    // The selection is taken: what waited behind it begins at once.
    give_waiting();
    if (busy())
        step();
}

void Assist::step()
{
    // A press would give the order that waits: the player chose one. (A
    // press that waited behind a selection is meant to give it.)
    if (!job.order && !job.looking && !job.key && !job.press_bit && usercommand != NO_ORDER) {
        finish();
        return;
    }
    MouseButtonStatus = 0;
    MouseX = job.at_x;
    MouseY = job.at_y;
    if (job.order && !job.typed) {
        // Read in the next pass, which has no press: the one after presses.
        kit::console_put(job.order);
        job.typed = true;
    }
    if (job.key) {
        // A key that waited, read in the next pass, which has no press.
        if (job.typed) {
            finish();
            return;
        }
        kit::console_put(job.key);
        job.typed = true;
        return;
    }
    if (job.press_bit && job.pressed) {
        // The button is the player's again at once: held still, it stays
        // down for the game, one press.
        finish();
        return;
    }
    if (job.pressing || scroll_key_held()) {
        // A pass without the button, so that the loop looks at the next
        // press; while an arrow key is held it does not look at all.
        job.pressing = false;
        if (scroll_key_held() && ++job.waited > MOST_WAITED)
            finish();
        return;
    }
    if (job.move_view) {
        MouseX = job.minimap_x;
        MouseY = job.minimap_y;
        MouseButtonStatus = 1;
        job.move_view = false;
        job.pressing = true;
        return;
    }
    if (job.order) {
        press_order();
        return;
    }
    if (job.press_bit) {
        // A press that waited, where the player gave it.
        job.at_x = MouseX = job.press_x;
        job.at_y = MouseY = job.press_y;
        MouseButtonStatus = job.press_bit;
        job.pressed = true;
        return;
    }
    while (job.next < job.units.size() && !(alive(job.units[job.next]) && in_view_now(job.units[job.next])))
        job.next++;
    if (job.next >= job.units.size()) {
        finish();
        return;
    }
    const guy_type *u = job.units[job.next];
    set_shift(job.add || job.next > 0);
    job.next++;
    job.at_x = MouseX = square_x(u->x, view_mapx) + SQUARE_PIXELS / 2 - HOT_SPOT;
    job.at_y = MouseY = square_y(u->y, view_mapy) + SQUARE_PIXELS / 2 - HOT_SPOT;
    MouseButtonStatus = 1;
    job.pressing = true;
}

bool Assist::dragged_box(box &b) const
{
    if (!pressed || !boxing || !press_ok)
        return false;
    int ax = press_x - view_mapx * SQUARE_PIXELS + VIEW_LEFT, ay = press_y - view_mapy * SQUARE_PIXELS + VIEW_TOP;
    int bx = player_x + HOT_SPOT, by = player_y + HOT_SPOT;
    int x0 = std::max(std::min(ax, bx), VIEW_LEFT), x1 = std::min(std::max(ax, bx), VIEW_RIGHT);
    int y0 = std::max(std::min(ay, by), VIEW_TOP), y1 = std::min(std::max(ay, by), VIEW_BOTTOM);
    if (x1 < x0 || y1 < y0)
        return false;
    b = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

}
