#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

ClassBitmapFunctions1 ops;

enum class Form { Block5, Block3 };

// Runs one form from (x, y) and returns where the point ends up.
std::pair<int32_t, int32_t> Snap(TestImage& img, Form form, int32_t x, int32_t y,
                                 int32_t winsize, int32_t minTh) {
    const int32_t r = form == Form::Block5
                          ? ops.MagicDetect(img.bitmap, &x, &y, winsize, minTh)
                          : ops.MagicDetect_3x3(img.bitmap, &x, &y, winsize, minTh);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    return {x, y};
}

using Pt = std::pair<int32_t, int32_t>;

void SetGrey(TestImage& img, int32_t x, int32_t y, uint8_t v) {
    uint8_t* px = img.Px(x, y);
    px[0] = px[1] = px[2] = v;
}

TEST(MagicDetect, UniformImage) {
    TestImage img(20, 20, k24, 3);
    img.Fill(90);
    // Every score is 0: it beats MinTH - 5 only when that is negative, and then the
    // first pixel of the window wins.
    for (Form f : {Form::Block5, Form::Block3}) {
        EXPECT_EQ(Snap(img, f, 10, 10, 4, 5), (Pt{10, 10}));
        EXPECT_EQ(Snap(img, f, 10, 10, 4, 0), (Pt{6, 6}));
        EXPECT_EQ(Snap(img, f, 10, 10, 0, 0), (Pt{10, 10}));  // empty window
        EXPECT_EQ(Snap(img, f, 10, 10, -3, 0), (Pt{10, 10}));
        EXPECT_EQ(Snap(img, f, 500, 10, 4, 0), (Pt{500, 10}));  // far outside
    }
    // Near the edges the window starts at the margin that keeps every block inside.
    EXPECT_EQ(Snap(img, Form::Block5, 0, 0, 4, 0), (Pt{2, 2}));
    EXPECT_EQ(Snap(img, Form::Block3, 0, 0, 4, 0), (Pt{1, 1}));
    EXPECT_EQ(Snap(img, Form::Block5, 0, 10, 4, 0), (Pt{2, 6}));
}

TEST(MagicDetect, MovesOntoAnIsolatedBrightPixel) {
    TestImage img(20, 20, k24, 1);
    img.Fill(0);
    SetGrey(img, 11, 10, 255);
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 5, 100), (Pt{11, 10}));
    EXPECT_EQ(Snap(img, Form::Block3, 10, 10, 5, 100), (Pt{11, 10}));
    // Out of reach of the window: the point stays.
    EXPECT_EQ(Snap(img, Form::Block5, 4, 10, 5, 100), (Pt{4, 10}));
}

TEST(MagicDetect, DistanceWeight) {
    TestImage img(24, 20, k24);
    img.Fill(0);
    SetGrey(img, 13, 10, 255);  // distance 3 from the point
    // Block5 halves the distance (score 255 / 1.5 = 170), Block3 divides it by 3
    // (full score up to distance 3).
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 5, 250), (Pt{10, 10}));
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 5, 100), (Pt{13, 10}));
    EXPECT_EQ(Snap(img, Form::Block3, 10, 10, 5, 250), (Pt{13, 10}));

    // Two equal pixels: the later, nearer one wins once the earlier one is weighted down;
    // at equal weights the first in scan order keeps the point.
    img.Fill(0);
    SetGrey(img, 4, 10, 255);
    SetGrey(img, 14, 10, 255);
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 7, 10), (Pt{14, 10}));
    img.Fill(0);
    SetGrey(img, 6, 10, 255);
    SetGrey(img, 16, 10, 255);
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 7, 10), (Pt{6, 10}));
    img.Fill(0);
    SetGrey(img, 8, 10, 255);
    SetGrey(img, 12, 10, 255);
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 7, 10), (Pt{8, 10}));
}

