#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compose/blend_modes.h"
#include "support/blend_modes.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// The arguments of one call, with the defaults of a plain copy at Z = 1.
struct Call {
    int16_t x = 0, y = 0, wid = 0, hgt = 0, sx = 0, sy = 0, mx = 0, my = 0;
    int32_t bmode = 0, abszoom = 0, viewmsk = 0, opacity = 255, highlight = 0;
};

int32_t Blit(TestImage& des, TestImage& src, TestImage& spr, TestImage& msk, const Call& c) {
    return ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, src.bitmap, spr.bitmap, msk.bitmap, c.x, c.y,
                                          c.wid, c.hgt, c.sx, c.sy, c.mx, c.my, c.bmode,
                                          c.abszoom, c.viewmsk, c.opacity, c.highlight);
}

// 3-byte pixel (x, y) of an image walked in the fixed 24-bit layout.
uint8_t* At(TestImage& img, int64_t x, int64_t y) {
    return img.Px(static_cast<int32_t>(x), static_cast<int32_t>(y), 3);
}

bool SamePixel(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Calls f(d, s, a) for every region pixel (c, r) at the region's phase
// whose sprite, mask and destination pixels all lie inside their images, in
// row order: d its destination pixel, s its sprite pixel, a its coverage.
template <class F>
void ForEachModelPixel(TestImage& des, TestImage& spr, TestImage& msk, const Call& c, F&& f) {
    const int64_t z = c.abszoom < -1 ? -static_cast<int64_t>(c.abszoom) : 1;
    const int64_t c0 = c.x < 0 ? -c.x : 0, r0 = c.y < 0 ? -c.y : 0;
    const int64_t sx = std::max<int16_t>(c.sx, 0), sy = std::max<int16_t>(c.sy, 0);
    const int64_t mx = std::max<int16_t>(c.mx, 0), my = std::max<int16_t>(c.my, 0);
    for (int64_t r = r0; r <= c.hgt; r += z)
        for (int64_t col = c0; col < c.wid; col += z) {
            const int64_t dx = (c.x + col) / z, dy = (c.y + r) / z;
            if (sx + col >= spr.width || sy + r >= spr.height) continue;
            if (mx + col >= msk.width || my + r >= msk.height) continue;
            if (dx >= des.width || dy >= des.height) continue;
            f(At(des, dx, dy), At(spr, sx + col, sy + r), At(msk, mx + col, my + r)[0]);
        }
}

// The highlight tint of a covered pixel.
void Tint(uint8_t* d, int32_t a) {
    if (a <= 32) return;
    d[0] = static_cast<uint8_t>((d[0] + 510) / 3);
    d[1] = static_cast<uint8_t>(d[1] / 2);
    d[2] = static_cast<uint8_t>(d[2] / 2);
}

// A slow model of the blit in mode 0: every region pixel (c, r) at the
// region's phase whose sprite, mask and destination pixels all lie inside
// their images is mixed into its destination pixel, then optionally tinted.
void ModelCopy(TestImage& des, TestImage& spr, TestImage& msk, const Call& c) {
    const int32_t opacity = std::clamp(c.opacity, 0, 255);
    ForEachModelPixel(des, spr, msk, c, [&](uint8_t* d, const uint8_t* s, int32_t a) {
        if (a == 0) return;
        if (a == 255 && opacity == 255) {
            for (int k = 0; k < 3; ++k) d[k] = s[k];
            return;
        }
        const int32_t w = a * opacity / 255;
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>((s[k] * w + d[k] * (255 - w)) / 255);
    });
    if (c.highlight == 1)
        ForEachModelPixel(des, spr, msk, c, [](uint8_t* d, const uint8_t*, int32_t a) { Tint(d, a); });
}

// The blit in any mode that reads no background, pixel by pixel through the
// mode's plain rule.
void ModelMode(TestImage& des, TestImage& spr, TestImage& msk, const Call& c) {
    compose::blend::DispatchMode(c.bmode, std::clamp(c.opacity, 0, 255), [&](const auto& rule) {
        ForEachModelPixel(des, spr, msk, c, [&](uint8_t* d, const uint8_t* s, int32_t a) {
            rule(d, s, static_cast<uint32_t>(a), nullptr);
        });
    });
    if (c.highlight == 1)
        ForEachModelPixel(des, spr, msk, c, [](uint8_t* d, const uint8_t*, int32_t a) { Tint(d, a); });
}

TEST(ZoomBlit, ZoomedOutViewTakesOneSamplePerBlock) {
    TestImage des(4, 4, k24, 1), src(1, 1, k24), spr(4, 4, k24, 2), msk(4, 4, k24);
    des.Fill(0xEE);
    spr.FillRandom(1);
    msk.Fill(255);
    Call c;
    c.wid = 4;
    c.hgt = 3;
    c.abszoom = -2;
    Blit(des, src, spr, msk, c);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (x < 2 && y < 2)
                EXPECT_TRUE(SamePixel(At(des, x, y), At(spr, 2 * x, 2 * y))) << x << "," << y;
            else
                EXPECT_EQ(At(des, x, y)[0], 0xEE) << x << "," << y;
        }
    EXPECT_EQ(des.bytes[12], 0xEE);  // row padding
}

