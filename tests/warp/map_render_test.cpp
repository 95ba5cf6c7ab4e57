/*
 * Tests two operations on small hand-made images: filling a coordinate map with the identity, and
 * rendering a source into a destination through such a map. For each destination pixel, the render
 * reads a source position from the two float maps. It then copies the nearest pixel, dropping the
 * fraction, or in mode 1 blends four neighbours. Entries that point outside, are not finite or are
 * out of range leave the destination pixel as it was. Status 0 means done, -1 a map of the wrong
 * size or a null map, and -2 an unusable format; refusals must write nothing and release both
 * locks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/images.h"
#include "warp/support.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::Map;
using test::TestImage;

// One instance serves every test; each test builds its own images and map, so this object is all
// they share.
ClassBitmapFunctions1 ops;
// Map entries that are NaN or infinite are expected to leave their destination pixel untouched.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Storage is row by row: for a 3 x 2 map, element 3 is column 0 of row 1, so xs holds the column
// and ys the row.
TEST(MapFill, WritesTheIdentityInStorageOrder) {
    std::vector<float> xs(6, -7.0f), ys(6, -7.0f);
    EXPECT_EQ(ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), 3, 2), 0);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 1, 1, 1}));
}

// A zero or negative side, or either map null, still returns 0; the -7 prefill shows no element
// was written.
TEST(MapFill, EmptySizesAndNullMapsWriteNothing) {
    std::vector<float> xs(4, -7.0f), ys(4, -7.0f);
    EXPECT_EQ(ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), 0, 4), 0);
    EXPECT_EQ(ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), 4, -1), 0);
    EXPECT_EQ(ops.Matrix_FillDefualtTransform(nullptr, ys.data(), 2, 2), 0);
    EXPECT_EQ(ops.Matrix_FillDefualtTransform(xs.data(), nullptr, 2, 2), 0);
    EXPECT_EQ(xs, std::vector<float>(4, -7.0f));
    EXPECT_EQ(ys, std::vector<float>(4, -7.0f));
}

// A 4 x 3 source with distinct bytes and a destination of the map's size
// prefilled with 0xEE; both rows padded.
struct RenderFixture {
    // Rows of 4 * 3 + 2 = 14 bytes, 42 bytes in all.
    TestImage src{4, 3, k24, 2};
    TestImage des;
    Map map;
    // With the defaults, destination rows are 4 * 3 + 3 = 15 bytes. The identity tests expect the
    // fresh map to send each pixel to itself.
    RenderFixture(int32_t w = 4, int32_t h = 3, PixelFormat f = k24) : des(w, h, f, 3), map(w, h) {
        // Since 7 is odd, i * 7 + 1 gives every one of the 42 bytes a distinct value (1, 8, 15,
        // ...), so a misplaced byte shows.
        for (size_t i = 0; i < src.bytes.size(); ++i)
            src.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        des.Fill(0xEE);
    }
    // Every test that goes through here also checks that the render released both locks.
    int32_t Render(int32_t hq) {
        const int32_t status = ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(),
                                                            map.Y(), map.w, map.h, hq);
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        return status;
    }
    std::vector<uint8_t> DesPixel(int32_t x, int32_t y) {
        const uint8_t* p = des.Px(x, y);
        return {p[0], p[1], p[2]};
    }
    std::vector<uint8_t> SrcPixel(int32_t x, int32_t y) {
        const uint8_t* p = src.Px(x, y);
        return {p[0], p[1], p[2]};
    }
};

const std::vector<uint8_t> kUntouched{0xEE, 0xEE, 0xEE};

TEST(MapRender, IdentityNearestCopiesTheSourceAndKeepsPadding) {
    RenderFixture f;
    EXPECT_EQ(f.Render(0), 0);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(f.DesPixel(x, y), f.SrcPixel(x, y)) << x << "," << y;
        // Bytes 12 to 14 of each 15-byte row are padding, past the four 3-byte pixels.
        for (int32_t b = 12; b < f.des.stride; ++b)
            EXPECT_EQ(f.des.bytes[static_cast<size_t>(y * f.des.stride + b)], 0xEE);
    }
}

// A bilinear sample needs the pixels right of and below it, so entries at column 3 or row 2 of the
// 4 x 3 source leave the destination alone; elsewhere a whole-number position gives the source
// pixel unchanged.
TEST(MapRender, IdentityBilinearLeavesTheLastRowAndColumn) {
    RenderFixture f;
    EXPECT_EQ(f.Render(1), 0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(f.DesPixel(x, y), x < 3 && y < 2 ? f.SrcPixel(x, y) : kUntouched)
                << x << "," << y;
}

// Only entry (1, 1) is changed. As expected here, nearest takes -0.5 to column 0 and 2.9 to column
// 2, while bilinear leaves both -0.5 and column 3 untouched. Values such as 3e9 that do not fit 32
// bits must not wrap into range.
TEST(MapRender, SingleElements) {
    struct Case {
        const char* name;
        float fx, fy;
        int32_t hq;
        int32_t sx, sy;  // source pixel expected, or -1 for "unchanged"
    } cases[] = {
        {"just left of column 0", -0.5f, 2.0f, 0, 0, 2},
        {"just left of column 0, bilinear", -0.5f, 2.0f, 1, -1, 0},
        {"outside marker", -1.0f, -1.0f, 0, -1, 0},
        {"outside marker, bilinear", -1.0f, -1.0f, 1, -1, 0},
        {"fraction dropped", 2.9f, 1.99f, 0, 2, 1},
        {"last column", 3.0f, 0.0f, 0, 3, 0},
        {"past the last column", 4.0f, 0.0f, 0, -1, 0},
        {"past the last row", 0.0f, 3.0f, 0, -1, 0},
        {"NaN", kNaN, 1.0f, 0, -1, 0},
        {"NaN, bilinear", 1.0f, kNaN, 1, -1, 0},
        {"infinite", kInf, 1.0f, 0, -1, 0},
        {"minus infinite, bilinear", -kInf, 1.0f, 1, -1, 0},
        {"beyond 32 bits", 3e9f, 1.0f, 0, -1, 0},
        {"beyond 32 bits negative", 1.0f, -3e9f, 0, -1, 0},
        {"last column, bilinear", 3.0f, 0.0f, 1, -1, 0},
    };
    for (const auto& c : cases) {
        RenderFixture f;
        f.map.XAt(1, 1) = c.fx;
        f.map.YAt(1, 1) = c.fy;
        EXPECT_EQ(f.Render(c.hq), 0);
        EXPECT_EQ(f.DesPixel(1, 1), c.sx < 0 ? kUntouched : f.SrcPixel(c.sx, c.sy)) << c.name;
    }
}

TEST(MapRender, BilinearWeights) {
    RenderFixture f;
    uint8_t* a = f.src.Px(0, 0);
    uint8_t* b = f.src.Px(1, 0);
    uint8_t* c = f.src.Px(0, 1);
    uint8_t* d = f.src.Px(1, 1);
    const uint8_t A[3] = {10, 0, 255}, B[3] = {21, 255, 0}, C[3] = {100, 40, 9},
                  D[3] = {200, 80, 7};
    for (int k = 0; k < 3; ++k) a[k] = A[k], b[k] = B[k], c[k] = C[k], d[k] = D[k];
    // Half way across: the plain average of (0, 0) and (1, 0), truncated.
    f.map.XAt(0, 0) = 0.5f;
    f.map.YAt(0, 0) = 0.0f;
    // A quarter across and three quarters down: weights 0.1875, 0.0625, 0.5625, 0.1875.
    f.map.XAt(1, 0) = 0.25f;
    // The weights come from (1 - 0.25)(1 - 0.75) for (0,0), 0.25 * 0.25 for (1,0), 0.75 * 0.75 for
    // (0,1) and 0.25 * 0.75 for (1,1).
    f.map.YAt(1, 0) = 0.75f;
    EXPECT_EQ(f.Render(1), 0);
    // Blue (10 + 21) / 2 = 15.5 truncates to 15; green and red are both 127.5, which truncates to
    // 127.
    EXPECT_EQ(f.DesPixel(0, 0), (std::vector<uint8_t>{15, 127, 127}));
    // blue 10*.1875 + 21*.0625 + 100*.5625 + 200*.1875 = 96.5625
    // green 0 + 15.9375 + 22.5 + 15 = 53.4375; red 47.8125 + 0 + 5.0625 + 1.3125 = 54.1875
    EXPECT_EQ(f.DesPixel(1, 0), (std::vector<uint8_t>{96, 53, 54}));
}

// In the third case the map size is checked before the format: a 32-bit destination with a 4 x 2
// map gives -1, not -2.
TEST(MapRender, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        int32_t w, h;   // destination size
        PixelFormat f;  // destination format
        int32_t mapW, mapH;
        int32_t status;
    } cases[] = {
        {"map narrower", 4, 3, k24, 3, 3, -1},
        {"map taller", 4, 3, k24, 4, 4, -1},
        {"size before format", 4, 3, k32, 4, 2, -1},
        {"32-bit destination", 4, 3, k32, 4, 3, -2},
    };
    for (const auto& c : cases) {
        RenderFixture f(c.w, c.h, c.f);
        const std::vector<uint8_t> before = f.des.bytes;
        EXPECT_EQ(ops.Matrix_RenderToOutputBMP(f.src.bitmap, f.des.bitmap, f.map.X(), f.map.Y(),
                                               c.mapW, c.mapH, 0),
                  c.status)
            << c.name;
        EXPECT_EQ(f.des.bytes, before) << c.name;
        EXPECT_TRUE(test::IsUnlocked(f.src.bitmap)) << c.name;
        EXPECT_TRUE(test::IsUnlocked(f.des.bitmap)) << c.name;
    }
}

TEST(MapRender, NullMapIsRefusedAsAMismatch) {
    RenderFixture f;
    const std::vector<uint8_t> before = f.des.bytes;
    EXPECT_EQ(ops.Matrix_RenderToOutputBMP(f.src.bitmap, f.des.bitmap, nullptr, f.map.Y(), 4, 3, 0),
              -1);
    EXPECT_EQ(ops.Matrix_RenderToOutputBMP(f.src.bitmap, f.des.bitmap, f.map.X(), nullptr, 4, 3, 1),
              -1);
    EXPECT_EQ(f.des.bytes, before);
}

TEST(MapRender, SourceRowsTooShortForThreeBytePixelsAreRefused) {
    // An 8-bit image has rows of width bytes: a 3-byte walk would run past them.
    TestImage src(4, 3, PixelFormat::Format8bppIndexed);
    src.Fill(9);
    TestImage des(4, 3, k24, 1);
    des.Fill(0xEE);
    Map map(4, 3);
    EXPECT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(), 4, 3, 0), -2);
    EXPECT_EQ(des.bytes, std::vector<uint8_t>(des.bytes.size(), 0xEE));
}

// Pixel (1, 0) is read at byte 3, so it takes the first pixel's fourth byte and the second pixel's
// first two: 4, 5, 6.
TEST(MapRender, ThirtyTwoBitSourceIsWalkedAsThreeBytePixels) {
    TestImage src(2, 1, k32);
    for (size_t i = 0; i < 8; ++i) src.bytes[i] = static_cast<uint8_t>(i + 1);
    TestImage des(2, 1, k24);
    Map map(2, 1);
    EXPECT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.X(), map.Y(), 2, 1, 0), 0);
    EXPECT_EQ(des.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// The second lock fails and throws, yet the bitmap can be locked again afterwards, so the first
// lock is released on the way out.
TEST(MapRender, OneObjectInBothRolesThrowsAndStaysUnlocked) {
    TestImage img(2, 2, k24);
    Map map(2, 2);
    EXPECT_THROW(ops.Matrix_RenderToOutputBMP(img.bitmap, img.bitmap, map.X(), map.Y(), 2, 2, 0),
                 LockError);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(MapRender, EmptyDestination) {
    TestImage src(2, 2, k24);
    TestImage des(0, 0, k24);
    // A 0 x 0 destination returns 0 even with null maps, which alone would give -1.
    EXPECT_EQ(ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, nullptr, nullptr, 0, 0, 1), 0);
}

}  // namespace
}  // namespace kivrel
