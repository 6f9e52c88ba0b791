// What each unit type looks like: its colours and the head and body
// templates for the front, side and back views. The player's troops wear
// blue and white under bright steel; the computer's wear crimson and black,
// with horned iron helms and hoods.
#include "tools/mkdata/units.h"

namespace mk {

namespace {

// Fills the material slots for one side: first those both sides share, then the side's own
// colours. The templates name slots and not colours, so one drawing can serve both sides, as TUNIC
// and ROBE do. M_NONE keeps its default, since shade() skips it.
Palette base_palette(bool player)
{
    Palette p;
    p.m[M_SKIN] = {SKIN, 3};
    // Flat, because shade() could otherwise step down from entry 0 to -1, outside the ramp.
    p.m[M_EYE] = {SOOT, 0, true};
    p.m[M_GOLD] = {GOLD, 3};
    p.m[M_BOOT] = {LEATHER, 1};
    p.m[M_BELT] = {LEATHER, 3};
    p.m[M_BLADE] = {STEEL, 6};
    p.m[M_WOOD] = {WOOD, 4};
    p.m[M_STRING] = {LINEN, 2, true};
    p.m[M_HORN] = {BARK, 4};
    if (player) {
        p.m[M_CLOTH] = {BLUE, 4};
        p.m[M_TRIM] = {LINEN, 4};
        p.m[M_HELM] = {STEEL, 5};
        p.m[M_HAIR] = {LEATHER, 3};
        p.m[M_LEGS] = {LINEN, 2};
        p.m[M_SHIELD] = {BLUE, 5};
        p.m[M_RIM] = {LINEN, 4};
        p.m[M_ORB] = {MAGIC, 5};
        // Flat keeps the glow at entry 7 on every pixel, whichever edge of the part it lies on.
        p.m[M_GLOW] = {MAGIC, 7, true};
        p.m[M_FEATHER] = {LINEN, 5, true};
    } else {
        p.m[M_CLOTH] = {CRIMSON, 3};
        p.m[M_TRIM] = {SOOT, 3};
        p.m[M_HELM] = {SOOT, 3};
        p.m[M_HAIR] = {SOOT, 2};
        p.m[M_LEGS] = {SOOT, 2};
        p.m[M_SHIELD] = {SOOT, 3};
        p.m[M_RIM] = {CRIMSON, 4};
        p.m[M_ORB] = {FIRE, 5};
        p.m[M_GLOW] = {FIRE, 7, true};
        p.m[M_FEATHER] = {CRIMSON, 5, true};
    }
    return p;
}

// Heads: nine rows from the top of the frame, eight columns from x = 6.
const Head PLAYER_HELM = {
    {"........", "...CC...", "..HHHH..", ".HHHHHH.", ".HHHHHH.", ".HSSSSH.", ".HeSSeH.", "..SSSS..", "...SS..."},
    {"........", "..CC....", "..HHHH..", ".HHHHHH.", ".HHHHHHH", ".HHHSSS.", ".HHHSeSS", "..HHSSS.", "...SS..."},
    {"........", "...CC...", "..HHHH..", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", "..hhhh..", "...SS..."},
};
// The R pixels are the horns, drawn with M_HORN; no other head here uses that letter. In the side
// view the face looks to the right.
const Head COMPUTER_HELM = {
    {"R......R", "R.HHHH.R", ".RHHHHR.", ".HHHHHH.", ".HHHHHH.", ".HSHHSH.", ".HeSSeH.", "..SSSS..", "...SS..."},
    {".....R..", "....RR..", "..HHRH..", ".HHHHHH.", ".HHHHHHH", ".HHHHSS.", ".HHHSeSS", "..HHSSS.", "...SS..."},
    {"R......R", "R.HHHH.R", ".RHHHHR.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", "..hhhh..", "...SS..."},
};
// The feather is at the right in the front view and at the left in the back view, so it stays on
// the same side of the head as the figure turns.
const Head PLAYER_CAP = {
    {"......FF", "......F.", "..CCCCF.", ".CCCCCC.", "WWWWWWWW", ".hSSSSh.", ".SeSSeS.", "..SSSS..", "...SS..."},
    {".FF.....", "..F.....", "..FCCC..", ".CCCCCC.", "WWWWWWWW", ".hhSSSS.", ".hhSSeSS", "..hSSSS.", "...SS..."},
    {"FF......", ".F......", "..FCCC..", ".CCCCCC.", "WWWWWWWW", ".hhhhhh.", ".hhhhhh.", "..hhhh..", "...SS..."},
};
const Head COMPUTER_HOOD = {
    {"........", "...HH...", "..HHHH..", ".HHHHHH.", ".HWWWWH.", ".HSSSSH.", ".HeSSeH.", ".HHHHHH.", "..HHHH.."},
    {"........", "..HH....", ".HHHH...", ".HHHHHH.", ".HHHHWW.", ".HHHWSS.", ".HHHSeS.", ".HHHHHHH", "..HHHH.."},
    {"........", "...HH...", "..HHHH..", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", "..HHHH.."},
};
// The h pixels below the face are a beard, and those at the back are hair. Both take M_HAIR, so
// one change of that slot recolours them together.
const Head PLAYER_HAT = {
    {"....C...", "...CC...", "..CCCC..", ".CCCCCC.", "GGGGGGGG", ".hSSSSh.", ".SeSSeS.", ".hhhhhh.", "..hhhh.."},
    {"..C.....", "...CC...", "..CCCC..", ".CCCCCC.", "GGGGGGGG", ".hhSSSS.", ".hhSSeSS", "..hhhhh.", "...hhh.."},
    {"....C...", "...CC...", "..CCCC..", ".CCCCCC.", "GGGGGGGG", ".hhhhhh.", ".hhhhhh.", "..hhhh..", "...hh..."},
};
// No skin is drawn: e fills the opening with the flat dark of M_EYE, and the Y pixels, two from
// the front and one from the side, glow out of it.
const Head COMPUTER_COWL = {
    {"...HH...", "..HHHH..", ".HHHHHH.", ".HHHHHH.", ".HWWWWH.", ".HeeeeH.", ".HYeeYH.", ".HHeeHH.", "..HHHH.."},
    {"..HH....", ".HHHH...", ".HHHHHH.", ".HHHHHH.", ".HHHHWW.", ".HHHHee.", ".HHHHeYe", ".HHHHHH.", "..HHHH.."},
    {"...HH...", "..HHHH..", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", ".HHHHHH.", "..HHHH.."},
};

// Bodies from row 9: a tunic with a belt, or a robe to the ankles.
const Body TUNIC = {
    {".CCWWCC.", "CCCCCCCC", "CCCCCCCC", ".BBBGBB.", ".CCCCCC."},
    {"..CCCC..", "..CCCCC.", "..CCCCC.", "..BBBBB.", "..CCCCC."},
    {".CCCCCC.", "CCCCCCCC", "CCCCCCCC", ".BBBBBB.", ".CCCCCC."},
};
// Nine rows from row 9 reach row 17, where the tunic's five stop at row 13 and leave the legs
// uncovered.
const Body ROBE = {
    {".CCWWCC.", "CCCWWCCC", "CCCWWCCC", ".CBGGBC.", ".CCWWCC.", ".CCWWCC.", "CCCWWCCC", "CCCWWCCC", "CCCWWCCC"},
    {"..CCCC..", "..CCCCC.", "..CCCCC.", "..BBBBB.", "..CCCCC.", ".CCCCCC.", ".CCCCCC.", ".CCCCCCC", ".CCCCCCC"},
    {".CCCCCC.", "CCCCCCCC", "CCCCCCCC", ".CBBBBC.", ".CCCCCC.", ".CCCCCC.", "CCCCCCCC", "CCCCCCCC", "CCCWWCCC"},
};

}

// Builds six looks in pairs, player then computer, for SWORD, BOW and STAFF in turn. Each look
// points to its head and body templates, which live as long as the program, so the returned vector
// may be copied freely.
std::vector<Look> unit_looks()
{
    std::vector<Look> looks(6);
    // The order must match the sums in the loop: t = 3 gives kind 3 / 2 = 1, BOW, and 3 % 2 = 1,
    // the computer's side, hence COMPUTER_HOOD.
    const Head *heads[6] = {&PLAYER_HELM, &COMPUTER_HELM, &PLAYER_CAP, &COMPUTER_HOOD, &PLAYER_HAT, &COMPUTER_COWL};
    for (int t = 0; t < 6; t++) {
        Look &l = looks[t];
        l.kind = t / 2 == 0 ? SWORD : t / 2 == 1 ? BOW : STAFF;
        l.player = t % 2 == 0;
        l.pal = base_palette(l.player);
        l.head = heads[t];
        l.body = l.kind == STAFF ? &ROBE : &TUNIC;
    }
    // This has to follow the loop, which sets the whole palette anew. Index 4 is the player's
    // STAFF look; each look holds its own palette, so the hair of the player's other two stays
    // LEATHER.
    looks[4].pal.m[M_HAIR] = {LINEN, 4};   // the old wizard's white beard
    return looks;
}

}
