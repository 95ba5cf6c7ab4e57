/*
 * Checks the two-image operations of ClassBitmapFunctions1 that write into their first bitmap:
 * saturating add, saturating subtract, a subtract gated by each pixel's brightness, and blacking
 * out by a mask byte of the second bitmap. Each test compares the whole byte buffer of a with an
 * expected copy, padding and 32-bit byte 3 included, and several also require both bitmaps to end
 * unlocked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::k32Rgb;
using test::TestImage;

ClassBitmapFunctions1 ops;

using Bytes = std::vector<uint8_t>;
using TwoImageOp = std::function<int32_t(Bitmap&, Bitmap&)>;

// The order matters: PixelRules picks these by index (0 add, 1 sub, 3 mask), and the thresholded
// subtraction here uses -1.
const TwoImageOp kAll[] = {
    [](Bitmap& a, Bitmap& b) { return ops.AddBitmaps(a, b); },
    [](Bitmap& a, Bitmap& b) { return ops.SubBitmaps(a, b); },
    [](Bitmap& a, Bitmap& b) { return ops.SubBitmapsWithTH(a, b, -1); },
    [](Bitmap& a, Bitmap& b) { return ops.SetTransparentAreasToBlack_ForTemplates(a, b); },
};

// a is 3 x 2 at 24 bits, and each other shape differs from it in just format, width or height;
// every operation must return -1 and leave a untouched.
TEST(BitmapArithmetic, MismatchedImagesAreRefused) {
    struct Shape {
        int32_t w, h;
        PixelFormat f;
    } others[] = {{3, 2, k32}, {2, 2, k24}, {3, 3, k24}, {3, 2, k32Rgb}};
    for (const auto& op : kAll)
        for (const auto& o : others) {
            TestImage a(3, 2, k24), b(o.w, o.h, o.f);
            a.FillRandom(1);
            b.FillRandom(2);
            const Bytes before = a.bytes;
            EXPECT_EQ(op(a.bitmap, b.bitmap), -1);
            EXPECT_EQ(a.bytes, before);
            EXPECT_TRUE(test::IsUnlocked(a.bitmap));
            EXPECT_TRUE(test::IsUnlocked(b.bitmap));
        }
}

TwoImageOp WithTH(int32_t th) {
    return [th](Bitmap& a, Bitmap& b) { return ops.SubBitmapsWithTH(a, b, th); };
}

// One pixel of a (blue, green, red) against one pixel of b; a 32-bit alpha
// byte and row padding stay as they were.
TEST(BitmapArithmetic, PixelRules) {
    // The threshold cases fix a pixel's brightness through their names: pure green 207, pure blue
    // 44, pure red 2, grey 2 gives 1 and grey 1 gives 0. A pixel is subtracted only when its
    // brightness is strictly above the threshold, so 206 subtracts the green pixel and 207 does
    // not.
    struct Case {
        const char* name;
        TwoImageOp op;
        // In the mask cases b is the mask: byte 0 below 64 zeroes all three bytes of a, 64 keeps
        // them, and bytes 1 and 2 of b play no part.
        Bytes a, b, out;
    } cases[] = {
        {"add", kAll[0], {200, 100, 0}, {100, 100, 0}, {255, 200, 0}},
        {"add saturates", kAll[0], {255, 1, 128}, {255, 254, 128}, {255, 255, 255}},
        {"sub", kAll[1], {100, 245, 246}, {200, 0, 0}, {0, 245, 246}},
        {"sub to 0", kAll[1], {255, 7, 0}, {0, 7, 255}, {255, 0, 0}},
        {"green above 206", WithTH(206), {0, 255, 0}, {0, 5, 0}, {0, 250, 0}},
        {"green not above 207", WithTH(207), {0, 255, 0}, {0, 5, 0}, {0, 255, 0}},
        {"grey 1 is 0", WithTH(0), {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"grey 2 is 1", WithTH(0), {2, 2, 2}, {1, 1, 1}, {1, 1, 1}},
        {"blue is 44", WithTH(43), {255, 0, 0}, {5, 0, 0}, {250, 0, 0}},
        {"blue is not 45", WithTH(44), {255, 0, 0}, {5, 0, 0}, {255, 0, 0}},
        {"red is 2", WithTH(1), {0, 0, 255}, {0, 0, 5}, {0, 0, 250}},
        {"dark above a negative threshold", WithTH(INT32_MIN), {20, 0, 0}, {9, 9, 9}, {11, 0, 0}},
        {"nothing above the top", WithTH(255), {255, 255, 255}, {9, 9, 9}, {255, 255, 255}},
        {"mask 63 blackens", kAll[3], {10, 20, 30}, {63, 255, 255}, {0, 0, 0}},
        {"mask 64 keeps", kAll[3], {10, 20, 30}, {64, 0, 0}, {10, 20, 30}},
        {"only byte 0 of the mask counts", kAll[3], {10, 20, 30}, {0, 255, 255}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        for (PixelFormat f : {k24, k32}) {
            // Paddings 2 and 1 give the two images different strides, and the fills 0xAA and 0x77
            // mark every byte a case does not set, so any write to byte 3 or to padding shows up.
            TestImage a(1, 1, f, 2), b(1, 1, f, 1);
            a.Fill(0xAA);
            b.Fill(0x77);
            std::copy(c.a.begin(), c.a.end(), a.bytes.begin());
            std::copy(c.b.begin(), c.b.end(), b.bytes.begin());
            Bytes expected = a.bytes;
            std::copy(c.out.begin(), c.out.end(), expected.begin());
            EXPECT_EQ(c.op(a.bitmap, b.bitmap), 0) << c.name;
            EXPECT_EQ(a.bytes, expected) << c.name << (f == k32 ? " 32-bit" : " 24-bit");
            EXPECT_TRUE(test::IsUnlocked(a.bitmap));
            EXPECT_TRUE(test::IsUnlocked(b.bitmap));
        }
}

// Each image is addressed with its own stride; every pixel of every row is
// combined and nothing else.
TEST(BitmapArithmetic, WholeImageWithDifferentStrides) {
    for (PixelFormat f : {k24, k32}) {
        TestImage a(5, 3, f, 3), b(5, 3, f, 0);
        a.FillRandom(4);
        b.FillRandom(5);
        const int32_t p = a.PixelBytes();
        Bytes expected = a.bytes;
        // The expected bytes are a saturating add of bytes 0..2, each image read through its own
        // Px and the sum placed at a's offset y * stride + x * p.
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                for (int32_t k = 0; k < 3; ++k)
                    expected[static_cast<size_t>(y * a.stride + x * p + k)] =
                        static_cast<uint8_t>(std::min(255, a.Px(x, y)[k] + b.Px(x, y)[k]));
        EXPECT_EQ(ops.AddBitmaps(a.bitmap, b.bitmap), 0);
        EXPECT_EQ(a.bytes, expected);
    }
}

// 32-bit RGB images are walked as 3-byte pixels over the first width x 3
// bytes of each row; the rest of the row stays.
TEST(BitmapArithmetic, ThirtyTwoBitRgbIsWalkedAsThreeBytePixels) {
    // Each row has 2 x 4 = 8 bytes and the walk covers 2 x 3 = 6 of them: 100 + 100 = 200 there,
    // and the last 2 bytes of each row stay 100.
    TestImage a(2, 2, k32Rgb), b(2, 2, k32Rgb);
    a.Fill(100);
    b.Fill(100);
    EXPECT_EQ(ops.AddBitmaps(a.bitmap, b.bitmap), 0);
    EXPECT_EQ(a.bytes, (Bytes{200, 200, 200, 200, 200, 200, 100, 100,
                              200, 200, 200, 200, 200, 200, 100, 100}));
}

// The brightness decides per pixel, for all three channels together.
TEST(BitmapArithmetic, ThresholdDecidesPerPixel) {
    TestImage a(2, 1, k24), b(2, 1, k24);
    a.bytes = {10, 255, 10, 10, 200, 10};  // brightness 209 and 164
    b.bytes = {9, 200, 9, 9, 200, 9};
    // Pixel 0 is above 170, so all three channels drop by b's bytes: 10 - 9 = 1 and 255 - 200 =
    // 55. Pixel 1, at 164, keeps every byte.
    EXPECT_EQ(ops.SubBitmapsWithTH(a.bitmap, b.bitmap, 170), 0);
    EXPECT_EQ(a.bytes, (Bytes{1, 55, 1, 10, 200, 10}));
}

TEST(BitmapArithmetic, RowsTooShortForThePixelWalkAreLeftAlone) {
    // One-byte pixels under a walk of three bytes per pixel.
    TestImage a(4, 2, PixelFormat::Format8bppIndexed), b(4, 2, PixelFormat::Format8bppIndexed);
    // A width of 4 walked at three bytes per pixel needs 12 bytes per row, more than these rows
    // hold. Every operation returns 0 and changes nothing, so the same a serves the next one.
    a.Fill(100);
    b.Fill(100);
    for (const auto& op : kAll) {
        EXPECT_EQ(op(a.bitmap, b.bitmap), 0);
        EXPECT_EQ(a.bytes, Bytes(a.bytes.size(), 100));
    }
}

TEST(BitmapArithmetic, SameImageTwiceThrowsAndLeavesItUnlocked) {
    TestImage a(2, 2, k24);
    // Each operation throws LockError when one bitmap takes both roles, and the check after the
    // loop shows that no throw left a locked.
    for (const auto& op : kAll) EXPECT_THROW(op(a.bitmap, a.bitmap), LockError);
    EXPECT_TRUE(test::IsUnlocked(a.bitmap));
}

}  // namespace
}  // namespace kivrel
