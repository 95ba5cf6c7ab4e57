// The row kernels of colour replacement, the red-eye band and the
// white-balance reference against their plain versions, at every vector
// target and thread count: odd widths, padded rows, both pixel sizes and
// random parameters (extremes included).
#include "color/replace_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "color/hsl.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// These serve as extreme parameters in the cases below.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Size {
    int32_t w, h;
};
// Sizes range from a single pixel to odd widths and a 100x60 image.
constexpr Size kSizes[] = {{1, 1}, {3, 5}, {17, 4}, {67, 9}, {100, 60}};

// Random pixels mixed with near-greys, strong reds and runs of one colour
// (every fourth row of one colour), so every test meets candidates, ties and
// both sides of the bands.
void FillColorful(TestImage& img, uint32_t seed) {
    // Random bytes come first, including padding and fourth bytes. Then each pixel's colour bytes
    // are overwritten by kind. Kind is drawn from 0..7, so about one pixel in eight is near grey,
    // one in eight is strongly red, and the rest stay random. Every row with y % 4 == 3 is kind 2.
    std::mt19937 gen(seed);
    img.FillRandom(seed);
    const int32_t p = img.PixelBytes();
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            uint8_t* px = img.Px(x, y, p);
            const uint32_t kind = y % 4 == 3 ? 2 : gen() % 8;
            const auto v = static_cast<uint8_t>(gen());
            if (kind == 0) {  // near grey
                px[0] = v;
                px[1] = static_cast<uint8_t>(v + gen() % 4);
                px[2] = static_cast<uint8_t>(v + gen() % 8);
            } else if (kind == 1) {  // red
                px[2] = static_cast<uint8_t>(128 + gen() % 128);
                // Green and blue stay within half of red; for example, red 200 allows 0..100.
                px[1] = static_cast<uint8_t>(gen() % (1u + px[2] / 2u));
                px[0] = static_cast<uint8_t>(gen() % (1u + px[2] / 2u));
            } else if (kind == 2 && x > 0) {  // the colour of the left neighbour
                for (int32_t c = 0; c < 3; ++c) px[c] = px[c - p];
            }
        }
}

// Every (max, min): the rank WhiteBalanceKey gives marks exactly the
// colours of saturation below 10 percent and orders them by lightness.
TEST(ReplaceKernels, WhiteBalanceKeyFollowsSaturationAndLightness) {
    // Indexed by key over 0..511, with -1 marking a key not yet met.
    std::vector<float> lightOfKey(512, -1.0f);
    // Each pair is tried as a red-dominant colour and as a green-dominant one with blue half way.
    // Both share the same max and min, so a key is checked against two hues.
    for (int32_t mx = 0; mx < 256; ++mx)
        for (int32_t mn = 0; mn <= mx; ++mn)
            for (const auto& [r, g, b] : {std::array<int32_t, 3>{mx, mn, mn},
                                          std::array<int32_t, 3>{mn, mx, (mx + mn) / 2}}) {
                const color::Hsl v = color::RgbToHsl(r, g, b);
                const int32_t key = color::WhiteBalanceKey(r, g, b);
                // A key above 0 must appear exactly when RgbToHsl gives saturation under 10.
                ASSERT_EQ(key > 0, v.s < 10.0f) << r << " " << g << " " << b;
                if (key == 0) continue;
                float& l = lightOfKey[static_cast<size_t>(key)];
                // One key must never stand for two lightness values.
                ASSERT_TRUE(l < 0.0f || l == v.l) << key;
                l = v.l;
            }
    // Taken in rising key order, the recorded lightness values must rise strictly.
    float last = 0.0f;
    for (const float l : lightOfKey) {
        if (l < 0.0f) continue;
        EXPECT_GT(l, last);
        last = l;
    }
}

