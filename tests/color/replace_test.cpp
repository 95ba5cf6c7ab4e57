/*
 * Exercises the colour replacement, red-eye and white-balance operations of one shared
 * ClassBitmapFunctions1 on small images from the test support helpers. Most tests build a one-row
 * image through Row, run each case in both 24- and 32-bit formats, and compare each pixel's colour
 * bytes with an expected value, while checking that the fourth byte of 32-bit pixels and the
 * buffer's last byte keep their fill. ExpectPixelsIndependent runs an operation on a whole random
 * image and again on each pixel alone, to show a result never depends on other pixels. The rest
 * check return codes, unlocking after calls, refused masks, empty or narrow images and extreme
 * arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

// A single namespace-scope instance serves every test; the lambdas passed to
// ExpectPixelsIndependent use it without a capture list because it is not a local.
ClassBitmapFunctions1 ops;
using test::Rgb;

using test::k8;

using test::GetRgb;
using test::SetRgb;

// A one-row image holding the given colours, its other bytes 0x5A.
struct Row {
    test::TestImage img;
    // Fill runs before the colours are written, so every byte SetRgb does not touch keeps 0x5A:
    // the fourth byte of each pixel in a 32-bit row and the buffer's last byte, both of which the
    // tests check after each call.
    Row(std::initializer_list<Rgb> colors, PixelFormat f = test::k24)
        : img(static_cast<int32_t>(colors.size()), 1, f, 2) {
        img.Fill(0x5A);
        int x = 0;
        for (const Rgb& c : colors) SetRgb(img.Px(x++, 0), c);
    }
    // Reads back only the three colour bytes of pixel x; the 0x5A bytes are checked separately.
    Rgb At(int x) { return GetRgb(img.Px(x, 0)); }
};

TEST(SpecificColorReplace, ReplacesOnlyTheExactColor) {
    // The "red 266" case shows the match compares whole int values, not their low bytes (266 and
    // 10 share their low eight bits), while the last case shows the new colour is stored as its
    // low eight bits: 256, -1 and 511 become 0, 255 and 255.
    struct Case {
        const char* what;
        Rgb src, des;
        Rgb want0;  // result for the pixel (10, 20, 30)
    } cases[] = {
        {"exact match", {10, 20, 30}, {40, 50, 60}, {40, 50, 60}},
        {"one channel off", {10, 20, 31}, {40, 50, 60}, {10, 20, 30}},
        {"red 266 is not 10", {266, 20, 30}, {40, 50, 60}, {10, 20, 30}},
        {"low eight bits stored", {10, 20, 30}, {256, -1, 511}, {0, 255, 255}},
    };
    for (PixelFormat f : {test::k24, test::k32}) {
        for (const Case& k : cases) {
            // A fresh row per case, so one case's replacement cannot feed the next; the two
            // neighbours differ from the target and must never change.
            Row row({{10, 20, 30}, {10, 20, 29}, {255, 255, 255}}, f);
            // SpecificColorReplace returns 0 here, whereas ColorAnuReplace and ApplayRedEyeFilter
            // return 1 in the tests below.
            EXPECT_EQ(ops.SpecificColorReplace(row.img.bitmap, k.src[0], k.src[1], k.src[2],
                                               k.des[0], k.des[1], k.des[2]),
                      0);
            EXPECT_EQ(row.At(0), k.want0) << k.what;
            EXPECT_EQ(row.At(1), (Rgb{10, 20, 29})) << k.what;
            EXPECT_EQ(row.At(2), (Rgb{255, 255, 255})) << k.what;
            if (f == test::k32) {
                EXPECT_EQ(row.img.Px(0, 0)[3], 0x5A);
            }
            EXPECT_EQ(row.img.bytes.back(), 0x5A);
        }
    }
    // A source of 256 would match white only if clamped to 255, and -1 only if cut to its low
    // byte; white stays white, so neither call matches.
    Row white({{255, 255, 255}});
    ops.SpecificColorReplace(white.img.bitmap, 256, 256, 256, 0, 0, 0);
    ops.SpecificColorReplace(white.img.bitmap, -1, 255, 255, 0, 0, 0);
    EXPECT_EQ(white.At(0), (Rgb{255, 255, 255}));
}

// Arguments of one ColorAnuReplace call and the colour expected for the single pixel in. In the
// cases a pixel is chosen when its hue lies within tol of centre, softened by edge, or when its
// colour lies close to ref; types 0 and 1 apply phue, psat and plum in two ways, and any other
// type leaves the pixel.
struct AnuCase {
    const char* what;
    int32_t phue, psat, plum, centre, tol, edge;
    Rgb ref;
    int32_t type;
    Rgb in, want;
};

constexpr Rgb kFar{-1000, -1000, -1000};  // no pixel passes the colour test

TEST(ColorAnuReplace, Cases) {
    // (200, 100, 50) has hue 60 x (100 − 50) / 150 = 20; adding 120 gives 140, the hue of (50,
    // 200, 100). In the soft-edge case the hue is 8 from centre 28 with tol 10 and edge 50, and
    // the wanted colour is 0.6 of the input plus 0.4 of the shifted one: 0.6 x 200 + 0.4 x 50 =
    // 140, 0.6 x 100 + 0.4 x 200 = 140, 0.6 x 50 + 0.4 x 100 = 70. With tol 10 the colour test
    // passes at 5 off per channel and fails with red exactly 10 off.
    const AnuCase cases[] = {
        {"red to green", 120, 0, 0, 0, 10, 0, kFar, 1, {255, 0, 0}, {0, 255, 0}},
        {"hue 20 shifted", 120, 0, 0, 20, 10, 0, kFar, 1, {200, 100, 50}, {50, 200, 100}},
        {"no shift", 0, 0, 0, 20, 10, 0, kFar, 1, {200, 100, 50}, {200, 100, 50}},
        {"inner part of soft band", 120, 0, 0, 25, 10, 50, kFar, 1, {200, 100, 50},
         {50, 200, 100}},
        {"soft edge f = 0.4", 120, 0, 0, 28, 10, 50, kFar, 1, {200, 100, 50}, {140, 140, 70}},
        {"relative shift", 120, -50, 20, 20, 10, 0, kFar, 0, {200, 100, 50}, {239, 188, 149}},
        {"band does not wrap", 120, 0, 0, 350, 20, 0, Rgb{0, 0, 0}, 1, {255, 0, 0},
         {255, 0, 0}},
        {"outside the band", 120, 0, 0, 60, 10, 0, kFar, 1, {200, 100, 50}, {200, 100, 50}},
        {"colour test", 120, 0, 0, 200, 10, 0, Rgb{195, 105, 45}, 1, {200, 100, 50},
         {50, 200, 100}},
        {"colour test is strict", 120, 0, 0, 200, 10, 0, Rgb{190, 100, 50}, 1, {200, 100, 50},
         {200, 100, 50}},
        {"grey ignores the band", 120, 100, 100, 0, 10, 0, kFar, 1, {0, 0, 0}, {0, 0, 0}},
        {"grey chosen by colour has hue 0", 0, 100, 100, 0, 10, 0, Rgb{0, 0, 0}, 1, {0, 0, 0},
         {255, 0, 0}},
        {"grey hue 0 shifted", 120, 100, 100, 300, 10, 0, Rgb{0, 0, 0}, 1, {0, 0, 0},
         {0, 255, 0}},
        {"unknown shift type", 120, 0, 0, 0, 10, 0, kFar, 2, {255, 0, 0}, {255, 0, 0}},
        {"negative shift type", 120, 0, 0, 0, 10, 0, kFar, -1, {255, 0, 0}, {255, 0, 0}},
    };
    for (PixelFormat f : {test::k24, test::k32}) {
        for (const AnuCase& k : cases) {
            Row row({k.in}, f);
            // Every case returns 1, whether or not it changes the pixel.
            EXPECT_EQ(ops.ColorAnuReplace(row.img.bitmap, k.phue, k.psat, k.plum, k.centre,
                                          k.tol, k.edge, k.ref[0], k.ref[1], k.ref[2], k.type),
                      1);
            EXPECT_EQ(row.At(0), k.want) << k.what;
            if (f == test::k32) {
                // The fourth byte of a 32-bit pixel is never written, even when the colour
                // changes.
                EXPECT_EQ(row.img.Px(0, 0)[3], 0x5A) << k.what;
            }
            EXPECT_EQ(row.img.bytes.back(), 0x5A) << k.what;
        }
    }
}

// A grey's result does not depend on the colours before it.
TEST(ColorAnuReplace, GreyDoesNotInheritAnEarlierHue) {
    // Blue is chosen by the hue band and black only by the colour test against ref (0, 0, 0);
    // black must come out as the red of a grey with hue 0, not take the hue of the blue pixel
    // before it.
    Row row({{0, 0, 255}, {0, 0, 0}, {255, 255, 255}});
    // Band around blue (240); the colour test picks black.
    ops.ColorAnuReplace(row.img.bitmap, 0, 100, 100, 240, 10, 0, 0, 0, 0, 1);
    EXPECT_EQ(row.At(1), (Rgb{255, 0, 0}));
    EXPECT_EQ(row.At(2), (Rgb{255, 255, 255}));  // white: chosen by neither test
}

// Runs op on a random image of 16 levels per channel (repeated colours) and
// on each of its pixels alone in a 1 x 1 image: the results must agree.
template <class Op>
void ExpectPixelsIndependent(Op op) {
    // 32-bit so each pixel's fourth byte can be compared with the input below.
    test::TestImage img(80, 70, test::k32, 2);
    img.FillRandom(31);
    // Keeping each byte's upper four bits and setting the lower four to 8 leaves 16 levels per
    // channel, so equal colours recur at many places and a result that depended on earlier pixels
    // would differ between the copies.
    for (auto& b : img.bytes) b = static_cast<uint8_t>((b & 0xF0) | 8);
    // The per-pixel runs take their source colour from this copy, not from the already processed
    // image.
    const std::vector<uint8_t> before = img.bytes;
    op(img.bitmap);
    int changed = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* src = before.data() + img.Offset(x, y, 4);
            // The lone pixel is 24-bit while the whole image is 32-bit, so agreement also spans
            // both formats.
            test::TestImage one(1, 1, test::k24);
            SetRgb(one.Px(0, 0), GetRgb(src));
            op(one.bitmap);
            ASSERT_EQ(GetRgb(img.Px(x, y)), GetRgb(one.Px(0, 0))) << x << "," << y;
            // The fourth byte must come through exactly as in the input.
            ASSERT_EQ(img.Px(x, y)[3], src[3]);
            changed += GetRgb(img.Px(x, y)) != GetRgb(src);
        }
    EXPECT_GT(changed, 100);  // the case is not vacuous
}

TEST(ColorAnuReplace, EachPixelIsIndependentOfTheOthers) {
    // Type 0 with a soft edge and a grey ref, then type 1 with a hard band and a coloured ref, so
    // both shift types and both ways of choosing a pixel are covered.
    ExpectPixelsIndependent([](Bitmap& b) {
        ops.ColorAnuReplace(b, 70, -20, 15, 120, 60, 40, 100, 100, 100, 0);
    });
    ExpectPixelsIndependent([](Bitmap& b) {
        ops.ColorAnuReplace(b, -90, 30, -10, 200, 90, 0, 56, 200, 24, 1);
    });
}

TEST(RedEyeFilterPPP2, EachPixelIsIndependentOfTheOthers) {
    ExpectPixelsIndependent([](Bitmap& b) { ops.ApplayRedEyeFilterPPP2(b, 50, 80, 80, 30); });
    // The mask form marks what the darkening form changes.
    ExpectPixelsIndependent([](Bitmap& b) {
        // A fresh mask per call with b's size and format, so the mask form never refuses it.
        Bitmap mask(b.Width(), b.Height(), b.GetPixelFormat());
        ops.ApplayRedEyeFilterPPP2_Mak(b, mask, 50, 80, 80, 30);
        BitmapData m = mask.LockBits(Rectangle{0, 0, b.Width(), b.Height()},
                                     ImageLockMode::ReadWrite, b.GetPixelFormat());
        BitmapData d = b.LockBits(Rectangle{0, 0, b.Width(), b.Height()},
                                  ImageLockMode::ReadWrite, b.GetPixelFormat());
        // Bytes per pixel from the format, because the same lambda runs on the 32-bit image and on
        // the 24-bit lone pixel.
        const int p = BitsPerPixel(b.GetPixelFormat()) / 8;
        // Mark 76 fits reduction 30 by the marks in MaskFormMarksTheSamePixels (252 at 99, 127 at
        // 50: 30 x 255 / 100 = 76.5, cut to 76); flipping the low bit of red at each marked pixel
        // turns the mask into a change of b that the helper can compare.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (m.Scan0[y * m.Stride + x * p] == 76) d.Scan0[y * d.Stride + x * p + 2] ^= 1;
        // Both bitmaps are unlocked before returning, so the next call on b can lock it again.
        b.UnlockBits(d);
        mask.UnlockBits(m);
    });
}

TEST(RedEyeFilter, LonePixelSpreadsItsReducedRed) {
    for (PixelFormat f : {test::k24, test::k32}) {
        test::TestImage img(5, 5, f, 2);
        img.Fill(128);
        SetRgb(img.Px(2, 2), Rgb{200, 40, 40});
        // Amount 100 sets red to 100 at the centre and at each of its eight neighbours, though
        // their own red was 128; green and blue change nowhere, and the call returns 1.
        EXPECT_EQ(ops.ApplayRedEyeFilter(img.bitmap, 100, 150, 50), 1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool near = x >= 1 && x <= 3 && y >= 1 && y <= 3;
                const bool centre = x == 2 && y == 2;
                // Byte 2 holds red and bytes 1 and 0 green and blue, as Rgb{200, 40, 40} at the
                // centre shows.
                EXPECT_EQ(img.Px(x, y)[2], near ? 100 : 128) << x << "," << y;
                EXPECT_EQ(img.Px(x, y)[1], centre ? 40 : 128);
                EXPECT_EQ(img.Px(x, y)[0], centre ? 40 : 128);
            }
        EXPECT_EQ(img.bytes.back(), 128);
        // The bitmap must be unlocked again after the call.
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

TEST(RedEyeFilter, ReducedRedFeedsLaterTests) {
    struct Case {
        PixelFormat f;
        std::array<int, 4> reds;
    } cases[] = {
        // Column 1 of a 3-byte row does not reach back to column 0.
        {test::k24, {190, 170, 170, 170}},
        {test::k32, {180, 170, 170, 170}},
    };
    for (const Case& k : cases) {
        Row row({{200, 40, 40}, {200, 40, 40}, {200, 40, 40}, {200, 40, 40}}, k.f);
        // With amount 10 on four equal pixels the expected reds fall below 190 (to 180 and 170),
        // so a lowered red is what later pixels test and lower again.
        ops.ApplayRedEyeFilter(row.img.bitmap, 10, 150, 50);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(row.At(x)[0], k.reds[static_cast<size_t>(x)]) << x;
    }
}

TEST(RedEyeFilter, EdgesAndNegativeAmount) {
    // The last pixel of a row is never tested.
    Row last({{100, 100, 100}, {200, 40, 40}});
    // The only reddish pixel is the last in its row, so nothing changes.
    ops.ApplayRedEyeFilter(last.img.bitmap, 100, 150, 50);
    EXPECT_EQ(last.At(0), (Rgb{100, 100, 100}));
    EXPECT_EQ(last.At(1), (Rgb{200, 40, 40}));
    // A negative amount counts as 0: red is copied unchanged, never raised.
    test::TestImage img(3, 3, test::k24);
    img.Fill(128);
    SetRgb(img.Px(1, 1), Rgb{200, 40, 40});
    // With amount -50 the centre's red 200 is written unchanged to columns 1 and 2 of every row,
    // while column 0 keeps 128.
    ops.ApplayRedEyeFilter(img.bitmap, -50, 150, 100);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(img.Px(x, y)[2], x == 0 ? 128 : 200) << x << "," << y;
    // Rows too short for the walk are left alone.
    test::TestImage narrow(4, 2, k8);
    narrow.Fill(200);
    // Even with these extreme arguments the 4-wide 8-bit image keeps every byte at 200.
    ops.ApplayRedEyeFilter(narrow.bitmap, 100, 0, -1000);
    EXPECT_EQ(narrow.bytes, std::vector<uint8_t>(narrow.bytes.size(), 200));
}

// Limits and reduction for one ApplayRedEyeFilterPPP2 call, with the colour expected for the
// single pixel in.
struct BandCase {
    const char* what;
    int32_t hue, sat, lum;
    float reduction;
    Rgb in, want;
};

TEST(RedEyeFilterPPP2, DarkensPixelsInTheBand) {
    // The cases fit a factor of (99 − reduction) / 100 with reduction clamped to 0..99 and results
    // cut toward zero: 0 gives 200 x 0.99 = 198 and 50 x 0.99 = 49.5 → 49; 49.5 gives 99 and 24;
    // 150 gives 0. (200, 50, 60) has hue 360 − 60 x 10 / 150 = 356, inside a hue limit of 10 but
    // not of 3; (100, 200, 50) has hue 100, outside a limit of 500 clamped to 50.
    const BandCase cases[] = {
        {"in band", 10, 80, 80, 0, {200, 50, 50}, {198, 49, 49}},
        {"half reduction", 10, 80, 80, 49.5f, {200, 50, 50}, {99, 24, 24}},
        {"reduction below 0", 10, 80, 80, -10, {200, 50, 50}, {198, 49, 49}},
        {"reduction above 99", 10, 80, 80, 150, {200, 50, 50}, {0, 0, 0}},
        {"saturation above 100", 50, 80, 80, 0, {200, 0, 0}, {200, 0, 0}},
        {"empty lightness band", 10, 80, 0, 0, {200, 50, 50}, {200, 50, 50}},
        {"hue 356 in upper band", 10, 80, 80, 0, {200, 50, 60}, {198, 49, 59}},
        {"hue 356 outside", 3, 80, 80, 0, {200, 50, 60}, {200, 50, 60}},
        {"hue limit clamped to 50", 500, 80, 80, 0, {100, 200, 50}, {100, 200, 50}},
        {"saturation too low", 10, 30, 80, 0, {200, 50, 50}, {200, 50, 50}},
        {"grey", 50, 80, 80, 0, {128, 128, 128}, {128, 128, 128}},
    };
    for (PixelFormat f : {test::k24, test::k32}) {
        for (const BandCase& k : cases) {
            Row row({k.in}, f);
            // The darkening form returns 0, whether or not it changes the pixel.
            EXPECT_EQ(ops.ApplayRedEyeFilterPPP2(row.img.bitmap, k.hue, k.sat, k.lum,
                                                 k.reduction),
                      0);
            EXPECT_EQ(row.At(0), k.want) << k.what;
            if (f == test::k32) {
                EXPECT_EQ(row.img.Px(0, 0)[3], 0x5A);
            }
        }
    }
}

TEST(RedEyeFilterPPP2, MaskFormMarksTheSamePixels) {
    struct Case {
        float reduction;
        int mark;
    } cases[] = {{99, 252}, {150, 252}, {50, 127}, {0, 0}, {-3, 0}};
    for (const Case& k : cases) {
        // Only pixel 0 passes with these limits; pure red and grey are left unmarked, as the
        // checks below show.
        Row row({{200, 50, 50}, {200, 0, 0}, {128, 128, 128}}, test::k32);
        test::TestImage msk(3, 1, test::k32, 2);
        msk.Fill(0x11);
        const std::vector<uint8_t> image = row.img.bytes;
        EXPECT_EQ(ops.ApplayRedEyeFilterPPP2_Mak(row.img.bitmap, msk.bitmap, 10, 80, 80,
                                                 k.reduction),
                  0);
        // The mask form writes only the mask: the image must equal the copy taken before.
        EXPECT_EQ(row.img.bytes, image);
        // The mark fits the reduction clamped to 0..99 times 255 / 100, cut: 99 and 150 → 252, 50
        // → 127, 0 and -3 → 0, written into all three colour bytes of the mask.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(msk.Px(0, 0)[i], k.mark) << k.reduction;
        EXPECT_EQ(msk.Px(0, 0)[3], 0x11);
        EXPECT_EQ(GetRgb(msk.Px(1, 0)), (Rgb{0x11, 0x11, 0x11}));
        EXPECT_EQ(GetRgb(msk.Px(2, 0)), (Rgb{0x11, 0x11, 0x11}));
        EXPECT_TRUE(test::IsUnlocked(row.img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
}

TEST(RedEyeFilterPPP2, MaskFormRefusesAMismatchedMask) {
    struct Case {
        const char* what;
        int w, h;
        PixelFormat f;
    } cases[] = {{"narrower", 2, 2, test::k24},
                 {"wider", 4, 2, test::k24},
                 {"shorter", 3, 1, test::k24},
                 {"other format", 3, 2, test::k32}};
    for (const Case& k : cases) {
        test::TestImage img(3, 2, test::k24);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) SetRgb(img.Px(x, y), Rgb{200, 50, 50});
        test::TestImage msk(k.w, k.h, k.f);
        msk.Fill(7);
        // A mask that differs from the 3 x 2 24-bit image in width (either way), height or format
        // must stay all 7 and be unlocked afterwards.
        ops.ApplayRedEyeFilterPPP2_Mak(img.bitmap, msk.bitmap, 10, 80, 80, 99);
        EXPECT_EQ(msk.bytes, std::vector<uint8_t>(msk.bytes.size(), 7)) << k.what;
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
    test::TestImage img(2, 2, test::k24);
    // Using the image as its own mask throws LockError, and the image must be unlocked after the
    // throw, so the first lock is released on that path.
    EXPECT_THROW(ops.ApplayRedEyeFilterPPP2_Mak(img.bitmap, img.bitmap, 10, 80, 80, 99),
                 LockError);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(WhiteBalanceReference, LightestNearlyGreyPixel) {
    struct Case {
        const char* what;
        std::vector<Rgb> pixels;
        int32_t want;
    } cases[] = {
        {"only pure colours", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, -1973791},
        {"one nearly grey", {{255, 0, 0}, {120, 120, 110}}, -8882066},
        {"white is lightest", {{255, 0, 0}, {120, 120, 110}, {255, 255, 255}}, -1},
        {"black counts", {{255, 0, 0}, {0, 0, 0}}, static_cast<int32_t>(0xFF000000u)},
        {"first of equals: grey", {{100, 100, 100}, {105, 100, 95}},
         static_cast<int32_t>(0xFF646464u)},
        {"first of equals: tinted", {{105, 100, 95}, {100, 100, 100}},
         static_cast<int32_t>(0xFF69645Fu)},
    };
    for (PixelFormat f : {test::k24, test::k32}) {
        for (const Case& k : cases) {
            test::TestImage img(static_cast<int32_t>(k.pixels.size()), 1, f, 1);
            for (size_t i = 0; i < k.pixels.size(); ++i)
                SetRgb(img.Px(static_cast<int32_t>(i), 0), k.pixels[i]);  // alpha stays 0
            const std::vector<uint8_t> before = img.bytes;
            // The result is 0xFF000000 | red << 16 | green << 8 | blue of the chosen pixel, with
            // alpha 0xFF though no pixel byte sets it: (120, 120, 110) gives 0xFF78786E =
            // -8882066. The Color argument does not appear in it. Of two pixels the test treats as
            // equal, the first in the row wins; with no qualifying pixel the result is -1973791.
            EXPECT_EQ(ops.GetAutoWhiteBalancePointRef(img.bitmap, Color::FromArgb(1, 2, 3)),
                      k.want)
                << k.what;
            // The call only reads the image.
            EXPECT_EQ(img.bytes, before);
            EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        }
    }
    test::TestImage narrow(4, 2, k8);
    narrow.Fill(255);
    // An 8-bit image of 255s yields the no-match value, not white's -1, because its rows are not
    // walked.
    EXPECT_EQ(ops.GetAutoWhiteBalancePointRef(narrow.bitmap, Color()), -1973791);
}

// Rows shorter than the walk are left alone, and empty images need no walk.
TEST(ColorReplaceOperations, UnwalkableAndEmptyImages) {
    struct Case {
        int32_t w, h;
        PixelFormat f;
    } cases[] = {{4, 3, k8}, {0, 3, test::k24}, {3, 0, test::k32}};
    // A 4-wide 8-bit image, then zero width and zero height.
    for (const auto& [w, h, f] : cases) {
        test::TestImage img(w, h, f, 1), msk(w, h, f, 1);
        img.Fill(200);
        msk.Fill(7);
        // Each call below returns its usual code and writes neither image nor mask; white balance
        // returns the no-match value.
        EXPECT_EQ(ops.SpecificColorReplace(img.bitmap, 200, 200, 200, 1, 2, 3), 0);
        EXPECT_EQ(ops.ColorAnuReplace(img.bitmap, 120, 50, 50, 0, 10, 0, 200, 200, 200, 1), 1);
        EXPECT_EQ(ops.ApplayRedEyeFilter(img.bitmap, 100, 0, -1000), 1);
        EXPECT_EQ(ops.ApplayRedEyeFilterPPP2(img.bitmap, 50, 80, 80, 50), 0);
        EXPECT_EQ(ops.ApplayRedEyeFilterPPP2_Mak(img.bitmap, msk.bitmap, 50, 80, 80, 50), 0);
        EXPECT_EQ(ops.GetAutoWhiteBalancePointRef(img.bitmap, Color()), -1973791);
        EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 200)) << w << "x" << h;
        EXPECT_EQ(msk.bytes, std::vector<uint8_t>(msk.bytes.size(), 7)) << w << "x" << h;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
}

// Arguments far outside their ranges (and a NaN or infinite reduction) only
// ever change bytes 0..2 of the image's pixels.
TEST(ColorReplaceOperations, ExtremeArgumentsStayInsideThePixels) {
    // ~a swaps INT32_MIN and INT32_MAX, so each red-eye call below mixes both bounds.
    constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    test::TestImage img(7, 5, test::k32, 3), msk(7, 5, test::k32, 3);
    img.FillRandom(40);
    // Row 2 gets reds 0 to 240 in steps of 40 with no green or blue, so some pixels are reddish
    // whatever the random fill gives.
    for (int x = 0; x < 7; ++x) SetRgb(img.Px(x, 2), Rgb{x * 40, 0, 0});
    const std::vector<uint8_t> before = img.bytes;
    const auto expectOnlyColorBytesChanged = [&](const test::TestImage& t,
                                                  const std::vector<uint8_t>& orig) {
        for (size_t i = 0; i < t.bytes.size(); ++i) {
            // col is the byte's place in its row: bytes from 28 on (7 pixels x 4 bytes) lie past
            // the pixels, and col % 4 == 3 is each pixel's fourth byte.
            const size_t col = i % static_cast<size_t>(t.stride);
            if (col >= 28 || col % 4 == 3) {
                ASSERT_EQ(t.bytes[i], orig[i]) << i;
            }
        }
    };
    // The calls work on one another's output in the same image; only return codes are checked here
    // and the bytes once at the end.
    for (int32_t a : {lo, -361, 0, 361, hi})
        for (int32_t b : {lo, -1, 0, 1, hi}) {
            EXPECT_EQ(ops.ColorAnuReplace(img.bitmap, a, b, a, b, a, b, a, b, a, 0), 1);
            EXPECT_EQ(ops.ColorAnuReplace(img.bitmap, b, a, b, a, b, a, b, a, b, 1), 1);
            // Centre 180 and ref (100, 100, 100) keep the band and the colour test in range while
            // the other arguments are extreme.
            EXPECT_EQ(ops.ColorAnuReplace(img.bitmap, a, a, b, 180, b, a, 100, 100, 100, 1), 1);
            EXPECT_EQ(ops.ApplayRedEyeFilter(img.bitmap, a, b, a), 1);
            EXPECT_EQ(ops.SpecificColorReplace(img.bitmap, a, b, a, b, a, b), 0);
        }
    // NaN, both infinities and a huge finite reduction, each paired with both integer bounds.
    for (float r : {nan, inf, -inf, 1e30f})
        for (int32_t a : {lo, hi}) {
            EXPECT_EQ(ops.ApplayRedEyeFilterPPP2(img.bitmap, a, a, ~a, r), 0);
            EXPECT_EQ(ops.ApplayRedEyeFilterPPP2_Mak(img.bitmap, msk.bitmap, a, ~a, a, r), 0);
        }
    expectOnlyColorBytesChanged(img, before);
    // The mask's fourth bytes and the bytes past its pixels must still be 0, as they were when msk
    // was created.
    expectOnlyColorBytesChanged(msk, std::vector<uint8_t>(msk.bytes.size(), 0));
}

}  // namespace
}  // namespace kivrel
