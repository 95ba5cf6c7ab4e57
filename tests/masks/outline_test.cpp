#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

const Color kOne = Color::FromArgb(10, 20, 30);   // written as blue 30, green 20, red 10
const Color kTwo = Color::FromArgb(40, 50, 60);
constexpr uint8_t kBackground = 0xEE;

// A 24-bit selection image drawn from rows of '#' (selected) and '.'.
struct Selection {
    TestImage img;
    explicit Selection(const std::vector<std::string>& rows, int32_t padding = 2)
        : img(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), k24,
              padding) {
        img.Fill(0);
        for (int32_t y = 0; y < img.height; ++y)
            for (int32_t x = 0; x < img.width; ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                    *img.Px(x, y) = 255;
    }
};

// Reads a display image back as rows of '1', '2' (outline colours) and '.' (untouched).
std::vector<std::string> Drawn(TestImage& des) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < des.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < des.width; ++x) {
            const uint8_t* px = des.Px(x, y, 3);
            if (px[0] == 30 && px[1] == 20 && px[2] == 10)
                row += '1';
            else if (px[0] == 60 && px[1] == 50 && px[2] == 40)
                row += '2';
            else if (px[0] == kBackground && px[1] == kBackground && px[2] == kBackground)
                row += '.';
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct Outline {
    int32_t cycle = 0, r = 0, l = 0, u = 0, d = 0;
};

std::vector<std::string> Draw(const std::vector<std::string>& sel, Outline o) {
    Selection s(sel);
    TestImage des(s.img.width, s.img.height, k24, 5);
    des.Fill(kBackground);
    EXPECT_EQ(ops.SelectionDetect(s.img.bitmap, des.bitmap, kOne, kTwo, o.cycle, o.r, o.l, o.u,
                                  o.d),
              0);
    EXPECT_TRUE(test::IsUnlocked(s.img.bitmap));
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    for (int32_t y = 0; y < des.height; ++y)  // padding untouched
        for (int32_t i = des.width * 3; i < des.stride; ++i)
            EXPECT_EQ(des.bytes[static_cast<size_t>(y * des.stride + i)], kBackground);
    return Drawn(des);
}

using Rows = std::vector<std::string>;

TEST(SelectionDetect, InnerOutlineDashesFollowTheScanOrder) {
    // Seven outline pixels in a row: phases 1..6, 0 give 4 of colour 1 and 3 of colour 2.
    EXPECT_EQ(Draw({".........", ".#######.", "........."}, {}),
              (Rows{".........", ".1112221.", "........."}));
    // A filled block: only pixels with an unselected 4-neighbour are outline, in row order.
    EXPECT_EQ(Draw({".....", ".###.", ".###.", ".###.", "....."}, {}),
              (Rows{".....", ".111.", ".2.2.", ".211.", "....."}));
    // Corner-only contact still makes an outline pixel; the outermost ring is never
    // drawn by the inner pass.
    EXPECT_EQ(Draw({"##...", "##...", "..#..", "....#"}, {}),
              (Rows{".....", ".1...", "..1..", "....."}));
}

TEST(SelectionDetect, StartingPhase) {
    const Rows one = {"...", ".#.", "..."};
    struct Case {
        int32_t cycle;
        char color;
    } cases[] = {{0, '1'}, {2, '1'}, {3, '2'}, {5, '2'}, {6, '1'}, {7, '1'}, {100, '1'},
                 {INT32_MAX, '1'}, {-1, '1'}, {INT32_MIN, '1'}};
    for (const auto& c : cases) {
        Outline o;
        o.cycle = c.cycle;
        EXPECT_EQ(Draw(one, o)[1][1], c.color) << c.cycle;
    }
}

TEST(SelectionDetect, PhaseAdvanceWrapsAtTheInt32Limit) {
    // The phase is a 32-bit int: one past the largest value is the smallest, which is
    // below every split, so the dash stays in colour 1 from there.
    const Rows seven = {".........", ".#######.", "........."};
    struct Case {
        int32_t cycle;
        const char* row;
    } cases[] = {{INT32_MAX, ".1111111."}, {INT32_MAX - 1, ".1111222."},
                 {INT32_MIN, ".1111111."}, {6, ".1111222."}};
    for (const auto& c : cases) {
        Outline o;
        o.cycle = c.cycle;
        EXPECT_EQ(Draw(seven, o)[1], c.row) << c.cycle;
    }
}

TEST(SelectionDetect, BorderPasses) {
    Outline all{0, 1, 1, 1, 1};
    // Everything selected: the inner pass draws nothing; left rows 0..H-2, right rows
    // 1..H-2, then top and bottom in full (the top corners drawn a second time).
    EXPECT_EQ(Draw({"####", "####", "####", "####"}, all),
              (Rows{"2112", "1..2", "2..2", "1112"}));
    // Flags other than 1 leave their side out.
    EXPECT_EQ(Draw({"####", "####", "####", "####"}, {0, 2, -1, 0, 7}),
              (Rows{"....", "....", "....", "...."}));
    // A selection touching only the right edge on row 5 is marked on row 4.
    Outline right{0, 1, 0, 0, 0};
    EXPECT_EQ(Draw({"......", "......", "......", "......", "......", ".....#", "......",
                    "......"},
                   right),
              (Rows{"......", "......", "......", "......", ".....1", "......", "......",
                    "......"}));
    // One pixel high: only the top and bottom pass draws, twice on row 0.
    EXPECT_EQ(Draw({"###"}, all), (Rows{"112"}));
    // One pixel wide: the side pass tests column 0 for both borders.
    EXPECT_EQ(Draw({"#", "#", "#"}, {0, 1, 1, 0, 0}), (Rows{"1", "2", "."}));
}

TEST(SelectionDetect, DisplaySmallerThanSelectionIsRefused) {
    Selection s({"....", ".##.", ".##.", "...."});
    for (auto [w, h] : {std::pair{3, 4}, std::pair{4, 3}}) {
        TestImage des(w, h, k24);
        des.Fill(kBackground);
        EXPECT_EQ(ops.SelectionDetect(s.img.bitmap, des.bitmap, kOne, kTwo, 0, 1, 1, 1, 1), 0);
        EXPECT_EQ(des.bytes, std::vector<uint8_t>(des.bytes.size(), kBackground));
        EXPECT_TRUE(test::IsUnlocked(s.img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    }
    // A larger display is drawn in its top-left part.
    TestImage big(6, 5, k24);
    big.Fill(kBackground);
    ops.SelectionDetect(s.img.bitmap, big.bitmap, kOne, kTwo, 0, 0, 0, 0, 0);
    EXPECT_EQ(Drawn(big), (Rows{"......", ".11...", ".12...", "......", "......"}));
}

TEST(SelectionDetect, SameImageInBothRolesIsALockError) {
    Selection s({"...", ".#.", "..."});
    EXPECT_THROW(ops.SelectionDetect(s.img.bitmap, s.img.bitmap, kOne, kTwo, 0, 1, 1, 1, 1),
                 LockError);
    EXPECT_TRUE(test::IsUnlocked(s.img.bitmap));
}

TEST(SelectionDetect, EmptyImages) {
    for (auto [w, h] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
        Bitmap src(w, h, k24), des(w, h, k24);
        EXPECT_EQ(ops.SelectionDetect(src, des, kOne, kTwo, 0, 1, 1, 1, 1), 0);
    }
}

TEST(SelectionBounds, RectangleOfSelectedPixels) {
    TestImage img(10, 8, k24, 3);
    img.Fill(0);
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{9, 7, -8, -6}));
    EXPECT_EQ(ops.SelectionRectBoundDetect_OLD25072014(img.bitmap), (Rectangle{9, 7, -8, -6}));
    *img.Px(3, 6) = 1;
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{3, 6, 1, 1}));
    *img.Px(8, 2) = 200;
    *img.Px(5, 4) = 9;
    img.Px(1, 1)[1] = 255;  // green and red do not count
    img.Px(0, 7)[2] = 255;
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{3, 2, 6, 5}));
    EXPECT_EQ(ops.SelectionRectBoundDetect_OLD25072014(img.bitmap), (Rectangle{3, 2, 6, 5}));
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));

    // One pixel wide and empty: 1 in that direction.
    TestImage thin(1, 5, k24);
    thin.Fill(0);
    EXPECT_EQ(ops.SelectionRectBoundDetect(thin.bitmap), (Rectangle{0, 4, 1, -3}));
}

