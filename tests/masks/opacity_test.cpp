/*
 * Pins the coverage-byte operations of ClassBitmapFunctions1: scaled, subtracted and dynamic
 * opacity, brush density driven by the frame random generator, and effect intensity on the colour
 * bytes. It also checks that the source-as-destination alpha call leaves both images alone.
 * OnCoverage writes a list of values into the first byte of every pixel, runs one operation and
 * returns the first row's results, checking along the way that every other byte is unchanged and
 * the second row agrees. The density tests reseed the generator and replay the same draws to
 * predict which pixels are cleared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

using Bytes = std::vector<uint8_t>;
using Op = std::function<int32_t(Bitmap&)>;

// Puts `in` into the coverage byte of a two-row image (each value on both rows),
// runs the operation and returns the coverage bytes of the first row; every other
// byte (green, red, alpha, padding) and the second row's agreement are checked.
Bytes OnCoverage(const Op& op, const Bytes& in, PixelFormat f) {
    const int32_t w = static_cast<int32_t>(in.size());
    TestImage img(w, 2, f, 3);
    // Random fill, so the other bytes and the padding hold values that a stray write would likely
    // change.
    img.FillRandom(21);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < w; ++x) *img.Px(x, y) = in[static_cast<size_t>(x)];
    const Bytes before = img.bytes;
    EXPECT_EQ(op(img.bitmap), 0);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    Bytes out;
    for (int32_t x = 0; x < w; ++x) {
        out.push_back(*img.Px(x, 0));
        EXPECT_EQ(*img.Px(x, 1), out.back());
    }
    for (size_t i = 0; i < before.size(); ++i) {
        // Position within the row; coverage bytes are the first byte of each pixel inside the
        // row's pixel area, and everything else must match.
        const size_t col = i % static_cast<size_t>(img.stride);
        const bool coverage = col < static_cast<size_t>(w * img.PixelBytes()) &&
                              col % static_cast<size_t>(img.PixelBytes()) == 0;
        if (!coverage) {
            EXPECT_EQ(img.bytes[i], before[i]) << i;
        }
    }
    return out;
}

TEST(Opacity, CoverageRules) {
    const Bytes in = {0, 1, 2, 5, 10, 11, 75, 100, 128, 200, 255};
    auto all = [&](uint8_t v) {
        Bytes b(in.size(), v);
        // A zero coverage byte stays 0 under every rule here, so each uniform expectation keeps 0
        // in its first slot.
        b[0] = 0;
        return b;
    };
    // Scale: a nonzero byte becomes v·op/255 truncated, raised to 1 when that is 0, then cut to
    // its low byte. At 128, 200 gives 100 and 1 gives 1; at 510, 200 gives 400, kept as 144.
    // Minus: v - op clamped to 0..255, so 11 - 10 gives 1 and 75 - 10 gives 65.
    struct Case {
        // Dynamic with a negative op scales by (255 + op)/255: at -100, 100 gives 60 (from 60.8)
        // and 255 gives 155. At -255 every byte is cleared, and at 0 every byte is kept.
        const char* name;
        Op op;
        Bytes expected;
    } cases[] = {
        {"scale 128", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacity(b, 128); },
         {0, 1, 1, 2, 5, 5, 37, 50, 64, 100, 128}},
        {"scale 0 as 1", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacity(b, 0); }, all(1)},
        {"scale 255", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacity(b, 255); }, in},
        // Above 255 the low byte is kept; 256 keeps 0 since the quotient was not 0.
        {"scale 510", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacity(b, 510); },
         {0, 2, 4, 10, 20, 22, 150, 200, 0, 144, 254}},
        {"scale max", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacity(b, UINT32_MAX); },
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // the product wraps in 32 bits
        {"minus 10", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacityABS(b, 10); },
         {0, 0, 0, 0, 0, 1, 65, 90, 118, 190, 245}},
        {"minus -300", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacityABS(b, -300); }, all(255)},
        // b - op is a 32-bit int: past the largest int it wraps to a negative value.
        {"minus min", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacityABS(b, INT32_MIN); },
         all(0)},
        {"minus min+255",
         [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacityABS(b, INT32_MIN + 255); },
         {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
        {"minus max", [](Bitmap& b) { return ops.ApplyTmpAnuRlOpacityABS(b, INT32_MAX); },
         all(0)},
        {"dynamic -255", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, -255); }, all(0)},
        {"dynamic 0", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, 0); }, in},
        {"dynamic 25", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, 25); },
         {0, 2, 4, 10, 20, 22, 150, 200, 255, 255, 255}},
        {"dynamic -100", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, -100); },
         {0, 0, 1, 3, 6, 6, 45, 60, 77, 121, 155}},
        // -op of the smallest int is itself: 255 - float(-op) is large, so b goes up.
        {"dynamic min", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, INT32_MIN); },
         all(255)},
        {"dynamic min+1", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, INT32_MIN + 1); },
         all(0)},
        {"dynamic max", [](Bitmap& b) { return ops.ApplyDynamicOpacity(b, INT32_MAX); },
         all(255)},
    };
    // Each rule must give the same coverage bytes on 24- and 32-bit pixels.
    for (const auto& c : cases) {
        EXPECT_EQ(OnCoverage(c.op, in, k24), c.expected) << c.name;
        EXPECT_EQ(OnCoverage(c.op, in, k32), c.expected) << c.name;
    }
}

TEST(Opacity, DynamicNarrowsToSinglePrecisionBeforeTruncating) {
    // In double these come out a hair below 246, 31 and 49.
    EXPECT_EQ(OnCoverage([](Bitmap& b) { return ops.ApplyDynamicOpacity(b, 57); }, {75}, k24),
              Bytes{246});
    // 51·155/255 is exactly 31 in real arithmetic, so any rounding below it would show up as 30.
    EXPECT_EQ(OnCoverage([](Bitmap& b) { return ops.ApplyDynamicOpacity(b, -100); }, {51}, k24),
              Bytes{31});
    EXPECT_EQ(OnCoverage([](Bitmap& b) { return ops.ApplyDynamicOpacity(b, -108); }, {85}, k24),
              Bytes{49});
}

// Densities include negatives and values past 255; the expected image replays the same seed with
// one draw per pixel in row order and clears the coverage byte when the draw is at most the
// density.
TEST(BrushDensity, OneDrawPerPixelInRowOrder) {
    for (PixelFormat f : {k24, k32}) {
        for (int32_t dis : {-1, 0, 100, 200, 254, 255, 1000}) {
            TestImage img(7, 5, f, 2);
            img.FillRandom(4);
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 7; ++x) *img.Px(x, y) |= 1;  // all covered
            Bytes want = img.bytes;
            SeedRandom(1234);
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 7; ++x)
                    if (static_cast<float>(frame::RandomDraw255()) <= static_cast<float>(dis))
                        want[static_cast<size_t>(img.Px(x, y) - img.bytes.data())] = 0;
            // The draw that follows the w·h replayed draws; getting it again after the operation
            // shows that the operation took exactly one draw per pixel.
            const int32_t next = frame::RandomDraw();

            SeedRandom(1234);
            EXPECT_EQ(ops.ApplyBrushDensity(img.bitmap, dis), 0);
            EXPECT_EQ(frame::RandomDraw(), next) << "one draw per pixel";
            EXPECT_EQ(img.bytes, want) << dis;
            EXPECT_TRUE(test::IsUnlocked(img.bitmap));
            // Densities of 255 and above must clear every pixel, as the replay predicts.
            if (dis >= 255) {
                for (int32_t y = 0; y < 5; ++y)
                    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(*img.Px(x, y), 0);
            }
        }
    }
}

TEST(BrushDensity, ADrawOfZeroIsClearedAtDensityZero) {
    // Find a generator state whose next draw is 0.
    uint32_t seed = 0;
    // Linear search for a seed whose first draw is 0.
    for (;; ++seed) {
        SeedRandom(seed);
        if (frame::RandomDraw() == 0) break;
    }
    // A draw of 0 is cleared at density 0 (since 0 ≤ 0) and kept at -1.
    for (auto [dis, cleared] : {std::pair{0, true}, std::pair{-1, false}}) {
        TestImage img(1, 1, k24);
        img.Fill(200);
        SeedRandom(seed);
        ops.ApplyBrushDensity(img.bitmap, dis);
        EXPECT_EQ(img.bytes[0], cleared ? 0 : 200) << dis;
        // Only the coverage byte may change; green keeps 200.
        EXPECT_EQ(img.bytes[1], 200);
    }
}

// Runs ApplyEffectIntensity on one 24-bit pixel holding c in all three colour bytes.
uint8_t Intensity(int32_t intensity, uint8_t c) {
    TestImage img(1, 1, k24);
    img.Fill(c);
    EXPECT_EQ(ops.ApplyEffectIntensity(img.bitmap, intensity), 0);
    // All three colour bytes must come out equal, so the first one stands for the pixel.
    EXPECT_EQ(img.bytes[1], img.bytes[0]);
    EXPECT_EQ(img.bytes[2], img.bytes[0]);
    return img.bytes[0];
}

TEST(EffectIntensity, Values) {
    struct Case {
        int32_t intensity;
        uint8_t in, out;
    } cases[] = {
        {50, 153, 128}, {50, 255, 255}, {50, 0, 0},     {50, 128, 78},
        {-1, 0, 2},     {-1, 255, 252}, {-1, 1, 3},     {-1, 100, 100},  // half 0, k 0.98
        {-100, 0, 206}, {-100, 255, 0},                                  // k = -1: inverted
        {-95, 1, 199},  {-92, 182, 44},  // k narrowed to single precision
        {1, 0, 0},      {1, 200, 201},  {INT32_MAX, 255, 0}, {INT32_MIN, 0, 0},
        {INT32_MIN, 255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Intensity(c.intensity, c.in), c.out) << c.intensity << " " << int{c.in};
}

TEST(EffectIntensity, AlphaKeptAndZeroDoesNotLock) {
    TestImage img(3, 2, k32, 1);
    img.FillRandom(9);
    Bytes before = img.bytes;
    ops.ApplyEffectIntensity(img.bitmap, 30);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            // Alpha is the fourth byte of each 32-bit pixel.
            const auto alpha = static_cast<size_t>(img.Px(x, y) + 3 - img.bytes.data());
            EXPECT_EQ(img.bytes[alpha], before[alpha]);
        }
        // Offset 12 is the first padding byte after three 4-byte pixels.
        EXPECT_EQ(img.bytes[static_cast<size_t>(y * img.stride + 12)],
                  before[static_cast<size_t>(y * img.stride + 12)]);
    }
    // Intensity 0 returns before locking: an image locked elsewhere is not touched.
    before = img.bytes;
    // While this lock is held, a second lock on the image would throw LockError, as the
    // SetSrcAsDesAlpha test shows, so intensity 0 must return 0 without reaching a lock.
    BitmapData d = img.bitmap.LockBits(Rectangle{0, 0, 3, 2}, ImageLockMode::ReadWrite, k32);
    EXPECT_EQ(ops.ApplyEffectIntensity(img.bitmap, 0), 0);
    // Unlocked before the comparison, so the image is left unlocked for what follows.
    img.bitmap.UnlockBits(d);
    EXPECT_EQ(img.bytes, before);
}

TEST(SetSrcAsDesAlpha, DoesNothing) {
    TestImage a(3, 3, k32), b(3, 3, k24);
    a.FillRandom(1);
    b.FillRandom(2);
    const Bytes ba = a.bytes, bb = b.bytes;
    // Valid arguments with distinct images: 0 is returned and nothing is written.
    EXPECT_EQ(ops.SetSrcBitmap_As_DesBitmap_AlphaChannel(a.bitmap, b.bitmap, 0, 0, 3, 3, 0, 0, 3),
              0);
    // Swapped roles and out-of-range values still return 0 and change nothing.
    EXPECT_EQ(ops.SetSrcBitmap_As_DesBitmap_AlphaChannel(b.bitmap, a.bitmap, -5, INT32_MAX, -1,
                                                         INT32_MIN, 9, 9, -7),
              0);
    EXPECT_EQ(a.bytes, ba);
    EXPECT_EQ(b.bytes, bb);
    EXPECT_TRUE(test::IsUnlocked(a.bitmap));
    EXPECT_TRUE(test::IsUnlocked(b.bitmap));
}

// Like every operation without a shared lock, it takes distinct images: one
// image in both roles throws LockError, and the image stays as it was, unlocked.
TEST(SetSrcAsDesAlpha, OneImageInBothRolesThrows) {
    TestImage a(3, 3, k32);
    a.FillRandom(1);
    const Bytes ba = a.bytes;
    EXPECT_THROW(ops.SetSrcBitmap_As_DesBitmap_AlphaChannel(a.bitmap, a.bitmap, -5, INT32_MAX, -1,
                                                            INT32_MIN, 9, 9, -7),
                 LockError);
    EXPECT_EQ(a.bytes, ba);
    EXPECT_TRUE(test::IsUnlocked(a.bitmap));
}

// An 8-bit indexed image has too few bytes per row for 3- or 4-byte pixels, so every operation
// must leave it unchanged, even density 300, which clears every pixel on the images above.
TEST(Opacity, RowsTooShortAreLeftAlone) {
    TestImage img(4, 2, PixelFormat::Format8bppIndexed);
    img.FillRandom(5);
    const Bytes before = img.bytes;
    ops.ApplyTmpAnuRlOpacity(img.bitmap, 3);
    ops.ApplyTmpAnuRlOpacityABS(img.bitmap, 3);
    ops.ApplyDynamicOpacity(img.bitmap, 3);
    ops.ApplyBrushDensity(img.bitmap, 300);
    ops.ApplyEffectIntensity(img.bitmap, 3);
    EXPECT_EQ(img.bytes, before);
}

}  // namespace
}  // namespace kivrel