TEST(ReplaceKernels, RowKernelsMatchTheirPlainVersions) {
    std::mt19937 gen(41);
    // The first screen passes every colour and the second passes none. Ten more get random ordered
    // bounds.
    std::vector<color::RedEyeScreen> screens = {
        {0, 255, 0, 255, 0, 0, 255, false},   // every colour passes
        {255, 0, 255, 0, 255, 255, 0, true},  // none
    };
    for (int32_t i = 0; i < 10; ++i) {
        const auto pick = [&] { return static_cast<int32_t>(gen() % 256); };
        const int32_t a = pick(), b = pick(), c = pick(), d = pick(), e = pick(), f = pick();
        screens.push_back({std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d),
                           pick() / 4, std::min(e, f), std::max(e, f), gen() % 2 == 0});
    }
    // Bit tables: every slot set, then random ones.
    std::vector<std::vector<uint32_t>> hueBits(2, std::vector<uint32_t>(6144, ~0u)),
        rangeBits(2, std::vector<uint32_t>(2048, ~0u));
    // gen() | gen() sets each bit with odds of about three in four, so most slots pass and some
    // fail.
    for (auto& w : hueBits[1]) w = static_cast<uint32_t>(gen() | gen());
    for (auto& w : rangeBits[1]) w = static_cast<uint32_t>(gen() | gen());
    for (const int32_t p : {3, 4})
        for (const int32_t width : {1, 15, 16, 33, 64, 127, 200}) {
            TestImage img(width, 1, p == 3 ? k24 : k32);  // the row ends the buffer
            FillColorful(img, static_cast<uint32_t>(width * p));
            const uint8_t* row = img.bytes.data();
            // Runs the vector or the plain band kernel over the one row and cuts found to the
            // count returned. The comparison therefore covers both the count and the entries.
            const auto band = [&](size_t screen, size_t bits, bool lanes) {
                std::vector<int32_t> found(static_cast<size_t>(width));
                const auto& s = screens[screen];
                const uint32_t *h = hueBits[bits].data(), *r = rangeBits[bits].data();
                found.resize(static_cast<size_t>(
                    lanes ? color::RedEyeBandRow(row, width, p, s, h, r, found.data())
                          : color::RedEyeBandRowPlain(row, width, p, s, h, r, found.data())));
                return found;
            };
            // The plain key is computed once, and every target must reproduce it.
            const int32_t wantKey = color::WhiteBalanceRowKeyPlain(row, width, p);
            test::ForEachSimdTarget([&](const std::string& target) {
                EXPECT_EQ(color::WhiteBalanceRowKey(row, width, p), wantKey)
                    << target << " width " << width << " p " << p;
                for (size_t k = 0; k < screens.size(); ++k)
                    for (size_t bits = 0; bits < 2; ++bits)
                        EXPECT_EQ(band(k, bits, true), band(k, bits, false))
                            << target << " width " << width << " p " << p << " screen " << k
                            << " bits " << bits;
            });
        }
}

// Variant 0 has unpadded rows, while variants 1 and 2 pad each row by 3 bytes. In variant 1 every
// pixel is fully saturated. Variant 2 plants the same colour at two places, so the reference's
// choice between equal candidates must be reproduced.
TEST(ReplaceFast, WhiteBalanceMatchesTheReference) {
    uint32_t seed = 1;
    for (const Size& size : kSizes)
        for (PixelFormat f : {k24, k32})
            for (int32_t variant = 0; variant < 3; ++variant) {
                TestImage img(size.w, size.h, f, variant == 0 ? 0 : 3);
                FillColorful(img, ++seed);
                if (variant == 1)  // no candidate at all: pure colours
                    for (int32_t y = 0; y < size.h; ++y)
                        for (int32_t x = 0; x < size.w; ++x)
                            test::SetRgb(img.Px(x, y), {255, 0, (x * 7) % 256});
                if (variant == 2)  // ties: the same candidate twice, far apart
                    for (const Size at :
                         {Size{size.w - 1, size.h - 1}, Size{size.w / 2, size.h / 2}})
                        test::SetRgb(img.Px(at.w, at.h), {250, 251, 252});
                const int32_t p = img.PixelBytes();
                // The expected value comes from the plain reference over the raw bytes and stride,
                // and GetAutoWhiteBalancePointRef must match it at every target and thread count.
                const auto want = static_cast<int32_t>(color::WhiteBalancePlain(
                    img.bytes.data(), img.width, img.height, img.stride, p));
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    EXPECT_EQ(ops.GetAutoWhiteBalancePointRef(img.bitmap, Color()), want)
                        << size.w << "x" << size.h << " p " << p << " variant " << variant << " "
                        << target << " threads " << threads;
                });
            }
}