TEST(MagicDetect, ChannelWeights) {
    // Blue weighs 0.176 and red 0.011: a lone blue pixel scores 44.88, a red one 2.805.
    TestImage img(20, 20, k24);
    img.Fill(0);
    img.Px(12, 10)[0] = 255;
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 4, 40), (Pt{12, 10}));
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 4, 45), (Pt{10, 10}));
    img.Px(12, 10)[0] = 0;
    img.Px(12, 10)[2] = 255;
    // Below 5 the window's first pixel (score 0) beats MinTH - 5 first.
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 4, 2), (Pt{12, 10}));
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 4, 3), (Pt{6, 6}));
}

TEST(MagicDetect, BlockSizeOfTheResponse) {
    // A faint band two columns wide: 5x5 response 24*10 - 9*10 = 150 at its left column,
    // 3x3 response 8*10 - 5*10 = 30.
    TestImage img(20, 20, k24, 2);
    img.Fill(0);
    for (int32_t y = 0; y < 20; ++y) {
        SetGrey(img, 10, y, 10);
        SetGrey(img, 11, y, 10);
    }
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 3, 100), (Pt{10, 8}));
    EXPECT_EQ(Snap(img, Form::Block3, 10, 10, 3, 100), (Pt{10, 10}));
    EXPECT_EQ(Snap(img, Form::Block3, 10, 10, 3, 20), (Pt{10, 7}));
}

TEST(MagicDetect, SmallImagesAndExtremeArguments) {
    TestImage tiny(4, 4, k24);
    tiny.Fill(50);
    EXPECT_EQ(Snap(tiny, Form::Block5, 0, 0, 4, 0), (Pt{0, 0}));  // no room for a 5x5 block
    EXPECT_EQ(Snap(tiny, Form::Block3, 2, 2, 4, 0), (Pt{1, 1}));
    TestImage one(1, 1, k24);
    EXPECT_EQ(Snap(one, Form::Block3, 0, 0, 4, 0), (Pt{0, 0}));

    TestImage img(20, 20, k24);
    img.Fill(7);
    // Window limits and the starting best score are 32-bit ints: a limit that wraps
    // round empties the window, and MinTH - 5 wraps below the smallest int.
    for (Form f : {Form::Block5, Form::Block3}) {
        const int32_t m = f == Form::Block5 ? 2 : 1;
        struct Case {
            int32_t x, y, winsize, minTh;
            Pt expected;
        } cases[] = {
            {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN + 5, {INT32_MAX, INT32_MIN}},
            {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN + 5, {INT32_MAX, INT32_MAX}},
            {10, 10, INT32_MAX, 0, {10, 10}},        // cx + winsize wraps
            {10, 10, INT32_MAX - 10, 0, {m, m}},     // the largest that does not
            {10, 10, 3, INT32_MIN + 5, {7, 7}},      // best starts at the smallest int
            {10, 10, 3, INT32_MIN + 4, {10, 10}},    // best wraps to the largest
            {10, 10, 3, INT32_MIN, {10, 10}},
            {10, 10, 3, INT32_MAX, {10, 10}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Snap(img, f, c.x, c.y, c.winsize, c.minTh), c.expected)
                << c.x << "," << c.y << " win " << c.winsize << " th " << c.minTh;
    }
}

TEST(MagicDetect, NullAddressesChangeNothing) {
    TestImage img(20, 20, k24);
    img.Fill(0);
    SetGrey(img, 11, 10, 255);
    int32_t v = 10;
    EXPECT_EQ(ops.MagicDetect(img.bitmap, nullptr, &v, 5, 0), 1);
    EXPECT_EQ(ops.MagicDetect(img.bitmap, &v, nullptr, 5, 0), 1);
    EXPECT_EQ(ops.MagicDetect_3x3(img.bitmap, nullptr, &v, 5, 0), 1);
    EXPECT_EQ(ops.MagicDetect_3x3(img.bitmap, &v, nullptr, 5, 0), 1);
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(MagicDetect, RowsTooShortAreNotRead) {
    TestImage img(20, 20, PixelFormat::Format8bppIndexed);
    img.Fill(0);
    img.bytes[10 * 20 + 11] = 255;
    EXPECT_EQ(Snap(img, Form::Block5, 10, 10, 5, 0), (Pt{10, 10}));
    EXPECT_EQ(Snap(img, Form::Block3, 10, 10, 5, 0), (Pt{10, 10}));
}

}  // namespace
}  // namespace kivrel