// Every abszoom from -1 up means no zoom; viewmsk never matters.
TEST(ZoomBlit, ValuesThatDoNotZoom) {
    std::vector<uint8_t> reference;
    for (int32_t abszoom : {1, 0, -1, 2, 3}) {
        for (int32_t viewmsk : {0, 1, -7}) {
            TestImage des(6, 5, k24, 3), src(6, 5, k24), spr(7, 6, k24, 1), msk(7, 6, k24, 2);
            des.FillRandom(2);
            spr.FillRandom(3);
            msk.FillRandom(4);
            Call c;
            c.x = 1;
            c.y = -1;
            c.wid = 6;
            c.hgt = 5;
            c.sx = 1;
            c.bmode = 27;
            c.abszoom = abszoom;
            c.viewmsk = viewmsk;
            Blit(des, src, spr, msk, c);
            if (reference.empty()) reference = des.bytes;
            EXPECT_EQ(des.bytes, reference) << abszoom << " " << viewmsk;
        }
    }
}

TEST(ZoomBlit, RegionSpansHgtPlusOneRows) {
    TestImage des(6, 6, k24), src(1, 1, k24), spr(6, 6, k24), msk(6, 6, k24);
    spr.Fill(9);
    msk.Fill(255);
    Call c;
    c.wid = 3;
    c.hgt = 3;
    Blit(des, src, spr, msk, c);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(des, x, y)[1], x < 3 && y < 4 ? 9 : 0) << x << "," << y;
}

// A region starting left of (or above) the destination leaves out its first
// columns (rows); negative sprite and mask positions count as 0.
TEST(ZoomBlit, NegativePositions) {
    TestImage des(4, 3, k24), src(1, 1, k24), spr(12, 5, k24), msk(12, 5, k24);
    spr.FillRandom(5);
    msk.Fill(255);
    Call c;
    c.x = -5;
    c.y = -1;
    c.wid = 9;
    c.hgt = 3;
    c.sx = 2;
    c.sy = -4;
    c.mx = -3;
    Blit(des, src, spr, msk, c);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(SamePixel(At(des, x, y), At(spr, 2 + 5 + x, 1 + y))) << x << "," << y;
}

