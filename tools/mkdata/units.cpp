// The unit sprites: ten walking frames for each of eight facings (the tenth
// is the resting pose), five fighting frames per facing and ten frames of
// falling and lying dead. The facings towards the left are the mirror
// pictures of those towards the right.
#include "tools/mkdata/units.h"

#include <algorithm>
#include <cstdlib>

namespace mk {

namespace {

enum ViewKind { V_FRONT, V_SIDE, V_BACK };

// Where the arms hang and the legs start, per facing drawn (0, 4, 5, 6, 7):
// the left column of each 2-pixel arm and leg.
struct Anchors {
    ViewKind kind;
    bool eyes_right;    // a three-quarter face: the eyes one pixel on
    int r_arm, l_arm;   // columns of the shoulders, both on row 9
    int r_hip, l_hip;   // columns of the legs, from row 14
};

Anchors anchors(int facing)
{
    switch (facing) {
    case 4: return {V_FRONT, false, 4, 14, 7, 11};
    case 5: return {V_FRONT, true, 4, 14, 7, 10};
    case 6: return {V_SIDE, false, 9, 10, 9, 8};
    case 7: return {V_BACK, false, 14, 4, 10, 7};
    default: return {V_BACK, false, 14, 4, 11, 7};
    }
}

int round10(int tenths) { return (tenths + 10005) / 10 - 1000; }

// A screen step for a move of (du, df, dh) tenths around the figure: to its
// right, ahead and up. Depth shows at a third.
struct Delta {
    int dx, dy;
};
Delta delta(const View &v, int du, int df, int dh)
{
    int gx = (du * v.rx() + df * v.fx) / 256;
    int gy = (du * v.ry() + df * v.fy) / 256;
    return {round10(gx), round10(gy / 3 - dh)};
}
int depth(const View &v, int du, int df) { return du * v.ry() + df * v.fy; }

// A line two pixels thick.
void thick_line(Part &p, int x0, int y0, int x1, int y1, int slot, int end_slot)
{
    bool upright = std::abs(y1 - y0) >= std::abs(x1 - x0);
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    for (;;) {
        bool end = x == x1 && y == y1;
        int s = end ? end_slot : slot;
        p.set(x, y, s);
        if (upright)
            p.set(x + 1, y, s);
        else
            p.set(x, y + 1, s);
        if (end)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void thin_line(Part &p, int x0, int y0, int x1, int y1, int slot)
{
    Bitmap tmp;
    line(tmp, x0, y0, x1, y1, 1);
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            if (tmp.get(x, y))
                p.set(x, y, slot);
}

// How a frame holds the figure.
struct Pose {
    int bob = 0;      // body lowered by this many pixels
    int stride = 0;   // right foot ahead by this many pixels, left behind
    int fight = -1;   // fighting frame 0..4, or -1
};

// Hand places in tenths from the shoulder (right, ahead, up), and the
// weapon's line from the hand.
struct Hold {
    int r[3], l[3];
    int w[3];       // sword blade, or staff from the hand upwards
    int glow = 0;   // the caster's orb: 0 dim, 1 bright, 2 sparking
    bool nocked = false;
    bool pulled = false;
};

Hold hold_of(Kind kind, const Pose &pose)
{
    int s = pose.stride * 6;
    if (pose.fight < 0) {
        switch (kind) {
        case SWORD: return {{0, 10 - s / 2, -40}, {0, 15, -35}, {0, 20, 65}};
        case BOW: return {{0, -s, -45}, {0, 10 + s / 2, -40}, {0, 0, 0}};
        default: return {{0, 10 - s / 2, -35}, {0, s, -45}, {0, 0, 100}};
        }
    }
    static const Hold sword[5] = {
        {{0, -10, 5}, {0, 25, -20}, {0, -30, 55}},  {{0, 0, 30}, {0, 25, -20}, {0, -60, 15}},
        {{0, 35, 15}, {0, 25, -25}, {0, 60, 25}},   {{0, 45, -5}, {0, 20, -30}, {0, 60, -35}},
        {{0, 25, -25}, {0, 20, -30}, {0, 35, -55}},
    };
    static const Hold bow[5] = {
        {{0, 35, -5}, {0, 45, 0}, {0, 0, 0}, 0, true, false},
        {{0, 10, 0}, {0, 45, 0}, {0, 0, 0}, 0, true, true},
        {{5, -10, 0}, {0, 45, 0}, {0, 0, 0}, 0, true, true},
        {{10, -20, 10}, {0, 45, 0}, {0, 0, 0}, 0, false, false},
        {{5, 0, -25}, {0, 30, -15}, {0, 0, 0}, 0, false, false},
    };
    static const Hold staff[5] = {
        {{0, 15, -5}, {0, 15, 15}, {0, 10, 100}, 0},   {{0, 15, 0}, {0, 25, 25}, {0, 10, 100}, 1},
        {{0, 15, 0}, {0, 30, 30}, {0, 10, 100}, 2},    {{0, 35, 5}, {0, 25, 10}, {0, 50, 85}, 2},
        {{0, 20, -15}, {0, 10, -25}, {0, 20, 100}, 0},
    };
    const Hold *table = kind == SWORD ? sword : kind == BOW ? bow : staff;
    return table[std::clamp(pose.fight, 0, 4)];
}

struct Layer {
    Part part;
    int depth;
};

Bitmap draw_figure(const Look &look, int facing, const Pose &pose, bool outlined = true)
{
    const Anchors a = anchors(facing);
    const View v = view_of(facing);
    const Hold h = hold_of(look.kind, pose);
    const int bob = pose.bob;
    std::vector<Layer> behind, front;
    auto add = [&](const Part &p, int d) { (d < 0 ? behind : front).push_back({p, d}); };

    // Arms: from the shoulder (row 9) to the hand.
    const int shoulder_y = 9 + bob;
    Delta rd = delta(v, h.r[0], h.r[1], h.r[2]);
    Delta ld = delta(v, h.l[0], h.l[1], h.l[2]);
    int rhx = a.r_arm + rd.dx, rhy = shoulder_y + rd.dy;
    int lhx = a.l_arm + ld.dx, lhy = shoulder_y + ld.dy;
    int r_depth = depth(v, 50 + h.r[0], h.r[1]);
    int l_depth = depth(v, -50 + h.l[0], h.l[1]);
    {
        Part arm;
        thick_line(arm, a.r_arm, shoulder_y, rhx, rhy, M_CLOTH, M_SKIN);
        add(arm, r_depth);
        Part other;
        thick_line(other, a.l_arm, shoulder_y, lhx, lhy, M_CLOTH, M_SKIN);
        add(other, l_depth);
    }

    // The weapon, in the hand that holds it.
    if (look.kind == SWORD) {
        Delta bd = delta(v, h.w[0], h.w[1], h.w[2]);
        Part sword;
        int len = std::max(std::abs(bd.dx), std::abs(bd.dy));
        int ux = len ? (bd.dx * 10 / len) : 0, uy = len ? (bd.dy * 10 / len) : -10;
        int sx = rhx + round10(ux), sy = rhy + round10(uy);
        thin_line(sword, sx, sy, rhx + bd.dx, rhy + bd.dy, M_BLADE);
        // The cross guard across the blade at the hand, and the pommel.
        int gx = uy > 5 || uy < -5 ? 1 : 0, gy = gx ? 0 : 1;
        sword.set(rhx + gx, rhy + gy, M_GOLD);
        sword.set(rhx - gx, rhy - gy, M_GOLD);
        sword.set(rhx - round10(ux), rhy - round10(uy), M_GOLD);
        sword.set(rhx, rhy, M_SKIN);
        add(sword, r_depth + 1);

        // The shield on the other arm, turned to face ahead.
        Part shield;
        Delta sd = delta(v, 0, 10, 5);
        int cx = lhx + sd.dx, cy = lhy + sd.dy - 1;
        int wx = 1 + 2 * std::abs(v.rx()) / 256, hy = 3;
        bool face = v.fy >= 0 || a.kind == V_SIDE;
        for (int y = -hy; y <= hy; y++)
            for (int x = -wx; x <= wx; x++) {
                long e = 4L * x * x * (2 * hy + 1) * (2 * hy + 1) + 4L * y * y * (2 * wx + 1) * (2 * wx + 1);
                long r = 1L * (2 * wx + 1) * (2 * wx + 1) * (2 * hy + 1) * (2 * hy + 1);
                if (e > r)
                    continue;
                long inner = 4L * x * x * (2 * hy - 1) * (2 * hy - 1) + 4L * y * y * (2 * wx - 1) * (2 * wx - 1);
                long ri = 1L * (2 * wx - 1) * (2 * wx - 1) * (2 * hy - 1) * (2 * hy - 1);
                int slot = inner > ri ? M_RIM : face ? M_SHIELD : M_BELT;
                if (x == 0 && y == 0 && face && wx > 1)
                    slot = M_GOLD;
                shield.set(cx + x, cy + y, slot);
            }
        add(shield, l_depth + 2);
    } else if (look.kind == BOW) {
        // The bow stands upright in its plane through the facing; its limbs
        // bend back towards the archer.
        Part bow;
        int tips[2][2], pts[11][2];
        for (int t = -5; t <= 5; t++) {
            int bend = -(t * t * 16) / 25;
            Delta d = delta(v, 0, 6 + bend, t * 12);
            pts[t + 5][0] = lhx + d.dx;
            pts[t + 5][1] = lhy + d.dy;
        }
        tips[0][0] = pts[0][0];
        tips[0][1] = pts[0][1];
        tips[1][0] = pts[10][0];
        tips[1][1] = pts[10][1];
        if (h.pulled) {
            thin_line(bow, tips[0][0], tips[0][1], rhx, rhy, M_STRING);
            thin_line(bow, tips[1][0], tips[1][1], rhx, rhy, M_STRING);
        } else {
            thin_line(bow, tips[0][0], tips[0][1], tips[1][0], tips[1][1], M_STRING);
        }
        for (int k = 0; k < 10; k++)
            thin_line(bow, pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], M_WOOD);
        if (h.nocked) {
            Delta tip = delta(v, 0, 30, 0);
            thin_line(bow, rhx, rhy, pts[5][0] + tip.dx, pts[5][1] + tip.dy, M_BLADE);
        }
        add(bow, l_depth + 1);

        // The quiver across the back, feathers above the shoulder.
        Part quiver;
        Delta top = delta(v, 15, -30, 0), bottom = delta(v, -10, -30, 0);
        int qx0 = 9 + top.dx, qy0 = 8 + top.dy + bob, qx1 = 9 + bottom.dx, qy1 = 13 + bottom.dy + bob;
        thick_line(quiver, qx1, qy1, qx0, qy0, M_BELT, M_BELT);
        quiver.set(qx0, qy0 - 1, M_FEATHER);
        quiver.set(qx0 + 1, qy0 - 2, M_FEATHER);
        add(quiver, depth(v, 15, -30));
    } else {
        Part staff;
        Delta up = delta(v, h.w[0], h.w[1], h.w[2]);
        Delta down = delta(v, -h.w[0] * 45 / 100, -h.w[1] * 45 / 100, -h.w[2] * 45 / 100);
        int tx = rhx + up.dx, ty = rhy + up.dy;
        thin_line(staff, rhx + down.dx, rhy + down.dy, tx, ty, M_WOOD);
        staff.set(rhx, rhy, M_SKIN);
        add(staff, r_depth + 1);
        // The orb and its light.
        Part orb;
        for (int y = -1; y <= 1; y++)
            for (int x = -1; x <= 1; x++)
                if (std::abs(x) + std::abs(y) <= 1 + (h.glow > 0 ? 1 : 0))
                    orb.set(tx + x, ty - 1 + y, M_ORB);
        orb.set(tx, ty - 1, M_GLOW);
        if (h.glow > 1)
            for (int k : {-3, 3}) {
                orb.set(tx + k, ty - 1 + k, M_GLOW);
                orb.set(tx - k, ty - 1 + k, M_GLOW);
                orb.set(tx, ty - 1 - 3, M_GLOW);
            }
        add(orb, r_depth + 2);
    }

    // The body: legs (or feet under the robe), then the body, then the head.
    Part legs;
    int r_foot = pose.stride, l_foot = -pose.stride;
    for (int side = 0; side < 2; side++) {
        int hip = side ? a.l_hip : a.r_hip;
        int f = side ? l_foot : r_foot;
        Delta fd = delta(v, 0, f * 10, 0);
        int lift = f < 0 ? 1 : 0;
        int foot_x = hip + fd.dx;
        int top = 14 + bob, bottom = 18 - lift;
        for (int y = top; y <= bottom; y++) {
            int x = hip + (foot_x - hip) * (y - top) / std::max(1, bottom - top);
            int slot = y >= bottom - 1 ? M_BOOT : M_LEGS;
            legs.set(x, y, slot);
            legs.set(x + 1, y, slot);
        }
        if (a.kind == V_SIDE)
            legs.set(foot_x + 2, bottom, M_BOOT);   // the toe
    }
    const std::vector<std::string> &body = a.kind == V_FRONT  ? look.body->front
                                           : a.kind == V_SIDE ? look.body->side
                                                              : look.body->back;
    const std::vector<std::string> &head = a.kind == V_FRONT  ? look.head->front
                                           : a.kind == V_SIDE ? look.head->side
                                                              : look.head->back;
    Part torso = part_from_text(body, 6, 9 + bob);
    Part face = part_from_text(head, 6, 0 + bob);
    if (a.eyes_right) {
        // Turned a little: the eyes and the glow of a cowl move along.
        Part turned = face;
        for (int y = 0; y < SIDE; y++)
            for (int x = SIDE - 2; x >= 0; x--) {
                int s = face.get(x, y);
                if (s == M_EYE || s == M_GLOW) {
                    int under =
                        face.get(x - 1, y) == M_EYE || face.get(x - 1, y) == M_GLOW ? M_SKIN : face.get(x - 1, y);
                    turned.set(x, y, under ? under : M_SKIN);
                    if (face.get(x + 1, y))
                        turned.set(x + 1, y, s);
                }
            }
        face = turned;
    }

    Bitmap out;
    std::stable_sort(behind.begin(), behind.end(), [](const Layer &x, const Layer &y) { return x.depth < y.depth; });
    std::stable_sort(front.begin(), front.end(), [](const Layer &x, const Layer &y) { return x.depth < y.depth; });
    for (const Layer &l : behind)
        overlay(out, shade(l.part, look.pal));
    overlay(out, shade(legs, look.pal));
    overlay(out, shade(torso, look.pal));
    overlay(out, shade(face, look.pal));
    for (const Layer &l : front)
        overlay(out, shade(l.part, look.pal));
    if (outlined)
        outline(out, OUTLINE);
    return out;
}

// The figure turned clockwise by `angle` (0, 20, 45, 70, 90 degrees) about
// its feet, and moved so that lying down it rests in the middle of its
// square.
Bitmap fall(const Bitmap &b, int angle)
{
    struct Trig {
        int deg, c, s;
    };
    static const Trig trig[] = {{0, 256, 0}, {20, 241, 88}, {45, 181, 181}, {70, 88, 241}, {90, 0, 256}};
    Trig t = trig[0];
    for (const Trig &k : trig)
        if (k.deg == angle)
            t = k;
    // Half-pixel units: the pivot is the middle of the feet.
    const int px = 20, py = 37;
    int tx = -16 * angle / 90, ty = -14 * angle / 90;
    Bitmap out;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int dx = 2 * x + 1 - (px + tx), dy = 2 * y + 1 - (py + ty);
            int sx2 = (dx * t.c + dy * t.s) / 256 + px, sy2 = (-dx * t.s + dy * t.c) / 256 + py;
            if (sx2 < 0 || sy2 < 0)
                continue;
            out.set(x, y, b.get(sx2 / 2, sy2 / 2));
        }
    return out;
}

void blood(Bitmap &b, int size)
{
    int cx = 11, cy = 15, rx = 2 + size, ry = 1 + size / 2;
    for (int y = cy - ry; y <= cy + ry; y++)
        for (int x = cx - rx; x <= cx + rx; x++) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx > rx * rx * ry * ry + pick(3, x, y, 900) * rx * ry)
                continue;
            b.set(x, y, pick(4, x, y, 901) ? BLOOD[1] : BLOOD[0]);
        }
}

