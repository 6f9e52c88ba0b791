// Path strings: a byte count, then the squares of the route as byte pairs.
// Appending makes a new block and leaves the old one as it was.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace {

using vorn::path_type;

// Builds routes as length-prefixed byte blocks and checks their exact bytes, their last node and
// who owns which block. block() copies the two length bytes and as many node bytes as they
// announce, so it needs a real path, not null. Appending allocates anew, so the tests free each
// block they were given.
std::vector<int> block(const path_type *p) { return std::vector<int>(p, p + 2 + vorn::pathlength(p)); }

TEST(PathString, OneNodeAndAppendedBlocks)
{
    path_type *one = vorn::make_path(nullptr, 3, 7);
    // The length comes low byte first and counts node bytes only, not its own two bytes.
    EXPECT_EQ(block(one), (std::vector<int>{0x02, 0x00, 3, 7}));
    EXPECT_EQ(vorn::pathlength(one), 2u);

    path_type *two = vorn::make_path(one, 4, 8);
    EXPECT_NE(two, one);
    EXPECT_EQ(block(two), (std::vector<int>{0x04, 0x00, 3, 7, 4, 8}));
    // The block appended to is untouched and still the caller's.
    EXPECT_EQ(block(one), (std::vector<int>{0x02, 0x00, 3, 7}));

    path_type *three = vorn::add_to_pathnd(two, 5, 9);
    EXPECT_EQ(vorn::pathlength(three), 6u);
    vorn::coords last{};
    vorn::getlastnode(three, &last);
    EXPECT_EQ(last.x, 5);
    EXPECT_EQ(last.y, 9);
    vorn::getlastnode(one, &last);
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(last.y, 7);

    vorn::freepath(one);
    vorn::freepath(two);
    vorn::freepath(three);
}

TEST(PathString, KeepsOnlyTheLowByteOfACoordinate)
{
    path_type *p = vorn::make_path(nullptr, 300, 255);
    // 300 is 256 + 44, so 44 is kept; below, 256 becomes 0 and 301 becomes 45.
    EXPECT_EQ(block(p), (std::vector<int>{0x02, 0x00, 44, 255}));
    path_type *q = vorn::make_path(p, 256, 301);
    EXPECT_EQ(block(q), (std::vector<int>{0x04, 0x00, 44, 255, 0, 45}));
    vorn::freepath(p);
    vorn::freepath(q);
}

TEST(PathString, LengthFieldCarriesIntoTheHighByte)
{
    // 200 nodes: 400 node bytes, 0x0190.
    path_type *p = vorn::make_path(nullptr, 0, 0);
    for (int k = 1; k < 200; k++) {
        path_type *longer = vorn::make_path(p, k % 100, k / 100);
        // The append has already copied the old block, so it can be freed here; otherwise each of
        // the 199 rounds would leak one.
        vorn::freepath(p);
        p = longer;
    }
    EXPECT_EQ(p[0], 0x90);
    EXPECT_EQ(p[1], 0x01);
    EXPECT_EQ(vorn::pathlength(p), 400u);
    vorn::coords last{};
    vorn::getlastnode(p, &last);
    // The last node has k = 199: 199 % 100 = 99 and 199 / 100 = 1.
    EXPECT_EQ(last.x, 99);
    EXPECT_EQ(last.y, 1);
    auto n = fixture::nodes(p);
    ASSERT_EQ(n.size(), 200u);
    EXPECT_EQ(n[150].x, 50);
    EXPECT_EQ(n[150].y, 1);
    vorn::freepath(p);
}

TEST(PathString, CopyIntoALongerPathShortensIt)
{
    path_type *shorter = vorn::make_path(nullptr, 1, 2);
    path_type *mid = vorn::make_path(shorter, 3, 4);
    path_type *longer = vorn::make_path(mid, 5, 6);
    // The source needs 6 bytes and the destination block has 8, so it fits. The third node's bytes
    // now lie past the new length of 4, and getlastnode must find (3, 4) instead.
    EXPECT_EQ(vorn::pathcopy(longer, mid), longer);
    EXPECT_EQ(vorn::pathlength(longer), 4u);
    EXPECT_EQ(block(longer), (std::vector<int>{0x04, 0x00, 1, 2, 3, 4}));
    vorn::coords last{};
    vorn::getlastnode(longer, &last);
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(last.y, 4);
    vorn::freepath(shorter);
    vorn::freepath(mid);
    vorn::freepath(longer);
}

TEST(PathStringDeathTest, LastNodeOfNoPathIsFatal)
{
    vorn::coords last{};
    // The statement runs in a child process whose stderr alone is matched, so standard output is
    // first pointed at stderr to catch a message printed there. An exit status keeps only its low
    // 8 bits, so exit(-1) would show up as 255.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::getlastnode(nullptr, &last);
        },
        ::testing::ExitedWithCode(255), "^Empty path passed to lastnode\\.\n$");
}

}