// Random geometry, zoom, coverage, opacity and formats against the model:
// the region is clipped to sprite, mask and destination, and nothing outside
// them is read or written (padding bytes included).
TEST(ZoomBlit, ClippingMatchesModel) {
    std::mt19937 gen(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    auto size = [&](int hi) { return pick(0, 15) == 0 ? 0 : pick(1, hi); };  // empty now and then
    int changed = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        const PixelFormat fd = pick(0, 3) == 0 ? k32 : k24;
        const PixelFormat fs = pick(0, 3) == 0 ? k32 : k24;
        TestImage des(size(7), size(6), fd, pick(0, 5));
        TestImage src(1, 1, k24);
        TestImage spr(size(12), size(12), fs, pick(0, 3));
        TestImage msk(size(12), size(12), k24, pick(0, 3));
        des.FillRandom(static_cast<uint32_t>(iter));
        spr.FillRandom(static_cast<uint32_t>(iter) + 7000);
        msk.FillRandom(static_cast<uint32_t>(iter) + 9000);
        if (pick(0, 1) == 0)
            for (int y = 0; y < msk.height; ++y)
                for (int x = 0; x < msk.width; ++x) At(msk, x, y)[0] = 255;
        Call c;
        c.x = static_cast<int16_t>(pick(-5, 4));
        c.y = static_cast<int16_t>(pick(-5, 4));
        c.wid = static_cast<int16_t>(size(14) - pick(0, 1));
        c.hgt = static_cast<int16_t>(size(14) - pick(0, 2));
        c.sx = static_cast<int16_t>(pick(-2, 2));
        c.sy = static_cast<int16_t>(pick(-2, 2));
        c.mx = static_cast<int16_t>(pick(-2, 2));
        c.my = static_cast<int16_t>(pick(-2, 2));
        c.abszoom = pick(-3, 1);
        c.opacity = pick(0, 2) == 0 ? pick(-20, 300) : 255;
        c.highlight = pick(0, 2) == 0 ? 1 : 0;
        TestImage expected(des.width, des.height, fd, des.stride - des.width * des.PixelBytes());
        expected.bytes = des.bytes;
        ModelCopy(expected, spr, msk, c);
        const std::vector<uint8_t> sprBefore = spr.bytes, mskBefore = msk.bytes;
        const std::vector<uint8_t> desBefore = des.bytes;
        ASSERT_EQ(Blit(des, src, spr, msk, c), 0);
        ASSERT_EQ(des.bytes, expected.bytes) << "iteration " << iter;
        changed += des.bytes != desBefore;
        ASSERT_EQ(spr.bytes, sprBefore);
        ASSERT_EQ(msk.bytes, mskBefore);
    }
    EXPECT_GT(changed, 400);  // most draw nothing; enough of them do
}

// Every mode that reads no background, at every zoom, against its plain
// rule pixel by pixel: regions clipped at every edge, odd widths, padded
// rows, 3- and 4-byte images, on every vector target and thread count.
TEST(ZoomBlit, EveryModeMatchesItsPlainRule) {
    const std::vector<int32_t> modes = test::ListedAndUnlistedBlendModes({BlendMode::StrokeRecord});
    test::ForEachExecution([&](const std::string& target, int32_t threads) {
        std::mt19937 gen(static_cast<uint32_t>(threads));
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        for (int32_t mode : modes) {
            for (int32_t abszoom = -3; abszoom <= 3; ++abszoom) {
                const PixelFormat fd = pick(0, 1) == 0 ? k32 : k24;
                const PixelFormat fs = pick(0, 1) == 0 ? k32 : k24;
                TestImage des(pick(1, 47), pick(1, 9), fd, pick(0, 5));
                TestImage src(1, 1, k24);
                TestImage spr(pick(1, 90), pick(1, 20), fs, pick(0, 3));
                TestImage msk(pick(1, 90), pick(1, 20), k24, pick(0, 3));
                des.FillRandom(gen());
                spr.FillRandom(gen());
                msk.FillRandom(gen());
                for (size_t i = 0; i < msk.bytes.size(); i += 3)  // plenty of 0 and 255
                    if (pick(0, 2) == 0) msk.bytes[i] = pick(0, 1) == 0 ? 0 : 255;
                Call c;
                c.x = static_cast<int16_t>(pick(-9, 9));
                c.y = static_cast<int16_t>(pick(-5, 5));
                c.wid = static_cast<int16_t>(pick(1, 95));
                c.hgt = static_cast<int16_t>(pick(0, 22));
                c.sx = static_cast<int16_t>(pick(-2, 4));
                c.sy = static_cast<int16_t>(pick(-2, 4));
                c.mx = static_cast<int16_t>(pick(-2, 4));
                c.my = static_cast<int16_t>(pick(-2, 4));
                c.bmode = mode;
                c.abszoom = abszoom;
                c.opacity = pick(0, 2) == 0 ? pick(-20, 300) : 255;
                c.highlight = pick(0, 3) == 0 ? 1 : 0;
                TestImage expected(des.width, des.height, fd,
                                   des.stride - des.width * des.PixelBytes());
                expected.bytes = des.bytes;
                ModelMode(expected, spr, msk, c);
                ASSERT_EQ(Blit(des, src, spr, msk, c), 0);
                ASSERT_EQ(des.bytes, expected.bytes)
                    << target << " x" << threads << " mode " << mode << " zoom " << abszoom;
            }
        }
    });
}