// Restores the default size for tables made per call.
struct TablePixelsGuard {
    // Runs on scope exit, even when an ASSERT ends the test early, so later tests get the default
    // table size back.
    ~TablePixelsGuard() { color::SetTablePixelsForTests(-1); }
};

struct RedEyeParams {
    int32_t hue, sat, lum;
    float reduction;
};

// The red-eye band through the per-call tables and the screen against the
// colour-by-colour path of small images.
TEST(ReplaceFast, RedEyeBandMatchesThePlainPath) {
    TablePixelsGuard guard;
    std::mt19937 gen(7);
    // Fixed cases include zeros, both int32 extremes and reductions of 150 and -5. Two random
    // cases follow.
    std::vector<RedEyeParams> params = {
        {50, 80, 80, 0.0f},        {0, 0, 0, 99.0f},    {kMax, kMax, kMax, 150.0f},
        {kMin, kMin, kMin, -5.0f}, {40, 10, 60, 30.0f}, {30, 40, 70, 70.0f},
    };
    for (int32_t i = 0; i < 2; ++i)
        params.push_back(
            {static_cast<int32_t>(gen() % 70) - 10, static_cast<int32_t>(gen() % 100) - 5,
             static_cast<int32_t>(gen() % 100) - 5, static_cast<float>(gen() % 1100) / 10.0f});
    uint32_t seed = 100;
    // Flipped once per parameter set and format, so the two formats of one set call different
    // functions.
    bool mask = false;    // the darkening and the marks by turns
    int32_t changed = 0;  // cases where the band holds pixels
    for (size_t n = 0; n < params.size(); ++n)
        for (PixelFormat f : {k24, k32}) {
            const RedEyeParams& k = params[n];
            // Odd cases use 140x40 and even ones 37x5; every third case has no padding.
            const Size size = n % 2 ? Size{140, 40} : Size{37, 5};
            const int32_t pad = n % 3 == 0 ? 0 : 3;  // no padding: the last row ends the buffer
            TestImage src(size.w, size.h, f, pad), srcMask(size.w, size.h, f, pad);
            FillColorful(src, ++seed);
            srcMask.FillRandom(seed);
            mask = !mask;
            const auto run = [&] {
                TestImage img(size.w, size.h, f, pad), m(size.w, size.h, f, pad);
                img.bytes = src.bytes;
                m.bytes = srcMask.bytes;
                const int32_t r =
                    mask ? ops.ApplayRedEyeFilterPPP2_Mak(img.bitmap, m.bitmap, k.hue, k.sat, k.lum,
                                                          k.reduction)
                         : ops.ApplayRedEyeFilterPPP2(img.bitmap, k.hue, k.sat, k.lum, k.reduction);
                EXPECT_EQ(r, 0);
                return std::vector<std::vector<uint8_t>>{img.bytes, m.bytes};
            };
            // A huge limit sends every image down the colour-by-colour path, which gives the
            // expected bytes. A limit of 0 then forces the per-call tables for every execution.
            color::SetTablePixelsForTests(std::numeric_limits<int64_t>::max());
            const auto want = run();
            // Counts cases whose expected image or mask differs from the source, so the comparison
            // is not only between untouched images.
            changed += want[0] != src.bytes || want[1] != srcMask.bytes;
            color::SetTablePixelsForTests(0);
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                EXPECT_TRUE(run() == want)
                    << k.hue << " " << k.sat << " " << k.lum << " " << k.reduction << " mask "
                    << mask << " " << size.w << "x" << size.h << " " << target << " threads "
                    << threads;
            });
        }
    EXPECT_GE(changed, 4);
}

