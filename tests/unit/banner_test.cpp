// The window host's own drawing over the game's picture: its font and the
// banner at the end of a battle.
#include "session/draw/banner.h"
#include "session/draw/font.h"
#include "session/front/frontend.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every printable character has a glyph of its own; space alone is blank.
TEST(Font, EveryPrintableCharacterHasItsOwnGlyph)
{
    std::set<std::string> seen;
    for (int c = ' '; c <= '~'; c++) {
        std::string ink;
        for (int y = 0; y < session::GLYPH_H; y++)
            for (int x = 0; x < session::GLYPH_W; x++)
                ink += session::glyph_ink(static_cast<char>(c), x, y) ? '#' : '.';
        EXPECT_EQ(ink.find('#') == std::string::npos, c == ' ') << "'" << static_cast<char>(c) << "'";
        EXPECT_TRUE(seen.insert(ink).second) << "'" << static_cast<char>(c) << "' looks like another";
    }
    // Anything else is shown as a question mark.
    for (int y = 0; y < session::GLYPH_H; y++)
        for (int x = 0; x < session::GLYPH_W; x++)
            EXPECT_EQ(session::glyph_ink('\x01', x, y), session::glyph_ink('?', x, y));
}

TEST(Font, TextIsClippedToThePicture)
{
    std::vector<std::uint32_t> pic(10 * 10, 0);
    session::draw_text(pic.data(), 10, 10, -3, 7, "WWW", 0xFFFFFF, 2);
    int inked = 0;
    for (auto p : pic)
        inked += p != 0;
    EXPECT_GT(inked, 0);
    EXPECT_EQ(session::text_width("", 1), 0);
    EXPECT_EQ(session::text_width("ab", 1), 11);
    EXPECT_EQ(session::text_width("ab", 2), 22);
}

// The banner changes the picture inside its box only, over the map view,
// and shows its title in the title's colour.
TEST(Banner, DrawnInItsBoxOverTheView)
{
    session::banner b;
    b.title = "Defeat";
    b.title_colour = 0xE8403C;
    b.lines = {"Your units: 0 of 20 left", "The computer's: 17 of 25 left", "The battle lasted 0:24"};
    b.hint = "press a key";
    std::vector<std::uint32_t> pic(320 * 240), before;
    for (int i = 0; i < 320 * 240; i++)
        pic[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8 & 0xFFFFFF);
    before = pic;
    session::draw_banner(pic.data(), b);
    session::box bx = session::banner_box(b);
    EXPECT_GE(bx.x, 88);
    EXPECT_LE(bx.x + bx.w, 308);
    EXPECT_GE(bx.y, 10);
    EXPECT_LE(bx.y + bx.h, 230);
    int title_pixels = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            std::uint32_t was = before[y * 320 + x], now = pic[y * 320 + x];
            if (!bx.contains(x, y))
                ASSERT_EQ(now, was) << x << "," << y;
            else
                title_pixels += (now & 0xFFFFFF) == b.title_colour;
        }
    EXPECT_GT(title_pixels, 100);
}

// The front end's banner, its choices in as many rows as the view needs:
// every choice inside the banner and the view, none over another, and the
// hint found below them.
TEST(Banner, ChoicesGoIntoRowsThatTheViewHolds)
{
    for (bool has_next : {false, true}) {
        session::banner b;
        b.title = "Victory";
        b.lines = {"Your units: 3 of 14 left", "The computer's: 0 of 14 left", "The battle lasted 0:21"};
        b.choices = session::end_choices(has_next, true);
        b.hint = "arrows, Enter or a click";
        session::box bx = session::banner_box(b);
        EXPECT_GE(bx.x, 88);
        EXPECT_LE(bx.x + bx.w, 308);
        std::vector<session::box> boxes = session::choice_boxes(b);
        ASSERT_EQ(boxes.size(), b.choices.size());
        for (size_t i = 0; i < boxes.size(); i++) {
            const session::box &c = boxes[i];
            EXPECT_TRUE(bx.contains(c.x, c.y) && bx.contains(c.x + c.w - 1, c.y + c.h - 1)) << i;
            for (size_t j = 0; j < i; j++) {
                const session::box &o = boxes[j];
                EXPECT_TRUE(c.x >= o.x + o.w || o.x >= c.x + c.w || c.y >= o.y + o.h || o.y >= c.y + c.h)
                    << i << " lies over " << j;
            }
        }
        EXPECT_GT(boxes.back().y, boxes.front().y) << "the statistics have a row of their own";
        int hint_y = boxes.back().y + boxes.back().h + 6;
        EXPECT_EQ(session::banner_line_at(b, bx.x + bx.w / 2, hint_y), static_cast<int>(b.lines.size()));
        EXPECT_EQ(session::banner_line_at(b, bx.x + bx.w / 2, boxes.front().y + 2), -1);
    }
}

// Wherever the pointer was left, the banner goes where none of its words
// lie under it, on the picture, and stays over the view's middle where the
// pointer is clear of them there.
TEST(Banner, ItsWordsGoWhereThePointerIsNot)
{
    struct banner_case {
        const char *name;
        std::vector<std::string> lines;
        bool has_next;
    };
    const banner_case cases[] = {
        {"after a battle with a next", {"Your units: 3 of 14 left", "The computer's: 0 of 14 left", "0:21"}, true},
        {"a long one",
         {"Objective met: hold the ford", "Your units: 3 of 14 left", "The computer's: 0 of 14 left",
          "The battle lasted 0:21", "Your best in this battle so far"},
         false},
    };
    for (const banner_case &c : cases) {
        SCOPED_TRACE(c.name);
        session::banner b;
        b.title = "Victory";
        b.lines = c.lines;
        b.choices = session::end_choices(c.has_next, true);
        b.hint = "arrows, Enter or a click";
        const session::box middle = session::banner_box(b);
        auto under = [&](const session::box &p) {
            for (const session::box &w : session::banner_words(b))
                if (p.x < w.x + w.w && w.x < p.x + p.w && p.y < w.y + w.h && w.y < p.y + p.h)
                    return true;
            return false;
        };
        int moved = 0;
        for (int y = 0; y <= 232; y += 3)
            for (int x = 0; x <= 312; x += 3) {
                const session::box pointer{x, y, 8, 8};
                b.shift_x = b.shift_y = 0;
                bool clear_in_middle = !under(pointer);
                session::place_clear_of(b, pointer);
                session::box bx = session::banner_box(b);
                ASSERT_FALSE(under(pointer)) << "the pointer at " << x << "," << y;
                ASSERT_TRUE(bx.x >= 0 && bx.y >= 0 && bx.x + bx.w <= 320 && bx.y + bx.h <= 240) << x << "," << y;
                if (clear_in_middle) {
                    ASSERT_TRUE(bx.x == middle.x && bx.y == middle.y) << "moved for " << x << "," << y;
                }
                moved += bx.x != middle.x || bx.y != middle.y;
            }
        EXPECT_GT(moved, 0);
    }
}

}