// A 32-bit destination is addressed as 3-byte pixels like every image here.
TEST(ZoomBlit, FourByteImagesWalkedAsThreeBytePixels) {
    TestImage des(2, 1, k32), src(1, 1, k24), spr(2, 1, k24), msk(2, 1, k24);
    des.Fill(0xEE);
    spr.bytes = {1, 2, 3, 4, 5, 6};
    msk.Fill(255);
    Call c;
    c.wid = 2;
    Blit(des, src, spr, msk, c);
    EXPECT_EQ(des.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0xEE, 0xEE}));
}

// The highlight tints pixels with coverage above 32 after the mode, also
// when the mode draws nothing.
TEST(ZoomBlit, HighlightOverlay) {
    TestImage des(4, 1, k24), src(1, 1, k24), spr(4, 1, k24), msk(4, 1, k24);
    spr.Fill(77);
    const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    std::copy_n(white, 3, At(des, 0, 0));
    std::copy_n(black, 3, At(des, 1, 0));
    std::copy_n(white, 3, At(des, 2, 0));
    std::copy_n(white, 3, At(des, 3, 0));
    msk.bytes = {33, 0, 0, 255, 0, 0, 32, 0, 0, 0, 0, 0};
    Call c;
    c.wid = 4;
    c.bmode = 11;
    c.highlight = 1;
    Blit(des, src, spr, msk, c);
    EXPECT_EQ(des.bytes, (std::vector<uint8_t>{255, 127, 127, 170, 0, 0, 255, 255, 255, 255,
                                                255, 255}));
    // After a mode that draws: the tint applies to the painted pixel.
    c.bmode = 0;
    c.highlight = 2;  // only 1 means highlight
    Blit(des, src, spr, msk, c);
    EXPECT_EQ(At(des, 1, 0)[0], 77);
    c.highlight = 1;
    Blit(des, src, spr, msk, c);
    EXPECT_EQ(At(des, 1, 0)[0], (77 + 510) / 3);
    EXPECT_EQ(At(des, 1, 0)[1], 38);
}

TEST(ZoomBlit, ShortFormIsFullOpacityWithoutHighlight) {
    TestImage a(5, 4, k24, 1), b(5, 4, k24, 1), src(1, 1, k24), spr(6, 6, k24), msk(6, 6, k24);
    a.FillRandom(20);
    b.bytes = a.bytes;
    spr.FillRandom(21);
    msk.FillRandom(22);
    for (int32_t mode : {0, 6, 20, 704, 1666}) {
        ops.KivAlphaMaskBlt24_WithZoom(a.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0, 6, 5, 0,
                                       0, 0, 0, mode, 0, 0);
        ops.KivAlphaMaskBlt24_WithZoom(b.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0, 6, 5, 0,
                                       0, 0, 0, mode, 0, 0, 255, 0);
        EXPECT_EQ(a.bytes, b.bytes) << mode;
    }
}

// The background and sprite may share the destination's lock; the mask may
// not, nor may the sprite when the background is another image. Every image
// is unlocked afterwards, also after a refusal.
TEST(ZoomBlit, SharedLocksAndRefusals) {
    TestImage des(3, 2, k24), other(3, 2, k24), msk(3, 2, k24);
    des.FillRandom(30);
    other.FillRandom(31);
    msk.Fill(255);
    Call c;
    c.wid = 3;
    c.hgt = 1;
    auto unlocked = [&] {
        return test::IsUnlocked(des.bitmap) && test::IsUnlocked(other.bitmap) &&
               test::IsUnlocked(msk.bitmap);
    };
    // Background is the destination; sprite is another image.
    EXPECT_EQ(Blit(des, des, other, msk, c), 0);
    EXPECT_EQ(des.bytes, other.bytes);
    EXPECT_TRUE(unlocked());
    // Sprite is the background, which is the destination: painting in place.
    des.FillRandom(32);
    const std::vector<uint8_t> before = des.bytes;
    c.bmode = 5;
    EXPECT_EQ(Blit(des, des, des, msk, c), 0);
    EXPECT_NE(des.bytes, before);
    EXPECT_TRUE(unlocked());
    // Sprite is the background, the destination another image.
    c.bmode = 0;
    EXPECT_EQ(Blit(other, des, des, msk, c), 0);
    EXPECT_EQ(other.bytes, des.bytes);
    EXPECT_TRUE(unlocked());

    const std::vector<uint8_t> kept = des.bytes;
    EXPECT_THROW(Blit(des, other, des, msk, c), LockError);  // sprite is the destination only
    EXPECT_TRUE(unlocked());
    EXPECT_THROW(Blit(des, other, other, des, c), LockError);  // mask is the destination
    EXPECT_TRUE(unlocked());
    EXPECT_THROW(Blit(des, des, des, des, c), LockError);
    EXPECT_TRUE(unlocked());
    EXPECT_THROW(Blit(des, other, msk, msk, c), LockError);  // mask is the sprite
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(des.bytes, kept);
}