struct AnuParams {
    int32_t phue, psat, plum, centre, tol, edge, r, g, b, type;
};

// The recolouring in vector lanes with the per-call levels against the
// colour-by-colour path of small images.
TEST(ReplaceFast, ColorReplaceMatchesThePlainPath) {
    TablePixelsGuard guard;
    std::mt19937 gen(9);
    // Covers out-of-range percentages, hues past 360 and below 0, int32 extremes in every field
    // and both type values. Four random cases follow.
    std::vector<AnuParams> params = {
        {20, 10, 10, 30, 40, 50, 100, 100, 100, 0},
        {120, -50, 20, 20, 10, 0, 0, 0, 0, 0},
        {-30, 5, 5, 300, 90, 0, 50, 60, 70, 1},
        {120, 0, 0, 28, 10, 50, 200, 100, 50, 1},
        {kMax, kMin, kMax, 0, 360, 1, 128, 128, 128, 1},  // hue outside int32
        {kMin, kMax, kMin, kMax, 1, 1, kMax, kMax, kMax, 0},
        {359, 100, -100, kMin, -10, kMax, kMax, kMax, kMax, 1},  // wrapped colour test
        {720, 300, 300, 180, 200, 100, 30, 200, 90, 0},
    };
    for (int32_t i = 0; i < 4; ++i) {
        // Picks from lo..hi inclusive; for example, any(-400, 400) is -400 plus gen() % 801.
        const auto any = [&](int32_t lo, int32_t hi) {
            return lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1));
        };
        params.push_back({any(-400, 400), any(-150, 150), any(-150, 150), any(-20, 380),
                          any(0, 120), any(-10, 150), any(0, 255), any(0, 255), any(0, 255),
                          static_cast<int32_t>(gen() % 2)});
    }
    uint32_t seed = 300;
    int32_t changed = 0;  // cases that recolour some pixel
    for (size_t n = 0; n < params.size(); ++n)
        for (PixelFormat f : {k24, k32}) {
            const AnuParams& k = params[n];
            const Size size = n % 2 ? Size{140, 40} : Size{37, 5};
            const int32_t pad = n % 3 == 0 ? 0 : 3;  // no padding: the last row ends the buffer
            TestImage src(size.w, size.h, f, pad);
            FillColorful(src, ++seed);
            const auto run = [&] {
                TestImage img(size.w, size.h, f, pad);
                img.bytes = src.bytes;
                // ColorAnuReplace reports success with 1, where the red-eye calls above return 0.
                EXPECT_EQ(ops.ColorAnuReplace(img.bitmap, k.phue, k.psat, k.plum, k.centre, k.tol,
                                              k.edge, k.r, k.g, k.b, k.type),
                          1);
                return img.bytes;
            };
            color::SetTablePixelsForTests(std::numeric_limits<int64_t>::max());
            const std::vector<uint8_t> want = run();
            changed += want != src.bytes;
            color::SetTablePixelsForTests(0);
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                EXPECT_TRUE(run() == want)
                    << k.phue << " " << k.psat << " " << k.plum << " " << k.centre << " " << k.tol
                    << " " << k.edge << " type " << k.type << " " << size.w << "x" << size.h << " "
                    << target << " threads " << threads;
            });
        }
    // The 12 parameter sets in two formats make 24 runs, and at least 15 of them must recolour
    // some pixel.
    EXPECT_GE(changed, 15);
}

}  // namespace
}  // namespace kivrel
