#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "filter/reference.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

TEST(Convolution, OneNinthKernelTruncatesEveryTerm) {
    TestImage src(5, 4, k24, 1), des(5, 4, k24, 1);
    src.Fill(10);
    des.Fill(3);
    const std::vector<float> ninth(9, 1.0f / 9.0f);
    EXPECT_EQ(ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, ninth.data(), 1.0f, 0.0f), 1);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(des.Px(x, y)[c], x < 4 ? 9 : 3);
    EXPECT_EQ(des.bytes[15], 3);  // padding
    EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
}

TEST(Convolution, KernelColumnsAreVisitedBeforeRows) {
    // Cell (0, 1) weight -1.5 is visited before cell (1, 0) weight 2.5:
    // trunc(0 - 1.5) = -1, trunc(-1 + 2.5) = 1. Rows first would give 0.
    TestImage src(4, 4, k24), des(4, 4, k24);
    src.Fill(1);
    const float m[4] = {0.0f, 2.5f, -1.5f, 0.0f};
    ops.AppalyFilter(src.bitmap, des.bitmap, 2, 2, m, 1.0f, 0.0f);
    EXPECT_EQ(des.Px(1, 1)[0], 1);
    EXPECT_EQ(des.Px(0, 0)[2], 1);
}

TEST(Convolution, RunningSumIsNarrowedToSinglePrecisionBeforeEveryTerm) {
    // 203 x 100000.5 truncates to 20300101, which single precision holds as
    // 20300100; adding 203 x -100000.5 gives -1.5 -> -1, and the bias 99.
    // Without the narrowing the sum would be -0.5 -> 0 and the result 100.
    TestImage src(3, 2, k24), des(3, 2, k24);
    src.Fill(203);
    const float m[2] = {100000.5f, -100000.5f};
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 2, m, 1.0f, 100.0f);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(des.Px(x, y)[1], 99) << x << "," << y;
}

TEST(Convolution, CellsOutsideTakeTheFilteredPixel) {
    TestImage src(3, 3, k24), des(3, 3, k24);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) src.Px(x, y)[1] = static_cast<uint8_t>(1 + x + 3 * y);
    const std::vector<float> ones(9, 1.0f);
    ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, ones.data(), 1.0f, 0.0f);
    EXPECT_EQ(des.Px(0, 0)[1], 6 * 1 + 2 + 4 + 5);  // the corner six times
    EXPECT_EQ(des.Px(1, 1)[1], 45);
    EXPECT_EQ(des.Px(1, 2)[1], 3 * 8 + (4 + 5 + 6 + 7 + 8 + 9));  // row 3 repeats (1, 2)
    ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, ones.data(), 9.0f, 0.0f);
    EXPECT_EQ(des.Px(1, 1)[1], 5);
    EXPECT_EQ(des.Px(0, 0)[1], 17 / 9);
}

TEST(Convolution, AgreesWithTheLongWayOnRandomImages) {
    struct Case {
        int16_t fw, fh;
        std::vector<float> m;
        float k, bias;
    } cases[] = {
        {3, 3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1.0f, 128.0f},
        {3, 3, {0.1f, 0.2f, 0.1f, 0.2f, 0.4f, 0.2f, 0.1f, 0.2f, 0.1f}, 1.3f, -2.5f},
        {5, 1, {1, 0, 2, 0, 1}, 4.0f, 0.0f},
        {1, 4, {0.5f, -0.25f, 1.75f, 0.0f}, 0.7f, 3.9f},
        {4, 2, {1, 2, 3, 4, -4, -3, -2, -1}, -2.0f, 10.0f},
        {7, 5, std::vector<float>(35, 1.0f / 35.0f), 1.0f, 0.0f},
        {1, 1, {1.0f}, 1.0f, 0.0f},
        // Sums beyond 2^24, where the single-precision step rounds them.
        {3, 3, {40000.3f, -1.7f, 39999.9f, 12345.6f, 77777.7f, -3.3f, 40000.1f, 9.9f, 50001.f},
         1e5f, 0.5f},
        {2, 3, {3e7f, -2e7f, 1e7f, 1.5e7f, -3e7f, 2e7f}, 1e6f, 100.0f},
    };
    for (const auto& c : cases) {
        TestImage src(9, 7, k24, 3), des(9, 7, k24, 2), want(9, 7, k24, 2);
        src.FillRandom(static_cast<uint32_t>(c.fw * 10 + c.fh));
        des.FillRandom(99);
        want.bytes = des.bytes;
        test::ref::Convolve(src, want, c.fw, c.fh, c.m.data(), c.k, c.bias);
        ops.AppalyFilter(src.bitmap, des.bitmap, c.fw, c.fh, c.m.data(), c.k, c.bias);
        EXPECT_EQ(des.bytes, want.bytes) << c.fw << "x" << c.fh;
    }
}

