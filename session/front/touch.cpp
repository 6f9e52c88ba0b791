/*
 * Turns raw finger events into a short queue of pointer, button and Shift acts. A finger's start,
 * moves and lift drive the mode held in `now`, the helpers append acts, and take hands the queue
 * to fingers_into, which applies it to the game and copies pointer and button to the front end.
 * tick has to run once per pass ahead of that pass's fingers, because a Shift release or pointer
 * move put off in one pass is queued there for the next.
 */
#include "session/front/touch.h"

#include "game/vorn.h"
#include "session/front/assist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace session {

using namespace vorn;

namespace {

// The two axes are judged apart, so the still zone is a square: a shift of (3, 3) stays within it,
// while (4, 0) is a drag.
bool far(int x0, int y0, int x, int y)
{
    return std::abs(x - x0) >= TouchHand::DRAG_PIXELS || std::abs(y - y0) >= TouchHand::DRAG_PIXELS;
}

}

TouchHand::touch *TouchHand::find(int id)
{
    if (first.id == id)
        return &first;
    if (second.id == id)
        return &second;
    return nullptr;
}

void TouchHand::pointer_at(int x, int y)
{
    // The hot spot where the finger is, and never on an edge that scrolls.
    touch_act a;
    a.x = std::clamp(x - HOT_SPOT, 1, XKIT_SCREEN_W - 2);
    a.y = std::clamp(y - HOT_SPOT, 1, XKIT_SCREEN_H - 2);
    acts.push_back(a);
}

void TouchHand::press(bool down)
{
    // A repeated state queues nothing, which lets pan_to ask for the press at each move and lost
    // release without asking what is held.
    if (holding == down)
        return;
    holding = down;
    touch_act a;
    a.kind = touch_act::button;
    a.down = down;
    acts.push_back(a);
}

void TouchHand::shift(bool down)
{
    if (shifted == down)
        return;
    shifted = down;
    touch_act a;
    a.kind = touch_act::shift;
    a.down = down;
    acts.push_back(a);
}

void TouchHand::finger(int id, phase p, int x, int y, double ms)
{
    if (p == finger_down) {
        if (find(id))
            return;
        // Two fingers at most are followed. One that lands during a drag, a pan or a pair gets no
        // slot, so find returns null for it and its later moves and lift are dropped.
        if (now == mode::none) {
            first = touch{id, x, y, x, y, ms};
            fingers = 1;
            now = mode::pending;
        } else if (now == mode::pending || now == mode::resting) {
            second = touch{id, x, y, x, y, ms};
            fingers = 2;
            now = mode::pair;
        }
        return;
    }
    touch *t = find(id);
    if (!t)
        return;
    t->x = x;
    t->y = y;
    if (p == finger_move) {
        if (now == mode::pair)
            pair_moved();
        else if (now == mode::pan)
            pan_to();
        else if (t == &first)
            one_moved(*t);
        return;
    }
    // A finger comes up.
    bool was_first = t == &first;
    int from_x = t->x0, from_y = t->y0;
    *t = touch{};
    fingers--;
    switch (now) {
    case mode::pending:
        // A tap: a click where the finger came down.
        pointer_at(from_x, from_y);
        press(true);
        press(false);
        break;
    case mode::pair:
        if (was_first) {
            // The resting finger left first: the other one begins anew.
            first = second;
            // The wait for a long press counts from now; with the old time, a finger down for over
            // 500 ms would turn into one at the next tick.
            first.t0 = ms;
            second = touch{};
            now = mode::pending;
            return;
        }
        // A second finger's tap: a click with Left Shift, which comes up
        // once the game has seen it.
        shift(true);
        pointer_at(from_x, from_y);
        press(true);
        press(false);
        shift_up_next = true;
        now = mode::resting;
        return;
    case mode::resting: break;
    default:
        // A drag that begins and ends inside one pass still owes its move; it is queued before the
        // release, so the button comes up where the drag led.
        if (moved_later) {
            pointer_at(later_x, later_y);
            moved_later = false;
        }
        press(false);
        if (shifted)
            shift_up_next = true;
        if (fingers > 0) {
            now = mode::done;
            return;
        }
        break;
    }
    if (fingers <= 0)
        all_up();
}

