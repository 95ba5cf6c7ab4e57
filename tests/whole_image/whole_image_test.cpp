/*
 * Checks the byte rules of each whole-image operation on tiny images whose bytes are known, so
 * exact outputs, clipping and untouched bytes can be asserted directly. Bytes outside the pixels
 * are filled with 0xEE, so any stray write shows up in the compared vector, and several tests
 * check that the bitmap is unlocked again after the call. The later tests cover area clipping,
 * including start columns whose byte offset overflows 32 bits, the order in which thumbnail planes
 * are written, refused pixel formats and the wrapping of sum.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::k32Rgb;
using test::TestImage;

// One instance is shared by every lambda below, so each case calls the same object.
ClassBitmapFunctions1 ops;

// Runs an operation on a one-pixel image (padded row) and returns its bytes.
std::vector<uint8_t> OnOnePixel(PixelFormat f, std::vector<uint8_t> px,
                                const std::function<void(Bitmap&)>& op) {
    // One pixel with 3 padding bytes; for k24 that is 6 bytes, and the padding stays 0xEE unless
    // the operation writes past its pixel.
    TestImage img(1, 1, f, 3);
    img.Fill(0xEE);
    // Only the first px.size() bytes are overwritten, so any byte not given keeps the 0xEE fill.
    std::copy(px.begin(), px.end(), img.bytes.begin());
    op(img.bitmap);
    // Each operation must release the bitmap before it returns, even on a one-pixel image.
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    return img.bytes;
}

// Grey of {10,200,30} is 162.6+1.76+0.33=164.69, truncated to 164, and inverted gives
// 255-164.69=90.31, so 90. The {1,1,1} and {128,128,128} cases have an exact sum of 1 and 128, but
// the double sum falls just below, giving 0 and 127. For 221 the double sum lands just above 221,
// so 255 minus it truncates to 33, not 34.
TEST(WholeImage, PerPixelRules) {
    using B = std::vector<uint8_t>;
    struct Case {
        const char* name;
        std::function<void(Bitmap&)> op;
        // out holds only the 3 colour bytes; the loop below appends the 3 padding bytes.
        B in, out;  // one 24-bit pixel plus the 3 padding bytes
    } cases[] = {
        {"negative", [](Bitmap& b) { ops.NegativeBitmap(b); }, {0, 100, 255}, {255, 155, 0}},
        {"negative red", [](Bitmap& b) { ops.NegativeBitmap(b, 9); }, {1, 2, 3}, {1, 2, 252}},
        {"negative slow", [](Bitmap& b) { ops.NegativeBitmapSlow(b); }, {0, 100, 255}, {255, 155, 0}},
        {"grey", [](Bitmap& b) { ops.GrayScale(b); }, {10, 200, 30}, {164, 164, 164}},
        {"grey 1", [](Bitmap& b) { ops.GrayScale(b); }, {1, 1, 1}, {0, 0, 0}},
        {"grey 128", [](Bitmap& b) { ops.GrayScale(b); }, {128, 128, 128}, {127, 127, 127}},
        {"grey 255", [](Bitmap& b) { ops.GrayScale(b); }, {255, 255, 255}, {255, 255, 255}},
        {"grey inverted", [](Bitmap& b) { ops.GrayScaleInverted(b); }, {10, 200, 30}, {90, 90, 90}},
        {"grey inverted 0", [](Bitmap& b) { ops.GrayScaleInverted(b); }, {0, 0, 0}, {255, 255, 255}},
        {"grey inverted 221", [](Bitmap& b) { ops.GrayScaleInverted(b); }, {221, 221, 221}, {33, 33, 33}},
        {"red to blue", [](Bitmap& b) { ops.RGBtoBGR(b); }, {1, 2, 3}, {3, 2, 3}},
        {"green only", [](Bitmap& b) { ops.GetRGBChannel(b, 1); }, {1, 2, 3}, {0, 2, 0}},
        {"clamped to red", [](Bitmap& b) { ops.GetRGBChannel(b, 5); }, {1, 2, 3}, {0, 0, 3}},
        {"clear", [](Bitmap& b) { ops.ClearBitmap(b); }, {1, 2, 3}, {0, 0, 0}},
        {"blue to all", [](Bitmap& b) { ops.CopyBlueCHtoGreenAndRedCH(b); }, {7, 2, 3}, {7, 7, 7}},
        {"brighter", [](Bitmap& b) { ops.ApplyBrightness(b, 10); }, {0, 250, 100}, {10, 255, 110}},
        {"brightest", [](Bitmap& b) { ops.ApplyBrightness(b, 300); }, {0, 1, 2}, {255, 255, 255}},
        {"darkest", [](Bitmap& b) { ops.ApplyBrightness(b, -300); }, {255, 254, 2}, {0, 0, 0}},
        {"huge level", [](Bitmap& b) { ops.ApplyBrightness(b, INT32_MAX); }, {9, 0, 0}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        B expected = c.out;
        // The padding of the one-pixel image must still read 0xEE.
        expected.insert(expected.end(), {0xEE, 0xEE, 0xEE});
        EXPECT_EQ(OnOnePixel(k24, c.in, c.op), expected) << c.name;
    }
}

// Byte 3 of a 32-bit pixel must keep 77 under every colour operation, and byte 4, the first
// padding byte, must keep 0xEE.
TEST(WholeImage, AlphaIsKeptOn32BitPixels) {
    const std::function<void(Bitmap&)> colorOps[] = {
        [](Bitmap& b) { ops.NegativeBitmap(b); },    [](Bitmap& b) { ops.GrayScale(b); },
        [](Bitmap& b) { ops.GrayScaleInverted(b); }, [](Bitmap& b) { ops.ClearBitmap(b); },
        [](Bitmap& b) { ops.ApplyBrightness(b, 50); }, [](Bitmap& b) { ops.GetRGBChannel(b, 3); },
    };
    for (const auto& op : colorOps) {
        auto out = OnOnePixel(k32, {10, 20, 30, 77}, op);
        EXPECT_EQ(out[3], 77);
        EXPECT_EQ(out[4], 0xEE);
    }
    // With channel 3, the blue byte of a 32-bit pixel stays 10.
    EXPECT_EQ(OnOnePixel(k32, {10, 20, 30, 77}, [](Bitmap& b) { ops.GetRGBChannel(b, 3); })[0], 10);
    // Channel 3 of NegativeBitmap negates byte 3 on a 32-bit pixel: 255-77=178.
    EXPECT_EQ(OnOnePixel(k32, {10, 20, 30, 77}, [](Bitmap& b) { ops.NegativeBitmap(b, 3); })[3], 178);
}

// A 2x2 k32Rgb image has 8-byte rows. NegativeBitmap skips bytes 3 and 7 of each row, while the
// slow form negates the first 6 bytes, treating the row as two 3-byte pixels.
TEST(WholeImage, Rgb32IsFourBytesForNegativeButThreeForTheSlowForm) {
    TestImage a(2, 2, k32Rgb), b(2, 2, k32Rgb);
    a.FillRandom(3);
    b.FillRandom(3);
    std::vector<uint8_t> orig = a.bytes;
    ops.NegativeBitmap(a.bitmap);
    ops.NegativeBitmapSlow(b.bitmap);
    for (size_t i = 0; i < orig.size(); ++i) {
        // Position within the 8-byte row, since the image has no padding.
        const size_t inRow = i % 8;
        EXPECT_EQ(a.bytes[i], inRow % 4 == 3 ? orig[i] : 255 - orig[i]) << i;
        EXPECT_EQ(b.bytes[i], inRow < 6 ? 255 - orig[i] : orig[i]) << i;
    }
}

TEST(WholeImage, EveryRowChangesAndPaddingStays) {
    for (PixelFormat f : {k24, k32}) {
        // With 5 padding bytes, a row is 3*p+5 bytes, so every row has bytes that must stay.
        TestImage img(3, 4, f, 5);
        img.FillRandom(11);
        std::vector<uint8_t> orig = img.bytes;
        ops.NegativeBitmap(img.bitmap);
        const int32_t p = img.PixelBytes();
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t c = 0; c < img.stride; ++c) {
                const size_t i = static_cast<size_t>(y * img.stride + c);
                // A colour byte lies within the 3*p pixel bytes of the row and is not the fourth
                // byte of a 32-bit pixel.
                const bool color = c < 3 * p && c % p < 3;
                EXPECT_EQ(img.bytes[i], color ? 255 - orig[i] : orig[i]) << y << "," << c;
            }
    }
}

// The rectangles include negative origins, sizes past the edge, a start column of 6 beyond the
// 5-pixel width, and a negative width. The last two must change nothing.
TEST(WholeImage, AreaNegationsAgreeAndAreClipped) {
    struct Case {
        int32_t x, y, wi, he;
    } cases[] = {{1, 1, 1, 1}, {0, 0, 5, 4}, {2, 1, 3, 2}, {-2, -1, 4, 3}, {3, 2, 100, 100},
                 {6, 0, 2, 2}, {0, 0, -3, 2}};
    for (PixelFormat f : {k24, k32}) {
        for (const auto& c : cases) {
            TestImage a(5, 4, f, 2), b(5, 4, f, 2);
            a.FillRandom(5);
            b.FillRandom(5);
            std::vector<uint8_t> orig = a.bytes;
            ops.NegativeBitmap_Area(a.bitmap, c.x, c.y, c.wi, c.he);
            ops.NegativeBitmapSlow_Area(b.bitmap, c.x, c.y, c.wi, c.he);
            // The fast and slow area forms must produce identical bytes for every rectangle.
            EXPECT_EQ(a.bytes, b.bytes);
            const int32_t p = a.PixelBytes();
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 5; ++x)
                    for (int32_t k = 0; k < p; ++k) {
                        // Inside is tested against the unclipped rectangle: clipping must negate
                        // exactly the intersection with the image, and only the 3 colour bytes.
                        const bool inside = x >= c.x && x < c.x + c.wi && y >= c.y &&
                                            y < c.y + c.he && k < 3;
                        const size_t i = static_cast<size_t>(y * a.stride + x * p + k);
                        EXPECT_EQ(a.bytes[i], inside ? 255 - orig[i] : orig[i]);
                    }
        }
    }
}

// Start columns far past the image, where the byte offset of the column no
// longer fits in 32 bits, clip to nothing: no byte of the image (or past it)
// is touched.
TEST(WholeImage, AreaNegationsClipColumnsWhoseByteOffsetOverflows) {
    struct Case {
        int32_t x, y, wi, he;
    } cases[] = {{1431655765, 0, INT32_MAX, 2}, {1073741824, 0, INT32_MAX, 2},
                 {INT32_MAX, 0, INT32_MAX, 2},  {INT32_MAX - 1, INT32_MAX - 1, 2, 2},
                 {1431655766, 0, 10, 2},        {536870912, 0, INT32_MAX, 2}};
    for (PixelFormat f : {k24, k32}) {
        for (const auto& c : cases) {
            // There is no padding, so the compared vector is exactly the image bytes.
            TestImage img(4, 2, f);  // exactly stride x height bytes
            img.FillRandom(3);
            const std::vector<uint8_t> orig = img.bytes;
            ops.NegativeBitmap_Area(img.bitmap, c.x, c.y, c.wi, c.he);
            // Both forms run in turn on the same image, and each must leave it unchanged and
            // unlocked.
            ops.NegativeBitmapSlow_Area(img.bitmap, c.x, c.y, c.wi, c.he);
            EXPECT_EQ(img.bytes, orig) << c.x << "," << c.y;
            EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        }
    }
}

// Each plane holds w*h entries, blue first, then green and red. Writing starts at the bottom row
// and goes left to right, so entry 3 of a 2x2 walk lands on the top-right pixel.
TEST(WholeImage, ThumbnailPlanesFillBottomRowFirst) {
    TestImage img(2, 2, k32, 4);
    img.Fill(9);
    // planes of 4 entries: blue 0..3, green 10..13, red 20..23
    const uint8_t buf[12] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};
    ops.WriteArrayToThumbnail(img.bitmap, buf, 2, 2);
    EXPECT_EQ(img.Px(0, 1)[0], 0);   // bottom-left gets entry 0
    EXPECT_EQ(img.Px(1, 0)[0], 3);   // top-right gets the last entry
    EXPECT_EQ(img.Px(1, 0)[1], 13);
    EXPECT_EQ(img.Px(1, 0)[2], 23);
    EXPECT_EQ(img.Px(1, 0)[3], 9);   // alpha stays
}

TEST(WholeImage, ThumbnailNeverReadsPastItsBuffer) {
    TestImage img(3, 3, k24);
    img.Fill(9);
    // 12 bytes are 3 planes of 4 entries, but the image has 9 pixels, so only 4 pixels may be
    // written.
    std::vector<uint8_t> buf(3 * 2 * 2, 50);  // 2 x 2 planes for a 3 x 3 image
    ops.WriteArrayToThumbnail(img.bitmap, buf.data(), 2, 2);
    EXPECT_EQ(img.Px(0, 1)[0], 50);  // the fourth pixel of the walk is written
    EXPECT_EQ(img.Px(1, 1)[0], 9);   // the fifth is not
    // A null buffer writes nothing and still leaves the bitmap unlocked.
    ops.WriteArrayToThumbnail(img.bitmap, nullptr, 3, 3);
    EXPECT_EQ(img.Px(1, 1)[0], 9);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(WholeImage, TestFillCountsOverTheWholeBlock) {
    // The expected 8 bytes repeat 0,0,255 across the whole block, padding included, so row 2
    // starts mid-pattern.
    TestImage img(1, 2, k24, 1);  // stride 4: the pattern shifts per row
    ops.TestGDIPlus1(img.bitmap);
    EXPECT_EQ(img.bytes, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 0, 0}));
}

TEST(WholeImage, ShortRowsOfUnknownFormatsAreRefused) {
    // For this format every call below must leave all 8 bytes of each row as they were.
    TestImage img(4, 2, static_cast<PixelFormat>(0x21005));  // 16 bpp: 8 bytes a row
    img.FillRandom(1);
    std::vector<uint8_t> orig = img.bytes;
    ops.NegativeBitmap(img.bitmap);
    ops.GrayScale(img.bitmap);
    ops.NegativeBitmap_Area(img.bitmap, 0, 0, 4, 2);
    uint8_t buf[24] = {};
    ops.WriteArrayToThumbnail(img.bitmap, buf, 4, 2);
    EXPECT_EQ(img.bytes, orig);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(WholeImage, SumWraps) {
    EXPECT_EQ(ops.sum(2, 3), 5);
    // The addition wraps: INT32_MAX plus 1 gives INT32_MIN.
    EXPECT_EQ(ops.sum(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(ClassTarrowFunctions1().sum(-4, 1), -3);
}

}  // namespace
}  // namespace kivrel