Set unit_frames(const Look &look)
{
    Set frames(130);
    static const int STRIDE[10] = {1, 2, 2, 1, 0, -1, -2, -2, -1, 0};
    // The facings drawn; the others mirror them: 1 from 7, 2 from 6, 3 from 5.
    for (int facing : {0, 4, 5, 6, 7}) {
        for (int k = 0; k < 10; k++) {
            Pose p;
            p.stride = STRIDE[k];
            p.bob = std::abs(STRIDE[k]) == 2 ? 1 : 0;
            frames[facing * 10 + k] = draw_figure(look, facing, p);
        }
        for (int k = 0; k < 5; k++) {
            Pose p;
            p.fight = k;
            p.bob = (look.kind == SWORD && k == 3) ? 1 : 0;
            p.stride = look.kind == SWORD ? (k >= 2 ? 1 : 0) : 0;
            frames[80 + facing * 5 + k] = draw_figure(look, facing, p);
        }
    }
    for (int facing = 1; facing <= 3; facing++) {
        int from = 8 - facing;
        for (int k = 0; k < 10; k++)
            frames[facing * 10 + k] = mirror(frames[from * 10 + k]);
        for (int k = 0; k < 5; k++)
            frames[80 + facing * 5 + k] = mirror(frames[80 + from * 5 + k]);
    }

    // Dying: struck (a flash round the figure), falling, then lying in a
    // spreading pool.
    Pose rest;
    Bitmap standing = draw_figure(look, 5, rest, false);
    frames[120] = standing;
    outline(frames[120], C_WHITE);
    const int angles[4] = {20, 45, 70, 90};
    for (int k = 0; k < 4; k++) {
        frames[121 + k] = fall(standing, angles[k]);
        outline(frames[121 + k], OUTLINE);
    }
    Bitmap lying = fall(standing, 90);
    for (int k = 0; k < 5; k++) {
        Bitmap f;
        blood(f, 1 + k);
        overlay(f, lying);
        Bitmap edged = lying;
        outline(edged, OUTLINE);
        // The line round the body, over the pool too.
        for (int i = 0; i < SIDE * SIDE; i++)
            if (edged.px[i] == OUTLINE && !lying.px[i])
                f.px[i] = OUTLINE;
        frames[125 + k] = f;
    }
    return frames;
}

}

std::vector<Set> make_units()
{
    std::vector<Set> blocks;
    for (const Look &look : unit_looks())
        blocks.push_back(unit_frames(look));
    return blocks;
}

}
