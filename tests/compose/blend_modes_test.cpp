/*
 * These tests drive ops.KivAlphaMaskBlt24_WithZoom, which blends a sprite into a destination
 * through the blue byte of a mask, and check it for every blend-mode number. Blend makes a 1x1
 * call and checks it. ExampleTable holds hand-worked results, and three tests check general rules:
 * opacity 0 is a no-op, partial strength mixes the full result, and one region call equals one
 * call per pixel. Two tests cover the stroke-record marks kept in the background. ModelBlit is a
 * literal rewrite of the whole call, compared against it under random arguments, and the last test
 * checks the table-based HSL conversion against the direct one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "color/hsl.h"
#include "compose/blend_modes.h"
#include "support/blend_modes.h"
#include "support/float_bits.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

// Shared by every test and by ModelBlit, which uses its GetHSL, GetRGBfromHSL and channel blend
// functions, so the model and the call under test share those results.
ClassBitmapFunctions1 ops;

using Px = std::array<uint8_t, 3>;  // blue, green, red

// One destination pixel, one sprite pixel, one mask pixel; returns the
// destination pixel after one call and checks the row padding is untouched.
Px Blend(int32_t mode, Px d, Px s, uint8_t a, int32_t opacity) {
    // The fourth argument gives each row two bytes after its three pixel bytes; bytes 3 and 4 are
    // the padding checked below.
    TestImage des(1, 1, k24, 2), src(1, 1, k24, 2), spr(1, 1, k24, 2), msk(1, 1, k24, 2);
    // The padding starts at 0xEE so a write past the pixel's three bytes shows up. The background
    // (src) is zero, below the stroke-record mark level of 40.
    des.Fill(0xEE);
    src.Fill(0);
    spr.Fill(0xEE);
    msk.Fill(0xEE);
    std::copy(d.begin(), d.end(), des.Px(0, 0));
    std::copy(s.begin(), s.end(), spr.Px(0, 0));
    // Only the mask's blue byte is coverage; its other bytes keep 0xEE, and the result must not
    // depend on them.
    msk.Px(0, 0)[0] = a;
    // The height is an inclusive last-row index while the width is a count, so width 1 with height
    // 0 covers exactly one pixel. Abszoom 0 means no zoom and highlight 0 means no highlight pass.
    // The call must return 0.
    EXPECT_EQ(ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                             1, 0, 0, 0, 0, 0, mode, 0, 0, opacity, 0),
              0);
    EXPECT_EQ(des.bytes[3], 0xEE);
    EXPECT_EQ(des.bytes[4], 0xEE);
    // Each of the four bitmaps must be left unlocked when the call returns.
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    EXPECT_TRUE(test::IsUnlocked(spr.bitmap));
    EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    return Px{des.bytes[0], des.bytes[1], des.bytes[2]};
}

// Copies the three BGR bytes at (x, y).
Px PixelAt(TestImage& img, int32_t x, int32_t y) {
    const uint8_t* p = img.Px(x, y);
    return Px{p[0], p[1], p[2]};
}

// One hand-worked row: mode, destination and sprite pixels (BGR), mask coverage, opacity and the
// expected destination.
struct Case {
    int32_t mode;
    Px d, s;
    uint8_t a;
    int32_t opacity;
    Px expected;
};

// Worked example: mode 0 with coverage 128 and opacity 255 has weight 128 and inverse 127, so blue
// is (200 * 128 + 0) / 255 = 100. For mode 6 with coverage 128, green is (200 + 100) * 128 + 100 *
// 127 = 51100, and 51100 / 255 = 200; this row's saturated sum is not mixed.
TEST(BlendModes, ExampleTable) {
    const Px kD{100, 150, 200}, kS{200, 100, 50};
    const Case cases[] = {
        // Copy modes: full strength copies, partial mixes out of 255.
        {0, {0, 0, 0}, {200, 100, 50}, 128, 255, {100, 50, 25}},
        {3, {0, 0, 0}, {200, 100, 50}, 128, 255, {100, 50, 25}},
        {4, {0, 0, 0}, {200, 100, 50}, 255, 255, {200, 100, 50}},
        {0, {0, 0, 0}, {255, 255, 255}, 255, 254, {254, 254, 254}},
        {0, {0, 0, 0}, {255, 255, 255}, 1, 255, {1, 1, 1}},
        {0, {0, 0, 0}, {255, 255, 255}, 255, 128, {128, 128, 128}},
        {0, {9, 8, 7}, {255, 255, 255}, 0, 255, {9, 8, 7}},
        {0, {9, 8, 7}, {255, 255, 255}, 255, 0, {9, 8, 7}},
        // Opacity outside 0..255 is clamped.
        {0, {0, 0, 0}, {255, 200, 100}, 255, 300, {255, 200, 100}},
        {0, {9, 8, 7}, {255, 255, 255}, 255, -5, {9, 8, 7}},
        // Darken and lighten write only the channels that pass.
        {1, {10, 200, 100}, {100, 100, 100}, 255, 255, {10, 100, 100}},
        {1, {10, 200, 100}, {100, 100, 100}, 128, 255, {10, 149, 100}},
        {2, {10, 200, 100}, {100, 100, 100}, 255, 255, {100, 200, 100}},
        {2, {10, 200, 100}, {100, 100, 100}, 128, 255, {55, 200, 100}},
        {5, {128, 128, 128}, {255, 128, 0}, 255, 255, {128, 64, 0}},
        // Add saturates after the mix; subtract floors after it.
        {6, {200, 100, 0}, {100, 100, 100}, 255, 255, {255, 200, 100}},
        {6, {200, 100, 0}, {100, 100, 100}, 128, 255, {250, 150, 50}},
        {6, {200, 100, 0}, {100, 100, 100}, 255, 0, {200, 100, 0}},
        {7, {100, 100, 100}, {200, 50, 100}, 255, 255, {100, 0, 0}},
        {7, {0, 0, 0}, {250, 245, 246}, 255, 255, {250, 245, 246}},
        {7, {10, 200, 255}, {255, 0, 7}, 255, 0, {10, 200, 255}},
        {7, {10, 200, 255}, {255, 0, 7}, 128, 255, {127, 0, 2}},
        // Brightness-gated copies: (0, 0, 200) has brightness 35.
        {8, {1, 2, 3}, {0, 0, 200}, 255, 255, {1, 2, 3}},
        {8, {1, 2, 3}, {255, 255, 255}, 255, 255, {255, 255, 255}},
        {9, {1, 2, 3}, {0, 0, 200}, 255, 255, {0, 0, 200}},
        {9, {1, 2, 3}, {255, 255, 255}, 255, 255, {1, 2, 3}},
        {10, {1, 2, 3}, {0, 80, 0}, 255, 255, {0, 80, 0}},
        {10, {1, 2, 3}, {0, 79, 0}, 255, 255, {1, 2, 3}},
        {10, {0, 0, 0}, {0, 80, 0}, 128, 255, {0, 40, 0}},
        {13, {240, 240, 240}, {60, 60, 60}, 255, 255, {48, 48, 48}},
        {14, {240, 240, 240}, {60, 60, 60}, 255, 255, {252, 252, 252}},
        {15, {240, 240, 240}, {60, 60, 60}, 255, 255, {204, 204, 204}},
        {16, {100, 200, 0}, {100, 100, 255}, 255, 255, {100, 200, 0}},
        {17, {100, 200, 0}, {100, 100, 255}, 255, 255, {100, 100, 0}},
        // The channel blend functions with the sprite first.
        {20, kD, kS, 255, 255, {222, 192, 211}},
        {21, kD, kS, 255, 255, {100, 50, 150}},
        {22, kD, kS, 255, 255, {155, 205, 105}},
        {23, kD, kS, 255, 255, {144, 133, 172}},
        {24, kD, kS, 255, 255, {189, 117, 78}},
        {25, kD, kS, 255, 255, {156, 128, 167}},
        {26, kD, kS, 255, 255, {255, 169, 63}},
        {27, kD, kS, 255, 255, {221, 191, 210}},
        {28, kD, kS, 255, 255, {134, 136, 173}},
        {29, kD, kS, 255, 255, {255, 246, 248}},
        {30, kD, kS, 255, 255, {57, 0, 0}},
        {31, kD, kS, 255, 255, {255, 117, 78}},
        {32, kD, kS, 255, 255, {255, 255, 255}},
        {27, kD, kS, 255, 0, kD},
        {30, kD, kS, 128, 255, {78, 74, 99}},
        // Brightness paints: opacity is a threshold, the weight the coverage.
        {702, {200, 200, 200}, {50, 50, 50}, 255, 255, {50, 50, 50}},
        {702, {200, 200, 200}, {50, 50, 50}, 255, 0, {200, 200, 200}},
        {702, {200, 200, 200}, {50, 50, 50}, 100, 0, {200, 200, 200}},
        {702, {200, 200, 200}, {50, 50, 50}, 100, 255, {141, 141, 141}},
        {702, {50, 50, 50}, {200, 200, 200}, 255, 255, {50, 50, 50}},
        {703, {50, 50, 50}, {200, 200, 200}, 255, 255, {200, 200, 200}},
        {703, {50, 50, 50}, {200, 200, 200}, 255, 40, {50, 50, 50}},
        {703, {50, 50, 50}, {200, 200, 200}, 100, 255, {108, 108, 108}},
        {703, {200, 200, 200}, {50, 50, 50}, 255, 255, {200, 200, 200}},
        // Thresholds: (0, 100, 0) has destination brightness 81.
        {702, {0, 100, 0}, {0, 0, 0}, 255, 174, {0, 0, 0}},
        {702, {0, 100, 0}, {0, 0, 0}, 255, 173, {0, 100, 0}},
        {703, {0, 100, 0}, {0, 255, 0}, 255, 81, {0, 255, 0}},
        {703, {0, 100, 0}, {0, 255, 0}, 255, 80, {0, 100, 0}},
        // Green key: green is keyed out at any opacity, red is painted.
        {704, {1, 2, 3}, {0, 255, 0}, 255, 255, {1, 2, 3}},
        {704, {1, 2, 3}, {0, 255, 0}, 255, 0, {1, 2, 3}},
        {704, {1, 2, 3}, {0, 0, 255}, 255, 255, {0, 0, 255}},
        {704, {1, 2, 3}, {0, 0, 255}, 255, 0, {1, 2, 3}},  // every saturated hue at 0
        {704, {1, 2, 3}, {128, 128, 128}, 255, 0, {128, 128, 128}},
        // Hue 110: near green, so the weight drops to 55 / 255 of 128.
        {704, {0, 0, 0}, {0, 200, 34}, 128, 255, {0, 21, 3}},
        // Yellow (hue 60) is 60 degrees from green: its spill weight (no
        // green-free part, so 0) applies only while 60 < 278 - opacity.
        {704, {1, 2, 3}, {0, 255, 255}, 255, 218, {0, 255, 255}},
        {704, {1, 2, 3}, {0, 255, 255}, 255, 217, {1, 2, 3}},
        // Saturation transfer.
        {1666, kD, kS, 255, 255, {144, 125, 131}},
        {1666, {128, 128, 128}, {128, 128, 128}, 255, 255, {128, 128, 128}},
        {1666, kD, kS, 255, 0, kD},
        // Modes that are not in the table draw nothing.
        {11, kD, kS, 255, 255, kD},
        {12, kD, kS, 255, 255, kD},
        {18, kD, kS, 255, 255, kD},
        {33, kD, kS, 255, 255, kD},
        {199, kD, kS, 255, 255, kD},
        {-1, kD, kS, 255, 255, kD},
    };
    // Each row is a fresh 1x1 call. The message names the mode, coverage and opacity of any row
    // that fails.
    for (const Case& c : cases) {
        EXPECT_EQ(Blend(c.mode, c.d, c.s, c.a, c.opacity), c.expected)
            << "mode " << c.mode << " a " << int{c.a} << " opacity " << c.opacity;
    }
}

// Opacity 0 leaves the destination as it was in every mode that scales the
// coverage by it, whatever the coverage.
TEST(BlendModes, ZeroOpacityChangesNothing) {
    // The four named modes do not scale coverage by opacity. The table shows the stroke record
    // never reads opacity, the brightness paints use it as a threshold, and the green key paints
    // non-green colours at opacity 0.
    const std::vector<int32_t> modes = test::ListedBlendModes(
        {BlendMode::StrokeRecord, BlendMode::DarkerBrightnessPaint,
         BlendMode::LighterBrightnessPaint, BlendMode::GreenKey});
    // Includes black, white and (0, 200, 34), the near-green colour the green key partly keys out.
    const Px pixels[] = {{0, 0, 0}, {255, 255, 255}, {100, 150, 200}, {200, 100, 50}, {0, 200, 34}};
    // ASSERT stops at the first failure, because the nested loops make many calls.
    for (int32_t mode : modes)
        for (const Px& d : pixels)
            for (const Px& s : pixels)
                for (uint8_t a : {uint8_t{1}, uint8_t{128}, uint8_t{255}})
                    ASSERT_EQ(Blend(mode, d, s, a, 0), d) << "mode " << mode << " a " << int{a};
}

// Every per-channel mode at partial strength is the common mix of its
// full-strength result with the destination.
TEST(BlendModes, PartialStrengthMixesFullResult) {
    // Modes 6 and 7 are absent because they mix before saturating. In mode 6, green 200 plus 100
    // saturates to 255 at full strength, and mixing that with 200 at weight 128 gives 227. The
    // table's partial result is 250.
    const int32_t modes[] = {0, 1, 2, 5, 13, 14, 15, 16, 17, 20, 21, 22,
                             23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    const Px d{100, 150, 200}, s{200, 100, 50};
    for (int32_t mode : modes) {
        const Px f = Blend(mode, d, s, 255, 255);
        for (int32_t opacity : {255, 200}) {
            const uint8_t a = 77;
            // At coverage 77 the weight is 77 for opacity 255, and 77 * 200 / 255 = 60 (inverse
            // 195) for opacity 200.
            const int32_t w = a * opacity / 255, iw = 255 - w;
            Px expected{};
            for (size_t k = 0; k < 3; ++k)
                expected[k] = static_cast<uint8_t>((f[k] * w + d[k] * iw) / 255);
            EXPECT_EQ(Blend(mode, d, s, a, opacity), expected) << "mode " << mode;
        }
    }
}

// Modes 20 to 32 agree with the channel blend functions (sprite first) over
// every pair of channel values, at full and at partial strength.
TEST(BlendModes, BlendFunctionModesOverEveryPair) {
    using C = CompositingOperations;
    // Pairs each mode with the member function it must match. The order is the same as the fns
    // table in ModelBlit, which indexes it by mode - 20.
    const std::pair<int32_t, uint8_t (C::*)(uint8_t, uint8_t)> modes[] = {
        {20, &C::SoftAdd},         {21, &C::ChangeBlendMode},      {22, &C::NegativeBlendMode},
        {23, &C::ExceptionalBlendMode}, {24, &C::Combo1BlendMode}, {25, &C::Combo2BlendMode},
        {26, &C::DivideBlendMode}, {27, &C::ScreenBlendMode},      {28, &C::OverlayBlendMode},
        {29, &C::DodgeBlendMode},  {30, &C::BurnBlendMode},        {31, &C::HardLightBlendMode},
        {32, &C::SoftLightBlendMode}};
    // In ModelBlit only mode 200 reads the background, so a 1x1 image is passed for it here.
    TestImage spr(128, 256, k24, 1), msk(128, 256, k24), src(1, 1, k24);
    // Channel pairs (S, D): blue (x, y) and green (x + 128, y) cover every
    // pair; red (255 - y, 2x) adds some more.
    auto pair = [](int x, int y, int k) {
        // Blue pairs sprite x in 0..127 with destination y in 0..255. Green pairs x + 128 in
        // 128..255 with the same y, so blue and green together cover all 65536 pairs. Red pairs
        // 255 - y with the even values 2x.
        if (k == 0) return std::pair{x, y};
        return k == 1 ? std::pair{x + 128, y} : std::pair{255 - y, 2 * x};
    };
    // The sprite holds the S values and is the same for every mode and coverage.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x)
            for (int k = 0; k < 3; ++k) spr.Px(x, y)[k] = static_cast<uint8_t>(pair(x, y, k).first);
    for (const auto& [mode, fn] : modes) {
        // Coverage 255 takes the full-strength path; 150 takes the mix with weight 150 * 255 / 255
        // = 150.
        for (uint8_t a : {uint8_t{255}, uint8_t{150}}) {
            // Fills every byte, but only the blue byte of each mask pixel is read.
            msk.Fill(a);
            // A fresh destination for each run, because the call overwrites it in place.
            TestImage des(128, 256, k24, 2);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x)
                    for (int k = 0; k < 3; ++k)
                        des.Px(x, y)[k] = static_cast<uint8_t>(pair(x, y, k).second);
            // Width 128 and inclusive last row 255 cover the whole 128x256 image at opacity 255.
            // The return value is not checked here.
            ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                           128, 255, 0, 0, 0, 0, mode, 0, 0, 255, 0);
            int wrong = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x)
                    for (int k = 0; k < 3; ++k) {
                        const auto [sv, dv] = pair(x, y, k);
                        const int f = (ops.*fn)(static_cast<uint8_t>(sv), static_cast<uint8_t>(dv));
                        // At coverage 255 and opacity 255 the function's value is written as is;
                        // otherwise it is mixed with the destination out of 255.
                        const int expected = a == 255 ? f : (f * a + dv * (255 - a)) / 255;
                        // Counts mismatches over all 98304 channels, so a broken mode gives one
                        // message instead of thousands.
                        wrong += des.Px(x, y)[k] != expected;
                    }
            EXPECT_EQ(wrong, 0) << "mode " << mode << " coverage " << int{a};
        }
    }
}

// One call over a region gives the same image as one call per pixel, in
// every mode and at several strengths (sprite and destination repeat a few
// colours, as brush sprites do).
TEST(BlendModes, RegionEqualsPixelByPixel) {
    // Also runs 11, which the table does not list and which must draw nothing.
    std::vector<int32_t> modes = test::ListedBlendModes();
    modes.push_back(11);  // a value the table does not list
    // A few repeated colours: a green-dominant one, a warm one, a grey and the near-green (0, 200,
    // 34).
    const uint8_t palette[4][3] = {{30, 220, 40}, {200, 100, 50}, {128, 128, 128}, {0, 200, 34}};
    const int n = 6;
    // The start image has two padding bytes per row, so both runs also compare their padding.
    TestImage spr(n, n, k24, 1), msk(n, n, k24), start(n, n, k24, 2), bgStart(n, n, k24);
    // A fixed seed keeps the images, and so any failure, reproducible.
    std::mt19937 gen(5);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::copy_n(palette[gen() % 4], 3, spr.Px(x, y));
            std::copy_n(palette[gen() % 4], 3, start.Px(x, y));
            // Coverage 17 is nonzero but not above 32, so it is blended and not highlighted.
            // Coverage 128 and 255 are highlighted.
            const uint8_t coverage[4] = {0, 255, 128, 17};
            msk.Px(x, y)[0] = coverage[gen() % 4];
            // Background blue 0 is below the stroke-record mark level of 40 and 60 is above it, so
            // mode 200 takes both branches.
            bgStart.Px(x, y)[0] = static_cast<uint8_t>(gen() % 2 == 0 ? 0 : 60);
        }
    for (int32_t mode : modes) {
        for (int32_t opacity : {255, 180, 30}) {
            TestImage whole(n, n, k24, 2), single(n, n, k24, 2), bg1(n, n, k24), bg2(n, n, k24);
            // Both destinations and both backgrounds start from the same bytes, padding included.
            whole.bytes = start.bytes;
            single.bytes = start.bytes;
            bg1.bytes = bgStart.bytes;
            bg2.bytes = bgStart.bytes;
            // Width n and inclusive last row n - 1 cover the whole 6x6 image, with highlight on.
            ops.KivAlphaMaskBlt24_WithZoom(whole.bitmap, bg1.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                           n, n - 1, 0, 0, 0, 0, mode, 0, 0, opacity, 1);
            // Each single call places one pixel at (x, y) and reads the sprite and mask at (x, y),
            // the same pixels the region call uses there.
            for (int16_t y = 0; y < n; ++y)
                for (int16_t x = 0; x < n; ++x)
                    ops.KivAlphaMaskBlt24_WithZoom(single.bitmap, bg2.bitmap, spr.bitmap,
                                                   msk.bitmap, x, y, 1, 0, x, y, x, y, mode, 0, 0,
                                                   opacity, 1);
            EXPECT_EQ(whole.bytes, single.bytes) << "mode " << mode << " opacity " << opacity;
            // Mode 200 writes marks into the background, so the backgrounds must match too.
            EXPECT_EQ(bg1.bytes, bg2.bytes) << "mode " << mode;
            // Every listed mode must change at least one byte of the image; mode 11 is not
            // checked.
            if (mode != 11) {
                EXPECT_NE(whole.bytes, start.bytes) << "mode " << mode;
            }
        }
    }
}

// Stroke record: the background's blue byte marks painted pixels.
TEST(BlendModes, StrokeRecord) {
    // With one padding byte, each 2x1 row is 7 bytes, so byte 6 is the row's padding.
    TestImage des(2, 1, k24, 1), bg(2, 1, k24, 1), spr(2, 1, k24, 1), msk(2, 1, k24, 1);
    des.Fill(0);
    bg.Fill(0);
    for (int c = 0; c < 2; ++c) {
        std::copy_n(std::array<uint8_t, 3>{200, 100, 50}.data(), 3, spr.Px(c, 0));
        msk.Px(c, 0)[0] = 100;
    }
    // Pixel 1 has zero coverage; its background blue of 7 is a value the call must leave alone.
    msk.Px(1, 0)[0] = 0;
    bg.Px(1, 0)[0] = 7;
    auto run = [&](int32_t opacity) {
        // Width 2 with inclusive last row 0 covers both pixels in mode 200, unzoomed.
        ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, bg.bitmap, spr.bitmap, msk.bitmap, 0, 0, 2, 0,
                                       0, 0, 0, 0, 200, 0, 0, opacity, 0);
    };
    // Pixel 0's background blue is 0, below 40, so the sprite is copied and the blue byte becomes
    // the coverage, 100.
    run(255);
    // Unmarked: painted at full strength, then marked with the coverage.
    EXPECT_EQ(PixelAt(des, 0, 0), (Px{200, 100, 50}));
    EXPECT_EQ(bg.Px(0, 0)[0], 100);
    // Not covered: nothing changes.
    EXPECT_EQ(des.Px(1, 0)[0], 0);
    EXPECT_EQ(bg.Px(1, 0)[0], 7);
    // Marked: blends 100 / 156 out of 256 (opacity is not used).
    std::fill_n(des.Px(0, 0), 3, uint8_t{10});
    // Mark 100 is at least 40 and coverage 100 is below 255, so blue is (100 * 200 + 156 * 10) /
    // 256 = 84, green 11560 / 256 = 45 and red 6560 / 256 = 25.
    run(0);
    EXPECT_EQ(PixelAt(des, 0, 0), (Px{84, 45, 25}));  // (100 S + 156 D) / 256
    EXPECT_EQ(bg.Px(0, 0)[0], 100);
    // Full coverage paints at full strength and keeps an existing mark.
    msk.Px(0, 0)[0] = 255;
    std::fill_n(des.Px(0, 0), 3, uint8_t{10});
    // Coverage 255 takes the copy branch, and mark 100 is not below 40, so it stays.
    run(255);
    EXPECT_EQ(des.Px(0, 0)[2], 50);
    EXPECT_EQ(bg.Px(0, 0)[0], 100);
    EXPECT_EQ(des.bytes[6], 0);  // padding
}

// With the destination as its own background, the mark is read after the
// sprite was written: a sprite blue of 40 or more leaves no mark.
TEST(BlendModes, StrokeRecordInPlace) {
    TestImage des(2, 1, k24, 1), spr(2, 1, k24, 1), msk(2, 1, k24, 1);
    des.Fill(0);
    const Px sprites[2] = {{39, 1, 2}, {40, 1, 2}};
    for (int c = 0; c < 2; ++c) {
        std::copy(sprites[c].begin(), sprites[c].end(), spr.Px(c, 0));
        msk.Px(c, 0)[0] = 90;
    }
    // Destination and background are the same image. The sprite is copied first, then the mark is
    // read from the copied blue byte: 39 gets coverage 90, while 40 is left as it is.
    ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0, 2, 0, 0,
                                   0, 0, 0, 200, 0, 0, 255, 0);
    EXPECT_EQ(des.Px(0, 0)[0], 90);  // 39 < 40: marked with the coverage
    // The copied sprite blue, 40, stays because it is not below the mark level.
    EXPECT_EQ(des.Px(1, 0)[0], 40);
    EXPECT_EQ(des.Px(1, 0)[1], 1);
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
}


// A literal model of the compositor: positions turned into start addresses,
// the clip held in 16 bits, running pointers that advance 3Z bytes and Z
// rows through the document images and 3 bytes and one row through the
// destination, and the rule of every mode written out as a plain switch.
struct Mem {
    // Base address, size in pixels and row stride in bytes.
    uint8_t* p;
    int32_t w, h, stride;
};

// Takes the call's arguments and applies them to raw memory. Returns false only for mode 200 when
// the background does not cover every document pixel visited; otherwise it draws and returns true.
bool ModelBlit(Mem des, Mem bg, Mem spr, Mem msk, int16_t x, int16_t y, int16_t wid, int16_t hgt,
               int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode, int32_t abszoom,
               int32_t opacity, int32_t highlight) {
    // When the position is negative, this many leading columns or rows fall outside the
    // destination and are skipped: x = -3 starts at column 3.
    const int32_t c0 = x < 0 ? -x : 0, r0 = y < 0 ? -y : 0;
    // Negative sprite and mask offsets count as 0.
    sx = std::max<int16_t>(sx, 0);
    sy = std::max<int16_t>(sy, 0);
    mx = std::max<int16_t>(mx, 0);
    my = std::max<int16_t>(my, 0);
    // Abszoom -2 to -4 gives a step of 2 to 4 document pixels; any value from -1 upward gives 1.
    const int32_t z = abszoom < -1 ? -abszoom : 1;
    // Hgt is an inclusive last-row index, hence the -1 on each limit. Sprite height 5 with sy 1
    // allows rows 0..3 of the walk, which read sprite rows 1..4.
    hgt = static_cast<int16_t>(
        std::min({int32_t{hgt}, spr.h - sy - 1, msk.h - my - 1, des.h * z - y - 1}));
    // Wid is an exclusive count, limited by the sprite, the mask and the destination scaled up to
    // document size.
    wid = static_cast<int16_t>(std::min({int32_t{wid}, spr.w - sx, msk.w - mx, des.w * z - x}));
    if (bmode == 200) {
        // The background must cover every document pixel the walk records.
        for (int32_t r = r0; r <= hgt; r += z)
            for (int32_t c = c0; c < wid; c += z)
                if (x + c >= bg.w || y + r >= bg.h) return false;
    }
    // 600 entries cover add indexes up to 255 + 255 = 510 and subtract indexes from 0 to 510.
    uint8_t T[600] = {};
    for (int i = 0; i < 600; ++i) {
        // Add saturates: an index at or above 255 gives 255.
        if (bmode == 6) T[i] = static_cast<uint8_t>(i < 255 ? i : 255);
        // Subtract adds 255 to the difference, so indexes up to 255 give 0. With d 100 and s 200
        // the index is 355, which gives 100.
        if (bmode == 7) T[i] = static_cast<uint8_t>(i <= 254 ? 0 : (i <= 509 ? i - 255 : 255));
    }
    using C = CompositingOperations;
    uint8_t (C::*fn)(uint8_t, uint8_t) = nullptr;
    if (bmode >= 20 && bmode <= 32) {
        uint8_t (C::*fns[])(uint8_t, uint8_t) = {
            &C::SoftAdd,         &C::ChangeBlendMode, &C::NegativeBlendMode,
            &C::ExceptionalBlendMode, &C::Combo1BlendMode, &C::Combo2BlendMode,
            &C::DivideBlendMode, &C::ScreenBlendMode, &C::OverlayBlendMode,
            &C::DodgeBlendMode,  &C::BurnBlendMode,   &C::HardLightBlendMode,
            &C::SoftLightBlendMode};
        fn = fns[bmode - 20];
    }
    // Visits every z-th document row and column in the clipped region and hands the rule one
    // destination pixel with its sprite, mask and background pixels.
    auto walk = [&](auto&& rule) {
        // The destination holds one pixel per z-by-z document block, so it starts at the clamped
        // position divided by z: x = 5 with z = 2 starts at column 2.
        uint8_t* drow = des.p + (std::max<int16_t>(x, 0) / z) * 3 +
                        des.stride * (std::max<int16_t>(y, 0) / z);
        // Document images start at their offset plus the skipped columns and rows.
        uint8_t* brow = bg.p + (x + c0) * 3 + bg.stride * (y + r0);
        uint8_t* srow = spr.p + (sx + c0) * 3 + spr.stride * (sy + r0);
        uint8_t* mrow = msk.p + (mx + c0) * 3 + msk.stride * (my + r0);
        // The last row is inclusive and the last column exclusive, matching the clipping above.
        for (int32_t r = r0; r <= hgt; r += z) {
            uint8_t *d = drow, *b = brow, *s = srow, *m = mrow;
            for (int32_t c = c0; c <= wid - 1; c += z) {
                rule(d, s, m[0], b);
                d += 3;
                b += 3 * z;
                s += 3 * z;
                m += 3 * z;
            }
            drow += des.stride;
            // Advancing past the last visited row could form an address beyond the buffer, which
            // C++ does not allow even if it is never read.
            if (r + z <= hgt) {  // form addresses of visited rows only
                brow += static_cast<std::ptrdiff_t>(bg.stride) * z;
                srow += static_cast<std::ptrdiff_t>(spr.stride) * z;
                mrow += static_cast<std::ptrdiff_t>(msk.stride) * z;
            }
        }
    };
    // At opacity 255, t is 3 and t2 is 23. At opacity 0, t is 258, so every hue falls inside the
    // keyed range.
    const float t = static_cast<float>(258 - opacity);
    const float t2 = static_cast<float>(t + 20);
    walk([&](uint8_t* d, uint8_t* s, int32_t a, uint8_t* b) {
        if (a == 0) return;
        // Only full coverage at opacity 255 or more skips the mix.
        const bool full = a == 255 && opacity > 254;
        // Coverage 128 at opacity 255 gives weight 128 and inverse 127.
        const int32_t w = static_cast<uint8_t>(a * opacity / 255), iw = 255 - w;
        auto put = [&](int k, int32_t f) {
            d[k] = static_cast<uint8_t>(full ? f : (f * w + d[k] * iw) / 255);
        };
        // Brightness is a weighted sum of the channels truncated to an integer. Sprite (0, 80, 0)
        // gives 65.04, so 65. The two sums add their terms in different orders, and floating-point
        // order can change rounding.
        const uint32_t ls =
            static_cast<uint32_t>((s[0] * 0.011 + s[1] * 0.813) + s[2] * 0.176) & 255u;
        const uint32_t ld =
            static_cast<uint32_t>((d[1] * 0.813 + d[0] * 0.011) + d[2] * 0.176) & 255u;
        switch (bmode) {
            case 0:
            case 3:
            case 4:
                for (int k = 0; k < 3; ++k) put(k, s[k]);
                break;
            // Writes only the channels where the destination is brighter than the sprite; the
            // others keep their value at any weight.
            case 1:
                for (int k = 0; k < 3; ++k)
                    if (d[k] > s[k]) put(k, s[k]);
                break;
            case 2:
                for (int k = 0; k < 3; ++k)
                    if (d[k] < s[k]) put(k, s[k]);
                break;
            case 5:
                // 128 * 128 / 255 = 64, while 128 * 255 / 255 keeps 128.
                for (int k = 0; k < 3; ++k) put(k, d[k] * s[k] / 255);
                break;
            case 6:
                for (int k = 0; k < 3; ++k)
                    d[k] = full ? T[d[k] + s[k]] : T[((d[k] + s[k]) * w + d[k] * iw) / 255];
                break;
            case 7:
                for (int k = 0; k < 3; ++k)
                    d[k] = full ? T[s[k] - d[k] + 255]
                                : T[((s[k] - d[k]) * w + d[k] * iw) / 255 + 255];
                break;
            case 8:
            case 9:
            case 10: {
                // Mode 8 passes bright sprites, 9 dark ones, and 10 passes brightness from 65 to
                // 191: green 80 gives 65 and passes, green 79 gives 64 and does not.
                const bool pass = bmode == 8 ? ls >= 128 : (bmode == 9 ? ls <= 127
                                                                      : ls >= 65 && ls <= 191);
                if (pass)
                    for (int k = 0; k < 3; ++k) put(k, s[k]);
                break;
            }
            case 13:
                // 240 & 60 = 48, 240 | 60 = 252 and 240 ^ 60 = 204.
                for (int k = 0; k < 3; ++k) put(k, d[k] & s[k]);
                break;
            case 14:
                for (int k = 0; k < 3; ++k) put(k, d[k] | s[k]);
                break;
            case 15:
                for (int k = 0; k < 3; ++k) put(k, d[k] ^ s[k]);
                break;
            case 16:
                // Mode 16 writes a channel when destination plus sprite is below 255; mode 17
                // writes it when the sum is above 255.
                for (int k = 0; k < 3; ++k)
                    if (d[k] < 255 - s[k]) put(k, s[k]);
                break;
            case 17:
                for (int k = 0; k < 3; ++k)
                    if (d[k] > 255 - s[k]) put(k, s[k]);
                break;
            case 200:
                // Mixes out of 256 with the coverage alone. Opacity is not read and nothing is
                // highlighted at this step.
                if (a <= 254 && b[0] >= 40) {
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<uint8_t>((a * s[k] + d[k] * (256 - a)) / 256);
                } else {
                    for (int k = 0; k < 3; ++k) d[k] = s[k];
                    if (b[0] < 40) b[0] = static_cast<uint8_t>(a);
                }
                break;
            case 702:
            case 703: {
                // With d (0, 100, 0), ld is 81. Mode 702 zeroes it when 81 < 255 - opacity, which
                // then stops any paint. Mode 703 raises it to 255 when 81 > opacity.
                uint32_t l = ld;
                if (bmode == 702) {
                    if (static_cast<int32_t>(l) < 255 - opacity) l = 0;
                    if (ls >= l) break;
                } else {
                    if (static_cast<int32_t>(l) > opacity) l = 255;
                    if (ls <= l) break;
                }
                // Mixed by coverage alone. Coverage 100 with d 200 and s 50 gives (31000 + 5000) /
                // 255 = 141.
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(a == 255 ? s[k]
                                                         : (d[k] * (255 - a) + s[k] * a) / 255);
                break;
            }
            case 704: {
                float h, sat, l;
                // GetHSL takes red, green, blue, hence the reversed byte order.
                ops.GetHSL(s[2], s[1], s[0], h, sat, l);
                // Colours within t degrees of 120 with enough saturation and lightness are skipped
                // entirely.
                if (h < t + 120.0 && h > 120.0 - t && sat > 30 && l > 20) break;
                int32_t m = a;
                float dist = static_cast<float>(h - 120.0);
                if (dist < 0) dist = static_cast<float>(dist * -1.0);
                // Spill: the weight is scaled by the green-free part. For s (0, 200, 34) at
                // coverage 128 that is 55 / 255 * 128, so 27, and green becomes 27 * 200 / 255 =
                // 21.
                if (dist < t2 && sat > 20 && l > 15)
                    m = static_cast<int32_t>(
                        static_cast<uint32_t>(static_cast<float>(255 - s[1]) / 255.0 * m) & 255u);
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(m > 254 ? s[k] : (d[k] * (255 - m) + m * s[k]) / 255);
                break;
            }
            case 1666: {
                float h1, s1, l1, h2, s2, l2;
                ops.GetHSL(d[2], d[1], d[0], h1, s1, l1);
                ops.GetHSL(s[2], s[1], s[0], h2, s2, l2);
                int32_t r, g, bl;
                // Keeps the destination's hue and lightness and adds a fifth of the sprite's
                // saturation to its own.
                ops.GetRGBfromHSL(h1, static_cast<float>(s2 / 5.0 + s1), l1, r, g, bl);
                // Each channel averages the sprite with the converted colour.
                const int32_t nb = (s[0] + bl) / 2, ng = (s[1] + g) / 2, nr = (s[2] + r) / 2;
                if (full) {
                    d[0] = static_cast<uint8_t>(nb);
                    d[1] = static_cast<uint8_t>(ng);
                    d[2] = static_cast<uint8_t>(nr);
                } else {
                    d[0] = static_cast<uint8_t>((d[0] * iw + w * nb) / 255);
                    d[1] = static_cast<uint8_t>((d[1] * iw + w * ng) / 255);
                    d[2] = static_cast<uint8_t>((d[2] * iw + w * nr) / 255);
                }
                break;
            }
            default:
                // Only modes 20 to 32 set fn; every other unlisted mode leaves the pixel as it
                // was.
                if (fn)
                    for (int k = 0; k < 3; ++k) put(k, (ops.*fn)(s[k], d[k]));
                break;
        }
    });
    // Runs after every pixel has been blended, over the same pixels. Pixels with coverage above 32
    // have blue raised (0 becomes 170, 255 stays 255), while green and red are halved.
    if (highlight == 1)
        walk([&](uint8_t* d, uint8_t*, int32_t a, uint8_t*) {
            if (a <= 32) return;
            d[0] = static_cast<uint8_t>((d[0] + 510) / 3);
            d[1] = static_cast<uint8_t>(d[1] * 0.5);
            d[2] = static_cast<uint8_t>(d[2] * 0.5);
        });
    return true;
}

// Random in-contract calls in every mode, zoomed and not, with the
// background and sprite sharing the destination's memory in the ways the
// locks allow, against the literal model.
TEST(BlendModes, MatchesLiteralModel) {
    std::vector<int32_t> modes = test::ListedBlendModes();
    modes.push_back(11);  // a value the table does not list
    std::mt19937 gen(77);
    // Both bounds are inclusive.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const uint8_t palette[6][3] = {{30, 220, 40}, {200, 100, 50}, {128, 128, 128},
                                   {0, 200, 34},  {10, 20, 30},   {250, 5, 255}};
    int compared = 0;
    for (int iter = 0; iter < 1500; ++iter) {
        // Cycles through the modes, so each one gets many iterations.
        const int32_t mode = modes[static_cast<size_t>(iter) % std::size(modes)];
        const int share = pick(0, 3);  // 0 none, 1 bg = des, 2 spr = bg = des, 3 spr = bg
        // One call in three is zoomed by 2 to 4; the rest use -1, 0 or 1, all of which step 1.
        const int32_t abszoom = pick(0, 2) == 0 ? pick(-4, -2) : pick(-1, 1);
        const int32_t z = abszoom < -1 ? -abszoom : 1;
        const PixelFormat fd = pick(0, 4) == 0 ? test::k32 : k24;
        TestImage des(pick(1, 8), pick(1, 7), fd, pick(0, 3));
        // The background's size is a multiple of z.
        TestImage bgOwn(pick(1, 10) * z, pick(1, 10) * z, k24, pick(0, 2));
        TestImage sprOwn(pick(1, 12), pick(1, 12), k24, pick(0, 2));
        TestImage msk(pick(1, 12), pick(1, 12), k24, pick(0, 2));
        // The references make the call see the same aliasing that the share code describes.
        TestImage& bg = share == 1 || share == 2 ? des : bgOwn;
        TestImage& spr = share == 2 ? des : (share == 3 ? bgOwn : sprOwn);
        for (TestImage* img : {&des, &bgOwn, &sprOwn}) {
            img->FillRandom(static_cast<uint32_t>(iter * 3 + 1));
            // Half the images are overwritten with palette colours in 3-byte steps, padding
            // included.
            if (pick(0, 1) == 0)  // repeated colours, as brushes have
                for (size_t i = 0; i + 3 <= img->bytes.size(); i += 3)
                    std::copy_n(palette[pick(0, 5)], 3, img->bytes.data() + i);
        }
        msk.FillRandom(static_cast<uint32_t>(iter * 3 + 2));
        // 0 and 1 test the ends, 32 and 33 straddle the highlight level, and 255 appears twice so
        // it is picked more often.
        const uint8_t coverage[] = {0, 255, 255, 1, 128, 32, 33};
        for (size_t i = 0; i < msk.bytes.size(); ++i)
            if (pick(0, 2) != 0) msk.bytes[i] = coverage[pick(0, 6)];
        // Half the background bytes sit at 38 to 41, on either side of the mark level of 40.
        for (size_t i = 0; i < bgOwn.bytes.size(); ++i)  // stroke marks around 40
            if (pick(0, 1) == 0) bgOwn.bytes[i] = static_cast<uint8_t>(pick(38, 41));
        // Negative positions and sizes larger than the images exercise the clipping.
        const auto x = static_cast<int16_t>(pick(-6, 6)), y = static_cast<int16_t>(pick(-6, 6));
        const auto wid = static_cast<int16_t>(pick(-1, 16)), hgt = static_cast<int16_t>(pick(-1, 16));
        const auto sx = static_cast<int16_t>(pick(-2, 3)), sy = static_cast<int16_t>(pick(-2, 3));
        const auto mx = static_cast<int16_t>(pick(-2, 3)), my = static_cast<int16_t>(pick(-2, 3));
        // Half the calls use full opacity.
        const int32_t opacity = pick(0, 1) == 0 ? 255 : pick(0, 255);
        const int32_t highlight = pick(0, 3) == 0 ? 1 : 0;

        // The model runs on copies; the call runs on the images themselves.
        std::vector<uint8_t> desM = des.bytes, bgM = bgOwn.bytes;
        const std::vector<uint8_t> sprM = sprOwn.bytes, mskM = msk.bytes;
        Mem mdes{desM.data(), des.width, des.height, des.stride};
        Mem mbg{bgM.data(), bgOwn.width, bgOwn.height, bgOwn.stride};
        Mem mspr{const_cast<uint8_t*>(sprM.data()), sprOwn.width, sprOwn.height, sprOwn.stride};
        // The model's pointers alias its copies in the same way the references alias the images.
        if (share == 1 || share == 2) mbg = mdes;
        if (share == 2) mspr = mdes;
        if (share == 3) mspr = mbg;
        // The model runs first; if it rejects the arguments, the call is not made.
        if (!ModelBlit(mdes, mbg, mspr, Mem{const_cast<uint8_t*>(mskM.data()), msk.width,
                                            msk.height, msk.stride},
                       x, y, wid, hgt, sx, sy, mx, my, mode, abszoom, opacity, highlight))
            continue;  // background too small: outside the contract
        ASSERT_EQ(ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, bg.bitmap, spr.bitmap, msk.bitmap, x,
                                                 y, wid, hgt, sx, sy, mx, my, mode, abszoom, 7,
                                                 opacity, highlight),
                  0);
        ASSERT_EQ(des.bytes, desM) << "iteration " << iter << " mode " << mode << " share "
                                   << share << " zoom " << abszoom;
        // The background is compared too, for the stroke-record marks.
        ASSERT_EQ(bgOwn.bytes, bgM) << "iteration " << iter << " mode " << mode;
        ++compared;
    }
    // At least 1000 calls must be in contract and compared, so the test cannot pass while skipping
    // nearly everything.
    EXPECT_GT(compared, 1000);
}

// The key and saturation modes convert through the conversion tables: the
// same bits as a conversion of each colour, for greys, the corners of the
// colour cube and random colours.
TEST(BlendModes, TableConversionGivesTheConversionsBits) {
    const auto& tables = compose::blend::HslDegreeTables::Shared();
    std::vector<std::array<int32_t, 3>> colors;
    for (int32_t v = 0; v < 256; ++v) colors.push_back({v, v, v});
    // Each channel takes 0, 127 or 255 (from k % 3 = 0, 1, 2), giving the 27 points of a 3x3x3
    // grid: corners, edge midpoints and centre.
    for (int32_t k = 0; k < 27; ++k)
        colors.push_back({k % 3 * 127 + k % 3 / 2, k / 3 % 3 * 127 + k / 3 % 3 / 2,
                           k / 9 * 127 + k / 9 / 2});
    std::mt19937 gen(61);
    // A fixed seed for reproducible colours.
    for (int i = 0; i < 20000; ++i)
        colors.push_back({static_cast<int32_t>(gen() % 256), static_cast<int32_t>(gen() % 256),
                           static_cast<int32_t>(gen() % 256)});
    for (const auto& [r, g, b] : colors) {
        // The direct conversion is the reference; the table lookup must match its h, s and l bit
        // for bit.
        const color::Hsl want = color::RgbToHsl(r, g, b);
        const color::Hsl got = compose::blend::HslOf(tables, r, g, b);
        ASSERT_TRUE(test::Same(got.h, want.h) && test::Same(got.s, want.s) &&
                    test::Same(got.l, want.l))
            << r << "," << g << "," << b;
    }
}

}  // namespace
}  // namespace kivrel