TEST(SelectionBounds, PixelStepOn32BitImages) {
    TestImage img(4, 2, k32, 4);
    img.Fill(0);
    img.Px(0, 1)[3] = 255;  // alpha of pixel 0, the first byte of 3-byte pixel 1
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{3, 1, -2, 0}));
    EXPECT_EQ(ops.SelectionRectBoundDetect_OLD25072014(img.bitmap), (Rectangle{1, 1, 1, 1}));
    img.Px(2, 0)[0] = 1;
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{2, 0, 1, 1}));
}

TEST(SelectionBounds, RowsTooShortForTheWalkCountAsEmpty) {
    // An 8-bit image walked as 3-byte pixels would run past its rows.
    TestImage img(4, 3, PixelFormat::Format8bppIndexed);
    img.Fill(255);
    EXPECT_EQ(ops.SelectionRectBoundDetect(img.bitmap), (Rectangle{3, 2, -2, -1}));
    EXPECT_EQ(ops.SelectionRectBoundDetect_OLD25072014(img.bitmap), (Rectangle{3, 2, -2, -1}));
    EXPECT_EQ(ops.IsAreaActive(img.bitmap, 0, 0, 4, 3), 0);
}

TEST(IsAreaActive, Areas) {
    TestImage img(6, 5, k24, 2);
    img.Fill(0);
    *img.Px(3, 2) = 7;
    img.Px(1, 1)[1] = 255;  // not the coverage byte
    struct Case {
        int32_t x1, y1, x2, y2, expected;
    } cases[] = {
        {0, 0, 6, 5, 1},       {3, 2, 4, 3, 1},   {3, 2, 3, 5, 0},  // x1 = x2
        {0, 0, 3, 5, 0},                                           // pixel at column x2
        {0, 0, 6, 2, 0},                                           // pixel at row y2
        {4, 3, 3, 2, 0},                                           // inverted
        {-100, -100, 100, 100, 1}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1},
        {1, 1, 2, 2, 0},       {6, 0, 100, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ops.IsAreaActive(img.bitmap, c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

}  // namespace
}  // namespace kivrel
