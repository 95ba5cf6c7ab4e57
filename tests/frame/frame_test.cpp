/*
 * Checks the frame helpers: bytes per pixel under each size rule, channel clamping, the progress
 * percentage and its report, float-to-int conversions that give fixed results for NaN and
 * out-of-range input, the shared linear congruential random sequence with jump-ahead streams, the
 * LockSet lock owner, and ImageView's row-length check.
 */
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/images.h"

namespace kivrel::frame {
namespace {

using test::k24;
using test::k32;
using test::k32Rgb;

TEST(PixelSizeRules, PerFormat) {
    const PixelFormat k16 = static_cast<PixelFormat>(0x21005);  // a 16-bit format
    struct Case {
        PixelFormat format;
        int32_t standard, extended;
    } cases[] = {{k24, 3, 3}, {k32, 4, 4}, {k32Rgb, 3, 4}, {k16, 3, 3},
                 {PixelFormat::Format8bppIndexed, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(PixelSize(c.format, SizeRule::Standard), c.standard);
        EXPECT_EQ(PixelSize(c.format, SizeRule::Extended), c.extended);
        EXPECT_EQ(PixelSize(c.format, SizeRule::Fixed24), 3);
    }
}

TEST(ChannelClamp, ClampsToThePixel) {
    struct Case {
        int32_t channel;
        PixelFormat format;
        SizeRule rule;
        int32_t expected;
    } cases[] = {
        {7, k24, SizeRule::Standard, 2},    {7, k32, SizeRule::Standard, 3},
        {-1, k24, SizeRule::Standard, 0},   {-1, k32, SizeRule::Standard, 0},
        {3, k32Rgb, SizeRule::Standard, 2}, {3, k32Rgb, SizeRule::Extended, 3},
        {9, static_cast<PixelFormat>(0x21005), SizeRule::Standard, 2},
        {1, k24, SizeRule::Standard, 1},
    };
    // A channel past the last byte of a pixel clamps to the last byte, and a negative one clamps
    // to 0. So 7 on a 24-bit pixel gives 2.
    for (const auto& c : cases)
        EXPECT_EQ(ClampChannel(c.channel, c.format, c.rule), c.expected) << c.channel;
}

// The percent is truncated 100 x row / (height + 1): (1, 3) gives 100 / 4 = 25, and (99, 100)
// gives 9900 / 101 = 98.
TEST(Progress, ReportsTruncatedPercentOfHeightPlusOne) {
    EXPECT_EQ(ProgressPercent(0, 3), 0);
    EXPECT_EQ(ProgressPercent(1, 3), 25);
    EXPECT_EQ(ProgressPercent(2, 3), 50);
    EXPECT_EQ(ProgressPercent(0, 1), 0);
    EXPECT_EQ(ProgressPercent(99, 100), 98);
    std::vector<int32_t> seen;
    ReportProgress(FuncProgress([&](int32_t v) { seen.push_back(v); return 0; }), 1, 3);
    // Only the first call reaches a callback, so `seen` holds a single 25.
    ReportProgress(FuncProgress(), 1, 3);  // empty: no report, no crash
    ReportProgress(static_cast<ProgressFunction>(nullptr), 1, 3);
    EXPECT_EQ(seen, std::vector<int32_t>{25});
}

// NaN, infinity and values outside int32 all give INT32_MIN. 2147483647.5 still truncates to
// INT32_MAX. The unsigned form gives 0 for NaN and for negative values.
TEST(Numeric, TruncationHasDefinedResultsEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TruncInt32(2.9), 2);
    EXPECT_EQ(TruncInt32(-2.9), -2);
    EXPECT_EQ(TruncInt32(2147483647.5), 2147483647);
    EXPECT_EQ(TruncInt32(-2147483648.5), INT32_MIN);
    EXPECT_EQ(TruncInt32(nan), INT32_MIN);
    EXPECT_EQ(TruncInt32(inf), INT32_MIN);
    EXPECT_EQ(TruncInt32(3e9), INT32_MIN);
    EXPECT_EQ(TruncUInt32(255.99), 255u);
    EXPECT_EQ(TruncUInt32(nan), 0u);
    EXPECT_EQ(TruncUInt32(-5.0), 0u);
}

// Rounding sends halves to the even neighbour. The wrap helpers keep the low bits: 3 x 10923 =
// 32769 wraps to -32767, 2^32 wraps to 0, and 300 keeps its low byte, 44.
TEST(Numeric, RoundingAndWrapping) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
    EXPECT_EQ(Wrap16(32767 + 1), -32768);
    EXPECT_EQ(Wrap16(3 * 10923), -32767);
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    EXPECT_EQ(LowByte(300), 44);
    EXPECT_EQ(ClampByte(-3), 0);
    EXPECT_EQ(ClampByte(256), 255);
}

TEST(Random, LinearCongruentialSequenceAndSeeding) {
    SeedRandom(1);
    // state = state * 214013 + 2531011; draw = (state >> 16) & 0x7FFF
    EXPECT_EQ(RandomDraw(), 41);
    EXPECT_EQ(RandomDraw(), 18467);
    EXPECT_EQ(RandomDraw(), 6334);
    SeedRandom(1);
    EXPECT_EQ(RandomDraw(), 41);
    SeedRandom(7);
    const int32_t a = RandomDraw();
    SeedRandom(7);
    EXPECT_EQ(RandomDraw(), a);
    SeedRandom(1);
    // The 0..255 form scales the 0..32767 draw, so 41 gives 41 / 32767 x 255.
    EXPECT_DOUBLE_EQ(RandomDraw255(), 41.0 / 32767.0 * 255.0);
}

// RandomJump(seed, k) must equal k single steps, for seeds at the edges of uint32 and for k up to
// 65537.
TEST(Random, JumpAheadMatchesSteppingAndStreamsContinueTheSequence) {
    for (uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 123456789u}) {
        uint32_t stepped = seed;
        uint64_t k = 0;
        for (uint64_t target : {0ull, 1ull, 2ull, 3ull, 17ull, 1000ull, 65537ull}) {
            for (; k < target; ++k) stepped = RandomStep(stepped);
            EXPECT_EQ(RandomJump(seed, target), stepped) << "seed " << seed << " k " << target;
        }
    }
    // The period is 2^32: a full jump returns to the start.
    EXPECT_EQ(RandomJump(99u, uint64_t{1} << 32), 99u);
    SeedRandom(5);
    // `band` starts 10 draws ahead of the global sequence. After 10 global draws, its next draw
    // and its state match the global ones.
    RandomStream band{RandomJump(RandomState(), 10)};
    for (int i = 0; i < 10; ++i) RandomDraw();
    EXPECT_EQ(band.Draw(), RandomDraw());
    EXPECT_EQ(band.state, RandomState());
}

