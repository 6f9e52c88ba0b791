#include "session/lab/hand.h"

#include <algorithm>
#include <cstdlib>

namespace lab {

namespace {

// The screen: the map view's top-left pixel and its squares, the mini-map's
// top-left pixel. The pointer's hot spot lies 4 pixels right of and below
// the pointer.
constexpr int VIEW_LEFT = 88, VIEW_TOP = 10, SQUARE = 20, MINIMAP_LEFT = 11, MINIMAP_TOP = 8, HOT = 4;

// The mini-map pixel (0.7 pixels a square) whose square is nearest `want`
// as the view's first column or row; `view` becomes that square.
int minimap_offset(int want, int &view)
{
    int best = 0;
    for (int k = 0; k < 69; k++)
        if (std::abs(std::min(k * 100 / 70, 89) - want) < std::abs(std::min(best * 100 / 70, 89) - want))
            best = k;
    view = std::min(best * 100 / 70, 89);
    return best;
}

}

void hand::select(int id) { todo_.push_back({gesture::select, id, {}, 0}); }
void hand::add(int id) { todo_.push_back({gesture::add, id, {}, 0}); }
void hand::key(char c) { todo_.push_back({gesture::key, -1, {}, c}); }
void hand::point(square s) { todo_.push_back({gesture::point, -1, s, 0}); }
void hand::strike(int id, square otherwise) { todo_.push_back({gesture::strike, id, otherwise, 0}); }

void hand::pressed(long pass)
{
    actions_++;
    ready_ = pass + pace_ * 3 / 4 + random_.between(0, pace_ / 2);
}

void hand::act(const snapshot &eye, const ground &g, long pass, std::vector<input> &out)
{
    long next = pass + 1;
    if (release_) {
        out.push_back({next, input::buttons, 0, 0});
        release_ = false;
        return;
    }
    while (!todo_.empty() && next >= ready_) {
        gesture &k = todo_.front();
        if (k.kind == gesture::key) {
            out.push_back({next, input::type, k.c, 0});
            todo_.pop_front();
            pressed(next);
            return;
        }
        // Where the press goes.
        square at = k.at;
        if (k.kind != gesture::point) {
            const unit_state *u = eye.find(k.id);
            if (u)
                at = u->at;
            else if (k.kind != gesture::strike) {
                // Fallen before it was picked: nothing to press on.
                todo_.pop_front();
                continue;
            }
        }
        if (!in_view(at)) {
            // The view jumps there first: a press on the mini-map.
            int mx = MINIMAP_LEFT + minimap_offset(std::clamp(at.x - 5, 0, 89), vx_);
            int my = MINIMAP_TOP + minimap_offset(std::clamp(at.y - 5, 0, 89), vy_);
            out.push_back({next, input::mouse, mx - HOT, my - HOT});
            out.push_back({next, input::buttons, 1, 0});
            release_ = true;
            pressed(next);
            return;
        }
        if (k.kind == gesture::point) {
            // An order's target: the nearest open square that no unit holds.
            square best;
            for (int y = vy_; y <= vy_ + 10; y++)
                for (int x = vx_; x <= vx_ + 10; x++)
                    if (g.open(x, y) && eye.occupant[y * SIDE + x] < 0 &&
                        (!best.valid() || dist2({x, y}, at) < dist2(best, at)))
                        best = {x, y};
            if (best.valid())
                at = best;
        }
        bool with_shift = k.kind == gesture::add;
        if (with_shift != shift_) {
            out.push_back({next, with_shift ? input::press_shift : input::release_shift, 0, 0});
            shift_ = with_shift;
        }
        int px = VIEW_LEFT + (at.x - vx_) * SQUARE + SQUARE / 2 - HOT;
        int py = VIEW_TOP + (at.y - vy_) * SQUARE + SQUARE / 2 - HOT;
        out.push_back({next, input::mouse, px, py});
        out.push_back({next, input::buttons, 1, 0});
        release_ = true;
        todo_.pop_front();
        pressed(next);
        return;
    }
}

}