// A background smaller than the region: mode 200 keeps to the part the
// background covers; the highlight still covers the whole region.
TEST(ZoomBlit, StrokeRecordClippedToBackground) {
    TestImage des(4, 2, k24), bg(2, 1, k24, 1), spr(4, 2, k24), msk(4, 2, k24);
    spr.Fill(100);
    msk.Fill(255);
    Call c;
    c.wid = 4;
    c.hgt = 1;
    c.bmode = 200;
    Blit(des, bg, spr, msk, c);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(des, x, y)[1], x < 2 && y < 1 ? 100 : 0);
    EXPECT_EQ(bg.bytes, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0}));
    c.highlight = 1;
    Blit(des, bg, spr, msk, c);
    EXPECT_EQ(At(des, 3, 1)[0], 170);
    // A background placed left of the region's start: nothing to record.
    TestImage des2(4, 1, k24);
    c.x = 3;
    c.wid = 1;
    c.hgt = 0;
    c.highlight = 0;
    Blit(des2, bg, spr, msk, c);
    EXPECT_EQ(At(des2, 3, 0)[0], 0);
}

// In a zoomed-out view the stroke record is kept at the sampled document
// pixels.
// A stroke record without pixels (no columns, a null row base) leaves no
// part of the region to walk: nothing is drawn and no row address is formed.
TEST(ZoomBlit, StrokeRecordWithoutPixelsDrawsNothing) {
    for (int16_t x : {int16_t{1}, int16_t{0}, int16_t{-2}}) {
        TestImage des(4, 2, k24), src(0, 3, k24), spr(4, 2, k24), msk(4, 2, k24);
        spr.Fill(200);
        msk.Fill(255);
        Call c;
        c.x = x;
        c.wid = 3;
        c.hgt = 1;
        c.bmode = 200;
        EXPECT_EQ(Blit(des, src, spr, msk, c), 0);
        EXPECT_EQ(des.bytes, std::vector<uint8_t>(des.bytes.size(), 0)) << x;
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    }
}

TEST(ZoomBlit, StrokeRecordInDocumentCoordinates) {
    TestImage des(2, 2, k24), bg(5, 5, k24, 1), spr(5, 5, k24), msk(5, 5, k24);
    spr.Fill(200);
    msk.Fill(90);
    Call c;
    c.x = 1;
    c.y = 1;
    c.wid = 4;
    c.hgt = 3;
    c.bmode = 200;
    c.abszoom = -2;
    Blit(des, bg, spr, msk, c);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(bg, x, y)[0], (x == 1 || x == 3) && (y == 1 || y == 3) ? 90 : 0)
                << x << "," << y;
    // Document pixels 1 and 3 fall into view pixels 0 and 1.
    EXPECT_EQ(des.bytes, std::vector<uint8_t>(des.bytes.size(), 200));
}