void TouchHand::one_moved(touch &t)
{
    if (now == mode::pending) {
        if (!far(t.x0, t.y0, t.x, t.y))
            return;
        // A drag: the press where the finger came down, the pointer after
        // it from the next pass on.
        now = mode::drag;
        pointer_at(t.x0, t.y0);
        press(true);
        moved_later = true;
        later_x = t.x;
        later_y = t.y;
        return;
    }
    if (now != mode::drag)
        return;
    if (moved_later) {
        later_x = t.x;
        later_y = t.y;
        return;
    }
    pointer_at(t.x, t.y);
}

void TouchHand::pair_moved()
{
    if (!far(first.x0, first.y0, first.x, first.y) && !far(second.x0, second.y0, second.x, second.y))
        return;
    // Two fingers going: the view follows them, as a press held on the
    // mini-map moves it.
    now = mode::pan;
    // The corner is read once and pan_to works from the whole travel since touch-down, so rounding
    // does not add up over many moves.
    pan_col = view_mapx;
    pan_row = view_mapy;
    pan_to();
}

void TouchHand::pan_to()
{
    // The travel is the mean of both fingers: one moved by 10 pixels and one at rest give 5. It is
    // subtracted below, so the map goes with the fingers.
    double dx = (first.x + second.x - first.x0 - second.x0) / 2.0;
    double dy = (first.y + second.y - first.y0 - second.y0) / 2.0;
    int col = std::clamp(pan_col - static_cast<int>(std::lround(dx / SQUARE_PIXELS)), 0, LAST_VIEW_SQUARE);
    int row = std::clamp(pan_row - static_cast<int>(std::lround(dy / SQUARE_PIXELS)), 0, LAST_VIEW_SQUARE);
    touch_act a;
    a.x = minimap_pointer(col, true);
    a.y = minimap_pointer(row, false);
    acts.push_back(a);
    press(true);
}

void TouchHand::tick(double ms)
{
    if (shift_up_next) {
        shift_up_next = false;
        shift(false);
    }
    if (moved_later) {
        moved_later = false;
        pointer_at(later_x, later_y);
    }
    if (now == mode::pending && ms - first.t0 >= LONG_PRESS_MS) {
        // A long press: held with Left Shift, a drag from here on adds a box.
        now = mode::drag;
        shift(true);
        pointer_at(first.x0, first.y0);
        press(true);
    }
}

void TouchHand::all_up()
{
    now = mode::none;
    first = second = touch{};
    fingers = 0;
}

void TouchHand::lost()
{
    moved_later = false;
    press(false);
    shift(false);
    shift_up_next = false;
    all_up();
}

std::vector<touch_act> TouchHand::take()
{
    std::vector<touch_act> out;
    out.swap(acts);
    return out;
}

void finger_to_game(const Letterbox &box, int surface_w, int surface_h, double fx, double fy, int *gx, int *gy)
{
    surface_to_game(box, fx * surface_w, fy * surface_h, gx, gy);
}

// px and py are set before any button that follows in the queue, so a click's events carry its own
// place. Shift makes no event for the front end.
void fingers_into(TouchHand &hand, InputFeed &input, bool game, bool fed, int &px, int &py, std::vector<ui_event> &out)
{
    for (const touch_act &a : hand.take()) {
        switch (a.kind) {
        case touch_act::pointer:
            px = a.x;
            py = a.y;
            if (game && fed) {
                MouseX = a.x;
                MouseY = a.y;
            }
            out.push_back(ui_event::at(ui_event::pointer, px, py));
            break;
        case touch_act::button:
            if (game)
                input.button(1, a.down);
            out.push_back(ui_event::at(a.down ? ui_event::button_down : ui_event::button_up, px, py, 1));
            break;
        case touch_act::shift:
            if (game)
                input.key(USAGE_SHIFT_LEFT, 0, a.down);
            break;
        }
    }
}

}
