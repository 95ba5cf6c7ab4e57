/*
 * Checks the eight whole-image window filters of one shared ClassBitmapFunctions1 object, each
 * with a 3 x 3 window. The checks cover: a source that is also the destination, source and
 * destination of different sizes, rows too short for three-byte pixels, row strides past 16-bit
 * reach, 32-bit images, and images of zero or one pixel. Each test loops over `kPairOps`, so a new
 * filter added to that list is held to every rule. Results are judged through TestImage's byte
 * copy, its `Px` pixel access, and the lock state of its bitmap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filter/reference.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

// A single instance is shared by every test and every lambda below.
ClassBitmapFunctions1 ops;

// Nine unit weights, one for each cell of the 3 x 3 window. The convolution and the weighted
// median both use them.
const std::vector<float> kOnes(9, 1.0f);

// Every whole-image window filter with a 3 x 3 window.
const std::function<void(Bitmap&, Bitmap&)> kPairOps[] = {
    [](Bitmap& s, Bitmap& d) { ops.AppalyFilter(s, d, 3, 3, kOnes.data(), 9.0f, 0.0f); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMedianFilter(s, d, 3, 3); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMedianFilterWithTH(s, d, 3, 3, 20, 20); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMedianFilterWithWieght(s, d, 3, 3, kOnes.data(), 1, 0); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMinimunFilterSlow(s, d, 3, 3); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMaximunFilterSlow(s, d, 3, 3); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMinimunFilter(s, d, 3, 3); },
    [](Bitmap& s, Bitmap& d) { ops.AppalyMaximunFilter(s, d, 3, 3); },
};

// Passing one bitmap as both source and destination must throw LockError. The pixels must be left
// unchanged, and the first lock must be released, so that the bitmap ends up unlocked.
TEST(WindowPair, SameImageInBothRolesIsRefusedByTheSecondLock) {
    for (const auto& op : kPairOps) {
        TestImage img(5, 5, k24);
        img.FillRandom(1);
        const std::vector<uint8_t> orig = img.bytes;
        EXPECT_THROW(op(img.bitmap, img.bitmap), LockError);
        EXPECT_EQ(img.bytes, orig);
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

// Part one filters the source into an equal-size destination and into a 4 x 3 destination. The
// small result must equal the top-left 4 x 3 corner of the full-size one.
TEST(WindowPair, DifferentSizesAreFilteredOverTheCommonArea) {
    for (const auto& op : kPairOps) {
        // The destination is smaller, then larger than the source; each result
        // matches the same filter between equal sizes over the shared part.
        TestImage src(9, 8, k24, 1), big(9, 8, k24, 1);
        src.FillRandom(2);
        big.FillRandom(3);
        op(src.bitmap, big.bitmap);
        TestImage small(4, 3, k24, 2);
        small.FillRandom(3);
        op(src.bitmap, small.bitmap);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(small.Px(x, y)[c], big.Px(x, y)[c]);

        // Part two: a 4 x 3 source goes into a 12 x 11 destination. `ref` keeps the destination's
        // starting bytes, for comparison afterwards.
        TestImage tiny(4, 3, k24), wide(12, 11, k24, 3), ref(12, 11, k24, 3);
        tiny.FillRandom(4);
        wide.FillRandom(5);
        ref.bytes = wide.bytes;
        op(tiny.bitmap, wide.bitmap);
        // `out` gets the destination's starting pixels over the 4 x 3 common area. Filtering the
        // same source into it gives the expected result for that area.
        TestImage same(4, 3, k24), out(4, 3, k24);
        same.bytes = tiny.bytes;
        out.FillRandom(6);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                for (int32_t c = 0; c < 3; ++c) out.Px(x, y)[c] = ref.Px(x, y)[c];
        op(same.bitmap, out.bitmap);
        for (int32_t y = 0; y < 11; ++y)
            for (int32_t x = 0; x < 12; ++x)
                for (int32_t c = 0; c < 3; ++c) {
                    // Inside the common area the wide destination must match `out`; outside it,
                    // the pixels must be left as they started.
                    const uint8_t want = x < 4 && y < 3 ? out.Px(x, y)[c] : ref.Px(x, y)[c];
                    EXPECT_EQ(wide.Px(x, y)[c], want) << x << "," << y;
                }
    }
}

// First loop: an 8-bit indexed image, whose 6-pixel rows are shorter than 6 three-byte pixels, is
// paired with a 24-bit image in either role. Nothing may change, and both images must end up
// unlocked.
TEST(WindowPair, RowsTooShortOrStridesBeyond16BitsAreRefused) {
    // Every filter except the convolution at index 0 falls under the 16-bit limit.
    const std::function<void(Bitmap&, Bitmap&)> limited[] = {
        kPairOps[1], kPairOps[2], kPairOps[3], kPairOps[4], kPairOps[5], kPairOps[6], kPairOps[7]};
    for (const auto& op : kPairOps) {
        TestImage idx(6, 4, PixelFormat::Format8bppIndexed), des(6, 4, k24);
        idx.FillRandom(1);
        des.FillRandom(2);
        const std::vector<uint8_t> kept = des.bytes, idxKept = idx.bytes;
        op(idx.bitmap, des.bitmap);
        EXPECT_EQ(des.bytes, kept);
        op(des.bitmap, idx.bitmap);
        EXPECT_EQ(idx.bytes, idxKept);
        EXPECT_TRUE(test::IsUnlocked(idx.bitmap));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    }
    for (const auto& op : limited) {
        TestImage wideSrc(10923, 2, k24), des(10923, 2, k24);  // 32769-byte rows
        wideSrc.FillRandom(1);
        des.Fill(3);
        // A refused call leaves the destination's fill of 3 in place.
        op(wideSrc.bitmap, des.bitmap);
        EXPECT_EQ(des.Px(5, 1)[0], 3);
        TestImage fits(10921, 2, k24, 4), out(10921, 2, k24, 4);  // 32767-byte rows
        fits.FillRandom(1);
        out.Fill(3);
        const std::vector<uint8_t> before = out.bytes;
        op(fits.bitmap, out.bitmap);
        // Any change to the destination shows the filter ran at this size.
        EXPECT_NE(out.bytes, before);
    }
    // The convolution holds no sizes in 16 bits.
    TestImage wideSrc(10923, 2, k24), des(10923, 2, k24);
    // A uniform source of 90 must give 90 in row 1, which starts past byte 32767, the reach of a
    // signed 16-bit offset.
    wideSrc.Fill(90);
    kPairOps[0](wideSrc.bitmap, des.bitmap);
    EXPECT_EQ(des.Px(10000, 1)[0], 90);
}

TEST(WindowPair, ThirtyTwoBitImagesAreWalkedAsThreeBytePixels) {
    // The format is never read: a 32-bit ARGB pair gives the bytes of a
    // 24-bit pair with the same rows, where the last quarter is padding.
    for (const auto& op : kPairOps) {
        TestImage s32(6, 5, test::k32), d32(6, 5, test::k32);
        TestImage s24(6, 5, k24, 6), d24(6, 5, k24, 6);
        s32.FillRandom(8);
        d32.FillRandom(9);
        // Both pairs start from identical bytes, so any difference in the results comes from the
        // format alone.
        s24.bytes = s32.bytes;
        d24.bytes = d32.bytes;
        op(s32.bitmap, d32.bitmap);
        op(s24.bitmap, d24.bitmap);
        EXPECT_EQ(d32.bytes, d24.bytes);
    }
}

TEST(WindowPair, EmptyAndSinglePixelImages) {
    // Sizes 0 and 1. For size 0 every byte vector is empty, so both checks compare empty vectors.
    for (int32_t size : {0, 1}) {
        TestImage a(size, size, k24), b(size, size, k24);
        a.Fill(40);
        b.Fill(50);
        for (const auto& op : kPairOps) op(a.bitmap, b.bitmap);
        // The plain minimum and maximum write the last (here the only) column.
        EXPECT_EQ(b.bytes, std::vector<uint8_t>(static_cast<size_t>(3 * size * size), 40));
        // These five in-place region operations run in this order on `a`. Afterwards, every byte
        // must be 215.
        ops.FastRegularBlurImage(a.bitmap, 0, 0, size, size, 1);
        ops.BlurImage(a.bitmap, 0, 0, size, size, 3);
        ops.FastEdgeDetectImage(a.bitmap, 0, 0, size, size, 3, 0);
        ops.FastEdgeDetectImage_Horizontal(a.bitmap, 0, 0, size, size, 1, 0);
        ops.FastSharpImage(a.bitmap, 0, 0, size, size, 1, 1);
        EXPECT_EQ(a.bytes, std::vector<uint8_t>(static_cast<size_t>(3 * size * size), 215));
    }
}

}  // namespace
}  // namespace kivrel