// Positions past the 16-bit byte-offset range clip like any others, huge
// zoom factors visit one sample, and images whose rows are too short for
// 3-byte pixels are used only as far as their rows reach.
TEST(ZoomBlit, OutOfRangeArguments) {
    TestImage des(4, 2, k24), src(1, 1, k24), msk(20010, 1, k24);
    TestImage spr(20010, 1, k24);
    msk.Fill(255);
    spr.Fill(1);
    At(spr, 20000, 0)[0] = 42;
    Call c;
    c.x = -20000;
    c.wid = 20004;
    Blit(des, src, spr, msk, c);
    EXPECT_EQ(At(des, 0, 0)[0], 42);
    EXPECT_EQ(At(des, 3, 0)[0], 1);
    EXPECT_EQ(At(des, 0, 1)[0], 0);

    TestImage des2(4, 2, k24);
    c.x = 20000;
    Blit(des2, src, spr, msk, c);
    c.x = 0;
    c.sx = 20000;
    Blit(des2, src, spr, msk, c);  // sprite columns from 20000 on
    EXPECT_EQ(At(des2, 0, 0)[0], 42);
    EXPECT_EQ(At(des2, 1, 0)[0], 1);

    TestImage des3(3, 3, k24), small(3, 3, k24);
    small.Fill(5);
    Call z;
    z.wid = 3;
    z.hgt = 2;
    z.abszoom = INT32_MIN;
    TestImage msk3(3, 3, k24);
    msk3.Fill(255);
    Blit(des3, src, small, msk3, z);
    EXPECT_EQ(At(des3, 0, 0)[0], 5);
    EXPECT_EQ(At(des3, 1, 0)[0], 0);
    EXPECT_EQ(At(des3, 0, 1)[0], 0);

    // An 8-bit image of width 7 cannot hold its width as 3-byte pixels: a
    // sprite of that kind draws nothing.
    TestImage narrow(7, 2, PixelFormat::Format8bppIndexed);
    narrow.Fill(9);
    TestImage des4(5, 2, k24);
    z.abszoom = 0;
    z.wid = 5;
    z.hgt = 1;
    Blit(des4, src, narrow, msk3, z);
    EXPECT_EQ(At(des4, 1, 1)[2], 0);
    EXPECT_EQ(At(des4, 0, 0)[0], 0);
}

// Extreme positions, sizes, zoom factors and opacities over small images of
// odd formats (rows too short for 3-byte pixels, empty images), with the
// sharing the locks allow: every call returns 0 and releases its images.
// Run under the sanitizers, this checks that nothing outside an image is
// touched.
TEST(ZoomBlit, ExtremeArgumentsStayInsideTheImages) {
    std::mt19937 gen(3);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int16_t values[] = {INT16_MIN, -20000, -10923, -10922, -100, 100,
                              10922,     10923,  20000,  INT16_MAX - 1, INT16_MAX};
    const int32_t zooms[] = {INT32_MIN, INT32_MIN + 1, -65536, -40000, -3, -2, -1, 0, INT32_MAX};
    const int32_t modes[] = {0, 1, 6, 7, 8, 26, 200, 702, 703, 704, 1666, 11};
    const PixelFormat formats[] = {k24, k32, PixelFormat::Format8bppIndexed,
                                   static_cast<PixelFormat>(0x10000)};  // 0 bits per pixel
    for (int iter = 0; iter < 2000; ++iter) {
        auto image = [&] {
            auto img = std::make_unique<TestImage>(pick(0, 9), pick(0, 9), formats[pick(0, 3)],
                                                   pick(0, 2));
            img->FillRandom(static_cast<uint32_t>(gen()));
            return img;
        };
        auto des = image(), bg = image(), spr = image(), msk = image();
        const int share = pick(0, 3);  // 0 none, 1 bg = des, 2 spr = bg = des, 3 spr = bg
        Bitmap& b = share == 1 || share == 2 ? des->bitmap : bg->bitmap;
        Bitmap& s = share == 2 ? des->bitmap : (share == 3 ? bg->bitmap : spr->bitmap);
        auto v = [&] {
            return pick(0, 2) == 0 ? values[pick(0, 10)] : static_cast<int16_t>(pick(-12, 12));
        };
        const int32_t zoom = pick(0, 1) == 0 ? zooms[pick(0, 8)] : pick(-4, 1);
        const int32_t opacity = pick(0, 1) == 0 ? pick(-1000, 1000) : (pick(0, 1) ? INT32_MIN
                                                                                   : INT32_MAX);
        ASSERT_EQ(ops.KivAlphaMaskBlt24_WithZoom(des->bitmap, b, s, msk->bitmap, v(), v(), v(), v(),
                                                 v(), v(), v(), v(), modes[pick(0, 11)], zoom, 0,
                                                 opacity, pick(0, 1)),
                  0);
        ASSERT_TRUE(test::IsUnlocked(des->bitmap) && test::IsUnlocked(bg->bitmap) &&
                    test::IsUnlocked(spr->bitmap) && test::IsUnlocked(msk->bitmap));
    }
}

}  // namespace
}  // namespace kivrel