TEST(Convolution, SmallKernelsAgreeWithTheLongWayOnManySizes) {
    // Kernels whose sums stay below 2^15 run through 16-bit sums; one whose
    // sums may reach 2^15 does not. Sizes cross the run length, the
    // window's reach and single rows and columns.
    struct Kernel {
        int16_t fw, fh;
        std::vector<float> m;
        float k, bias;
    } kernels[] = {
        {3, 3, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1.0f, 0.0f},
        {3, 3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16.0f, 0.0f},
        {3, 3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1.0f, 128.0f},
        {3, 3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0.9f, -3.5f},
        {5, 5, std::vector<float>(25, 1.0f), 25.0f, 0.0f},
        {2, 3, {64, -32, 0, 0, -31, 0}, 1.0f, 0.0f},     // 255 x 127: just below 2^15
        {2, 3, {64, -32, 0, 0, -32, 1}, 7.0f, 1.0f},     // 255 x 129: above 2^15
        {1, 1, {-3.0f}, -1.0f, 0.0f},
        {4, 1, {2, 0, -1, 1}, 1.0f, 0.0f},
        {3, 3, {0, -1, 0, -1, 5.5f, -1, 0, -1, 0}, 1.0f, 0.0f},
        // Fractional weights: 16-bit fixed point where every weight has a
        // form checked on all bytes, the double steps otherwise.
        {3, 3, std::vector<float>(9, 1.0f / 9.0f), 1.0f, 0.0f},
        {3, 3, {0.0625f, 0.125f, 0.0625f, 0.125f, 0.25f, 0.125f, 0.0625f, 0.125f, 0.0625f},
         1.0f, 0.5f},
        {3, 2, {-0.3f, 1.7f, 0.1f, -1.0f / 7.0f, 2.0f / 3.0f, -0.05f}, 0.6f, 17.0f},
        {2, 2, {1e-9f, 0.5f, -0.25f, 0.75f}, 1.0f, 0.0f},   // a product within 2^-28 of 0
        {2, 1, {100.25f, -99.75f}, 1.0f, 0.0f},              // beyond the fixed-point range
        {5, 3, std::vector<float>(15, -1.0f / 15.0f), -1.0f, 0.0f},
        // Integer weights whose sums need 32 bits.
        {5, 5, {1, 4,  7,  4,  1, 4, 16, 26, 16, 4, 7, 26, 41,
                26, 7, 4, 16, 26, 16, 4, 1, 4,  7,  4, 1}, 273.0f, 0.0f},
        {3, 1, {-300, 20000, -300}, 1.0f, -2e6f},
    };
    struct Size {
        int32_t w, h, pad;
        PixelFormat f;
    } sizes[] = {{150, 9, 5, k24}, {1, 6, 2, k24}, {7, 1, 0, k24}, {2, 2, 0, k24},
                 {131, 4, 3, k32}, {60, 50, 0, k24}};
    uint32_t seed = 1;
    for (const auto& kn : kernels)
        for (const auto& sz : sizes) {
            TestImage src(sz.w, sz.h, sz.f, sz.pad), des(sz.w, sz.h, sz.f, sz.pad),
                want(sz.w, sz.h, sz.f, sz.pad);
            src.FillRandom(seed++);
            des.FillRandom(seed++);
            want.bytes = des.bytes;
            test::ref::Convolve(src, want, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            ops.AppalyFilter(src.bitmap, des.bitmap, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            ASSERT_EQ(des.bytes, want.bytes) << kn.fw << "x" << kn.fh << " on " << sz.w << "x"
                                             << sz.h;
        }
}

// Kernels of every shape the filter plans for: integer kernels summed cell
// by cell (16- and 32-bit), as runs of equal weight, as outer products of
// two integer vectors (up to the largest exact sums), and fractional ones.
struct KernelCase {
    const char* name;
    int16_t fw, fh;
    std::vector<float> m;
    float k, bias;
    bool everyExecution = false;
};

std::vector<float> Disc(int32_t fw, int32_t fh, int32_t inner, float weight, bool graded) {
    std::vector<float> m(static_cast<size_t>(fw) * static_cast<size_t>(fh));
    const int32_t rx = fw / 2, ry = fh / 2, r2 = rx * ry;
    for (int32_t j = 0; j < fh; ++j)
        for (int32_t i = 0; i < fw; ++i) {
            const int32_t dx = i - rx, dy = j - ry, d2 = dx * dx + dy * dy;
            const float w = graded ? weight - static_cast<float>(std::abs(dy) / 2) : weight;
            m[static_cast<size_t>(j * fw + i)] = d2 <= r2 && d2 >= inner * inner ? w : 0.0f;
        }
    return m;
}

std::vector<float> Outer(const std::vector<float>& u, const std::vector<float>& v) {
    std::vector<float> m;
    for (float b : v)
        for (float a : u) m.push_back(a * b);
    return m;
}

std::vector<float> RandomIntegers(int32_t count, int32_t lo, int32_t hi, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<float> m(static_cast<size_t>(count));
    for (float& w : m) w = static_cast<float>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    return m;
}

std::vector<KernelCase> PlannedKernels() {
    const std::vector<float> tent{1, 3, 5, 7, 5, 3, 1}, ramp{-2, 0, 1, 4, 0, 3};
    return {
        {"ring", 15, 15, Disc(15, 15, 4, 1.0f, false), 130.0f, 0.0f},
        {"graded disc", 9, 7, Disc(9, 7, 0, 5.0f, true), 1.0f, -3000.0f, true},
        {"negative ring", 17, 9, Disc(17, 9, 2, -3.0f, false), -50.0f, 200.5f},
        {"box", 9, 9, std::vector<float>(81, 1.0f), 81.0f, 0.0f},
        {"even box", 16, 10, std::vector<float>(160, 2.0f), 320.0f, 1.0f},
        {"tent", 7, 7, Outer(tent, tent), 625.0f, 0.0f, true},
        {"signed outer", 6, 5, Outer(ramp, {3, -1, 0, 2, 1}), 7.0f, 128.0f},
        {"row", 31, 1, std::vector<float>(31, 1.0f), 31.0f, 0.0f},
        {"column", 1, 25, std::vector<float>(25, 3.0f), 75.0f, 0.0f},
        {"widest exact outer", 16, 16, std::vector<float>(256, 256.0f), 65536.0f, 0.0f},
        // 255 x the sum of weights just at 2^24, and just beyond it.
        {"widest exact", 2, 2, std::vector<float>(4, 16448.0f), 65792.0f, 0.0f},
        {"beyond exact", 2, 2, std::vector<float>(4, 16449.0f), 65796.0f, 0.0f},
        {"dense 16-bit", 5, 5, RandomIntegers(25, -5, 5, 1), 3.0f, 100.0f, true},
        {"dense 32-bit", 7, 5, RandomIntegers(35, -900, 900, 2), 2000.0f, 128.0f, true},
        {"fractional", 3, 3, {0.1f, 0.2f, 0.1f, 0.2f, 0.4f, 0.2f, 0.1f, 0.2f, 0.1f}, 1.0f, 0.0f, true},
        // Divisors that are powers of two, with and without a bias, and
        // biases and quotients past what the lanes take.
        {"four neighbours", 3, 3, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 4.0f, 0.0f, true},
        {"binomial", 5, 5, Outer({1, 4, 6, 4, 1}, {1, 4, 6, 4, 1}), 256.0f, 128.0f, true},
        {"binomial half bias", 5, 5, Outer({1, 4, 6, 4, 1}, {1, 4, 6, 4, 1}), 256.0f, 0.5f},
        {"signed half", 3, 3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0.5f, -100.0f, true},
        {"negative eighth", 3, 2, {1, 2, 3, -4, 5, 6}, -8.0f, 255.0f},
        {"tiny divisor", 3, 3, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 1.0f / 1024.0f, -2e5f},
        {"beyond lanes", 3, 3, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 1.0f / 65536.0f, 0.0f},
        {"huge bias", 3, 3, {0, 1, 0, 1, 0, 1, 0, 1, 0}, 4.0f, 3e9f},
    };
}

TEST(Convolution, EveryPlanAgreesWithTheLongWayAtEveryThreadCountAndTarget) {
    // Images tall enough for several bands of rows; odd widths, padded rows,
    // 32-bit pixels walked as 3-byte ones.
    struct Size {
        int32_t w, h, pad;
        PixelFormat f;
    };
    const std::vector<Size> banded{{181, 120, 3, k24}, {40, 33, 0, k32}};
    const std::vector<Size> small{{61, 47, 3, k24}, {40, 33, 0, k32}};
    uint32_t seed = 40;
    for (const KernelCase& kn : PlannedKernels())
        for (const Size& sz : kn.everyExecution ? banded : small) {
            TestImage src(sz.w, sz.h, sz.f, sz.pad), want(sz.w, sz.h, sz.f, sz.pad);
            src.FillRandom(seed++);
            want.FillRandom(seed++);
            const std::vector<uint8_t> before = want.bytes;
            test::ref::Convolve(src, want, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            auto check = [&](const std::string& target, int32_t threads) {
                TestImage des(sz.w, sz.h, sz.f, sz.pad);
                des.bytes = before;
                ops.AppalyFilter(src.bitmap, des.bitmap, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
                ASSERT_EQ(des.bytes, want.bytes) << kn.name << " " << target << " " << threads;
            };
            // One kernel of each plan under every execution, the others once.
            if (kn.everyExecution) test::ForEachExecution(check);
            else check("default", GetThreadCount());
        }
}

TEST(Convolution, KernelsLargerThanTheImage) {
    // Every pixel has cells outside the image, on every side.
    std::vector<KernelCase> kernels = {
        {"ring", 41, 35, Disc(41, 35, 9, 1.0f, false), 600.0f, 0.0f},
        {"outer", 45, 9, Outer(std::vector<float>(45, 1.0f), {1, 2, 3, 4, 5, 4, 3, 2, 1}), 1000.0f, 0.0f},
        {"graded", 23, 31, Disc(23, 31, 3, 9.0f, true), 1.0f, -2000.0f},
        {"dense 32-bit", 9, 11, RandomIntegers(99, -300, 300, 7), 5000.0f, 64.0f},
        {"dense 16-bit", 11, 9, RandomIntegers(99, -1, 1, 8), 1.0f, 0.0f},
    };
    for (const KernelCase& kn : kernels)
        for (int32_t w : {1, 2, 9, 19, 40}) {
            TestImage src(w, 30, k24, 1), des(w, 30, k24, 1), want(w, 30, k24, 1);
            src.FillRandom(static_cast<uint32_t>(w));
            test::ref::Convolve(src, want, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            ops.AppalyFilter(src.bitmap, des.bitmap, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            EXPECT_EQ(des.bytes, want.bytes) << kn.name << " width " << w;
        }
}

TEST(Convolution, SourceAndDestinationInTheSameMemoryGiveTheSameBytesAtEveryThreadCount) {
    // Two bitmaps over one buffer, the destination a row below the source:
    // rows written early are read again later, so the rows stay in order.
    const std::vector<KernelCase> all = PlannedKernels();
    for (const std::string name : {"graded disc", "tent", "dense 16-bit"}) {
        const KernelCase& kn = *std::find_if(all.begin(), all.end(),
                                             [&](const KernelCase& k) { return k.name == name; });
        TestImage base(150, 140, k24);
        base.FillRandom(9);
        std::vector<uint8_t> first;
        test::ForEachThreadCount([&](int32_t threads) {
            std::vector<uint8_t> bytes = base.bytes;
            Bitmap src(150, 139, base.stride, k24, bytes.data());
            Bitmap des(150, 139, base.stride, k24, bytes.data() + base.stride);
            ops.AppalyFilter(src, des, kn.fw, kn.fh, kn.m.data(), kn.k, kn.bias);
            if (first.empty()) first = bytes;
            EXPECT_EQ(bytes, first) << kn.name << " " << threads;
        });
        EXPECT_NE(first, base.bytes);
    }
}

TEST(Convolution, WideIntegerSumsThroughTheFinishingTable) {
    // Enough pixels for a table of every 32-bit sum's divided and shifted byte.
    TestImage src(460, 400, k24), des(460, 400, k24), want(460, 400, k24);
    src.FillRandom(21);
    const float m[2] = {128.0f, -1.0f};
    test::ref::Convolve(src, want, 1, 2, m, 3.0f, -5.5f);
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 2, m, 3.0f, -5.5f);
    EXPECT_EQ(des.bytes, want.bytes);
}

TEST(Convolution, FractionalWeightsOverEveryByte) {
    // Two cells over every byte value paired with a second one, with random
    // weights of either sign: truncations of negative running sums and
    // every byte of the fixed-point forms are exercised.
    TestImage src(256, 2, k24), des(256, 2, k24), want(256, 2, k24);
    for (int32_t x = 0; x < 256; ++x)
        for (int32_t c = 0; c < 3; ++c) {
            src.Px(x, 0)[c] = static_cast<uint8_t>(x);
            src.Px(x, 1)[c] = static_cast<uint8_t>(x * (c + 2) + 7 * c);
        }
    std::mt19937 gen(5);
    for (int32_t round = 0; round < 40; ++round) {
        const float m[2] = {static_cast<float>(static_cast<int32_t>(gen() % 6001) - 3000) / 999.0f,
                            static_cast<float>(static_cast<int32_t>(gen() % 6001) - 3000) / 1013.0f};
        const float bias = round % 2 == 0 ? 0.0f : 100.0f;
        des.Fill(1);
        want.Fill(1);
        test::ref::Convolve(src, want, 1, 2, m, 1.0f, bias);
        ops.AppalyFilter(src.bitmap, des.bitmap, 1, 2, m, 1.0f, bias);
        ASSERT_EQ(des.bytes, want.bytes) << m[0] << " " << m[1];
    }
}

TEST(Convolution, ArgumentsOutsideTheContract) {
    TestImage src(6, 5, k24), des(6, 5, k24);
    src.FillRandom(1);
    // k = 0 skips the division.
    const float one = 1.0f;
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 1, &one, 0.0f, 0.0f);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(des.Px(x, y)[c], src.Px(x, y)[c]);
    // No cell at all: every filtered pixel becomes the bias, and a null
    // kernel is never read.
    ops.AppalyFilter(src.bitmap, des.bitmap, 0, 3, nullptr, 2.0f, 12.9f);
    EXPECT_EQ(des.Px(4, 4)[2], 12);
    ops.AppalyFilter(src.bitmap, des.bitmap, -3, -3, nullptr, 2.0f, 300.5f);
    EXPECT_EQ(des.Px(0, 0)[0], 255);
    // A null kernel with cells to read refuses the call.
    const std::vector<uint8_t> kept = des.bytes;
    EXPECT_EQ(ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, nullptr, 1.0f, 0.0f), 1);
    EXPECT_EQ(des.bytes, kept);
    // Sums beyond the 32-bit range, and NaN, have a defined result.
    const float huge[1] = {std::numeric_limits<float>::max()};
    const float nan[1] = {std::numeric_limits<float>::quiet_NaN()};
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 1, huge, 1.0f, 0.0f);
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 1, nan, 1.0f, 0.0f);
    ops.AppalyFilter(src.bitmap, des.bitmap, 1, 1, &one, std::nanf(""), 0.0f);
    EXPECT_EQ(des.Px(2, 2)[0], 0);
}

}  // namespace
}  // namespace kivrel
