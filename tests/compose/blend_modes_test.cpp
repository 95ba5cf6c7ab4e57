#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

ClassBitmapFunctions1 ops;

using Px = std::array<uint8_t, 3>;  // blue, green, red

// One destination pixel, one sprite pixel, one mask pixel; returns the
// destination pixel after one call and checks the row padding is untouched.
Px Blend(int32_t mode, Px d, Px s, uint8_t a, int32_t opacity) {
    TestImage des(1, 1, k24, 2), src(1, 1, k24, 2), spr(1, 1, k24, 2), msk(1, 1, k24, 2);
    des.Fill(0xEE);
    src.Fill(0);
    spr.Fill(0xEE);
    msk.Fill(0xEE);
    std::copy(d.begin(), d.end(), des.Px(0, 0));
    std::copy(s.begin(), s.end(), spr.Px(0, 0));
    msk.Px(0, 0)[0] = a;
    EXPECT_EQ(ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                             1, 0, 0, 0, 0, 0, mode, 0, 0, opacity, 0),
              0);
    EXPECT_EQ(des.bytes[3], 0xEE);
    EXPECT_EQ(des.bytes[4], 0xEE);
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    EXPECT_TRUE(test::IsUnlocked(spr.bitmap));
    EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    return Px{des.bytes[0], des.bytes[1], des.bytes[2]};
}

Px PixelAt(TestImage& img, int32_t x, int32_t y) {
    const uint8_t* p = img.Px(x, y);
    return Px{p[0], p[1], p[2]};
}

struct Case {
    int32_t mode;
    Px d, s;
    uint8_t a;
    int32_t opacity;
    Px expected;
};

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
        // Green key: green is keyed out at any opacity, red is painted.
        {704, {1, 2, 3}, {0, 255, 0}, 255, 255, {1, 2, 3}},
        {704, {1, 2, 3}, {0, 255, 0}, 255, 0, {1, 2, 3}},
        {704, {1, 2, 3}, {0, 0, 255}, 255, 255, {0, 0, 255}},
        {704, {1, 2, 3}, {0, 0, 255}, 255, 0, {1, 2, 3}},  // every saturated hue at 0
        {704, {1, 2, 3}, {128, 128, 128}, 255, 0, {128, 128, 128}},
        // Hue 110: near green, so the weight drops to 55 / 255 of 128.
        {704, {0, 0, 0}, {0, 200, 34}, 128, 255, {0, 21, 3}},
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
    for (const Case& c : cases) {
        EXPECT_EQ(Blend(c.mode, c.d, c.s, c.a, c.opacity), c.expected)
            << "mode " << c.mode << " a " << int{c.a} << " opacity " << c.opacity;
    }
}

