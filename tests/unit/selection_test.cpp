// The player's selection: up to fifteen units in the order picked.
#include "game/vorn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::guy_type;

// Units 0..16 (records only: the set never looks inside them).
guy_type units[17];

// Subtracting the start of units turns each stored pointer back into its number, which holds only
// while the counted entries point into that array. The order of picking is kept, so a comparison
// with a plain list checks order as well as membership.
std::vector<int> selected()
{
    std::vector<int> out;
    for (int i = 0; i < vorn::selected_guys; i++)
        out.push_back(static_cast<int>(vorn::highlight[i] - units));
    return out;
}

std::vector<int> upto(int n)
{
    std::vector<int> out;
    for (int k = 0; k < n; k++)
        out.push_back(k);
    return out;
}

struct Op {
    char what;   // 'g' selectgroup, 's' selectguy, 'd' deselect
    int unit;    // -1: no unit (an empty square)
};

std::vector<Op> group(int n)
{
    std::vector<Op> out;
    for (int k = 0; k < n; k++)
        out.push_back({'g', k});
    return out;
}

// The left list is taken by value, so the copy can be extended and handed back. A case then reads
// as a starting group followed by the steps under test.
std::vector<Op> operator+(std::vector<Op> a, const std::vector<Op> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Selection, PressesAndRemovals)
{
    struct Case {
        const char *name;
        std::vector<Op> ops;
        std::vector<int> after;
    };
    // Where the limit matters, the numbers run like this: group(16) presses units 0 to 15 and unit
    // 15 finds no room, leaving 0 to 14. In the case with room again, removing 3 from a full
    // fifteen leaves fourteen, so 16 goes in at the end and the others close up in order.
    const Case cases[] = {
        {"shift presses add in order", group(4), {0, 1, 2, 3}},
        {"plain press on an empty square empties", group(3) + std::vector<Op>{{'s', -1}}, {}},
        {"plain press replaces the whole set", group(4) + std::vector<Op>{{'s', 2}}, {2}},
        {"a unit already selected is not added twice", group(3) + std::vector<Op>{{'g', 1}, {'g', 0}}, {0, 1, 2}},
        {"shift press on an empty square changes nothing", group(2) + std::vector<Op>{{'g', -1}}, {0, 1}},
        {"the sixteenth is ignored", group(16), upto(15)},
        {"remove from the middle", group(4) + std::vector<Op>{{'d', 1}}, {0, 2, 3}},
        {"remove the last", group(4) + std::vector<Op>{{'d', 3}}, {0, 1, 2}},
        {"remove the first", group(4) + std::vector<Op>{{'d', 0}}, {1, 2, 3}},
        {"remove the only one", group(1) + std::vector<Op>{{'d', 0}}, {}},
        {"remove one not selected", group(3) + std::vector<Op>{{'d', 7}}, {0, 1, 2}},
        {"remove from a full set", group(15) + std::vector<Op>{{'d', 14}}, upto(14)},
        {"room again after a removal",
         group(15) + std::vector<Op>{{'d', 3}, {'g', 16}},
         {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {"add after a plain press", std::vector<Op>{{'s', 5}, {'g', 6}, {'g', 5}}, {5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is global state, so without this a case would start with the units the
        // last one left.
        vorn::initselection();
        for (const Op &op : c.ops) {
            guy_type *g = op.unit < 0 ? nullptr : &units[op.unit];
            if (op.what == 'g')
                vorn::selectgroup(g);
            else if (op.what == 's')
                vorn::selectguy(g);
            else
                vorn::deselect(g);
        }
        EXPECT_EQ(selected(), c.after);
        // All 17 units are asked, not just the expected ones, so a removed unit that still counts
        // as selected shows up. The answer must be exactly 1 or 0.
        for (int k = 0; k < 17; k++) {
            bool in = false;
            for (int s : c.after)
                in = in || s == k;
            EXPECT_EQ(vorn::isselected(&units[k]), in ? 1 : 0) << "unit " << k;
        }
    }
}

TEST(Selection, EntriesBeyondTheCountAreNotSelected)
{
    // The old entry 0 is still in the array, but no longer counted.
    vorn::initselection();
    vorn::selectguy(&units[3]);
    // The null press drops the count to 0 but leaves the pointer in entry 0, so isselected has to
    // stop at the count. A search of the whole array would find unit 3, and would find null in the
    // entries never filled.
    vorn::selectguy(nullptr);
    EXPECT_EQ(vorn::highlight[0], &units[3]);
    EXPECT_EQ(vorn::isselected(&units[3]), 0);
    EXPECT_EQ(vorn::isselected(nullptr), 0);

    // Unlike the null press, a fresh start must clear the entries themselves as well as the count.
    vorn::initselection();
    for (guy_type *entry : vorn::highlight)
        EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(vorn::selected_guys, 0);
}

}