// LockSet releases its locks when it goes out of scope. When a second lock of the same bitmap
// throws, the lock already taken is still released during unwinding.
TEST(LockSet, UnlocksInOrderAndAlsoWhenALaterLockThrows) {
    Bitmap a(2, 2, k24), b(2, 2, k24);
    {
        LockSet locks;
        locks.Lock(a);
        locks.Lock(b);
        EXPECT_FALSE(test::IsUnlocked(a));
    }
    EXPECT_TRUE(test::IsUnlocked(a));
    EXPECT_TRUE(test::IsUnlocked(b));
    try {
        LockSet locks;
        locks.Lock(a);
        locks.Lock(a);  // same object in a second role
        FAIL();
    } catch (const LockError&) {
    }
    EXPECT_TRUE(test::IsUnlocked(a));
}

// LockOrShare returns the existing view when both arguments are the same bitmap. For a different
// bitmap it locks that bitmap's own rows.
TEST(LockSet, SharesTheLockOfTheSameObjectOnly) {
    Bitmap a(2, 2, k24), b(2, 2, k24);
    LockSet locks;
    const ImageView& va = locks.Lock(a);
    EXPECT_EQ(&locks.LockOrShare(a, a), &va);
    const ImageView& vb = locks.LockOrShare(b, a);
    EXPECT_NE(vb.scan0, va.scan0);
}

// A 4-pixel row of 8 bytes holds 4 two-byte pixels but not 4 three-byte pixels, which would need
// 12 bytes.
TEST(ImageView, RowsHoldDetectsShortRows) {
    test::TestImage img(4, 2, static_cast<PixelFormat>(0x21005));  // 16 bpp, stride 8
    LockSet locks;
    const ImageView& v = locks.Lock(img.bitmap);
    EXPECT_TRUE(v.RowsHold(2));
    EXPECT_FALSE(v.RowsHold(3));
}

}  // namespace
}  // namespace kivrel::frame