// Every per-channel mode at partial strength is the common mix of its
// full-strength result with the destination.
TEST(BlendModes, PartialStrengthMixesFullResult) {
    const int32_t modes[] = {0, 1, 2, 5, 13, 14, 15, 16, 17, 20, 21, 22,
                             23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    const Px d{100, 150, 200}, s{200, 100, 50};
    for (int32_t mode : modes) {
        const Px f = Blend(mode, d, s, 255, 255);
        for (int32_t opacity : {255, 200}) {
            const uint8_t a = 77;
            const int32_t w = a * opacity / 255, iw = 255 - w;
            Px expected{};
            for (int k = 0; k < 3; ++k)
                expected[k] = static_cast<uint8_t>((f[k] * w + d[k] * iw) / 255);
            EXPECT_EQ(Blend(mode, d, s, a, opacity), expected) << "mode " << mode;
        }
    }
}

// Modes 20 to 32 agree with the channel blend functions (sprite first) over
// every pair of channel values, at full and at partial strength.
TEST(BlendModes, BlendFunctionModesOverEveryPair) {
    using C = CompositingOperations;
    const std::pair<int32_t, uint8_t (C::*)(uint8_t, uint8_t)> modes[] = {
        {20, &C::SoftAdd},         {21, &C::ChangeBlendMode},      {22, &C::NegativeBlendMode},
        {23, &C::ExceptionalBlendMode}, {24, &C::Combo1BlendMode}, {25, &C::Combo2BlendMode},
        {26, &C::DivideBlendMode}, {27, &C::ScreenBlendMode},      {28, &C::OverlayBlendMode},
        {29, &C::DodgeBlendMode},  {30, &C::BurnBlendMode},        {31, &C::HardLightBlendMode},
        {32, &C::SoftLightBlendMode}};
    TestImage spr(128, 256, k24, 1), msk(128, 256, k24), src(1, 1, k24);
    // Channel pairs (S, D): blue (x, y) and green (x + 128, y) cover every
    // pair; red (255 - y, 2x) adds some more.
    auto pair = [](int x, int y, int k) {
        if (k == 0) return std::pair{x, y};
        return k == 1 ? std::pair{x + 128, y} : std::pair{255 - y, 2 * x};
    };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x)
            for (int k = 0; k < 3; ++k) spr.Px(x, y)[k] = static_cast<uint8_t>(pair(x, y, k).first);
    for (const auto& [mode, fn] : modes) {
        for (uint8_t a : {uint8_t{255}, uint8_t{150}}) {
            msk.Fill(a);
            TestImage des(128, 256, k24, 2);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x)
                    for (int k = 0; k < 3; ++k)
                        des.Px(x, y)[k] = static_cast<uint8_t>(pair(x, y, k).second);
            ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, src.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                           128, 255, 0, 0, 0, 0, mode, 0, 0, 255, 0);
            int wrong = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x)
                    for (int k = 0; k < 3; ++k) {
                        const auto [sv, dv] = pair(x, y, k);
                        const int f = (ops.*fn)(static_cast<uint8_t>(sv), static_cast<uint8_t>(dv));
                        const int expected = a == 255 ? f : (f * a + dv * (255 - a)) / 255;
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
    const int32_t modes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  13,  14,  15,  16,  17,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 200, 702, 703,
                             704, 1666, 11};
    const uint8_t palette[4][3] = {{30, 220, 40}, {200, 100, 50}, {128, 128, 128}, {0, 200, 34}};
    const int n = 6;
    TestImage spr(n, n, k24, 1), msk(n, n, k24), start(n, n, k24, 2), bgStart(n, n, k24);
    std::mt19937 gen(5);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::copy_n(palette[gen() % 4], 3, spr.Px(x, y));
            std::copy_n(palette[gen() % 4], 3, start.Px(x, y));
            const uint8_t coverage[4] = {0, 255, 128, 17};
            msk.Px(x, y)[0] = coverage[gen() % 4];
            bgStart.Px(x, y)[0] = static_cast<uint8_t>(gen() % 2 == 0 ? 0 : 60);
        }
    for (int32_t mode : modes) {
        for (int32_t opacity : {255, 180, 30}) {
            TestImage whole(n, n, k24, 2), single(n, n, k24, 2), bg1(n, n, k24), bg2(n, n, k24);
            whole.bytes = start.bytes;
            single.bytes = start.bytes;
            bg1.bytes = bgStart.bytes;
            bg2.bytes = bgStart.bytes;
            ops.KivAlphaMaskBlt24_WithZoom(whole.bitmap, bg1.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                           n, n - 1, 0, 0, 0, 0, mode, 0, 0, opacity, 1);
            for (int16_t y = 0; y < n; ++y)
                for (int16_t x = 0; x < n; ++x)
                    ops.KivAlphaMaskBlt24_WithZoom(single.bitmap, bg2.bitmap, spr.bitmap,
                                                   msk.bitmap, x, y, 1, 0, x, y, x, y, mode, 0, 0,
                                                   opacity, 1);
            EXPECT_EQ(whole.bytes, single.bytes) << "mode " << mode << " opacity " << opacity;
            EXPECT_EQ(bg1.bytes, bg2.bytes) << "mode " << mode;
            if (mode != 11) {
                EXPECT_NE(whole.bytes, start.bytes) << "mode " << mode;
            }
        }
    }
}

// Stroke record: the background's blue byte marks painted pixels.
TEST(BlendModes, StrokeRecord) {
    TestImage des(2, 1, k24, 1), bg(2, 1, k24, 1), spr(2, 1, k24, 1), msk(2, 1, k24, 1);
    des.Fill(0);
    bg.Fill(0);
    for (int c = 0; c < 2; ++c) {
        std::copy_n(std::array<uint8_t, 3>{200, 100, 50}.data(), 3, spr.Px(c, 0));
        msk.Px(c, 0)[0] = 100;
    }
    msk.Px(1, 0)[0] = 0;
    bg.Px(1, 0)[0] = 7;
    auto run = [&](int32_t opacity) {
        ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, bg.bitmap, spr.bitmap, msk.bitmap, 0, 0, 2, 0,
                                       0, 0, 0, 0, 200, 0, 0, opacity, 0);
    };
    run(255);
    // Unmarked: painted at full strength, then marked with the coverage.
    EXPECT_EQ(PixelAt(des, 0, 0), (Px{200, 100, 50}));
    EXPECT_EQ(bg.Px(0, 0)[0], 100);
    // Not covered: nothing changes.
    EXPECT_EQ(des.Px(1, 0)[0], 0);
    EXPECT_EQ(bg.Px(1, 0)[0], 7);
    // Marked: blends 100 / 156 out of 256 (opacity is not used).
    std::fill_n(des.Px(0, 0), 3, uint8_t{10});
    run(0);
    EXPECT_EQ(PixelAt(des, 0, 0), (Px{84, 45, 25}));  // (100 S + 156 D) / 256
    EXPECT_EQ(bg.Px(0, 0)[0], 100);
    // Full coverage paints at full strength and keeps an existing mark.
    msk.Px(0, 0)[0] = 255;
    std::fill_n(des.Px(0, 0), 3, uint8_t{10});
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
    ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0, 2, 0, 0,
                                   0, 0, 0, 200, 0, 0, 255, 0);
    EXPECT_EQ(des.Px(0, 0)[0], 90);  // 39 < 40: marked with the coverage
    EXPECT_EQ(des.Px(1, 0)[0], 40);
    EXPECT_EQ(des.Px(1, 0)[1], 1);
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
}

}  // namespace
}  // namespace kivrel
