#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "filter/reference.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// A 3 x 3 image holding 10, 20, ... 90, one value per pixel on every channel.
void Tens(TestImage& img) {
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t c = 0; c < 3; ++c)
                img.Px(x, y)[c] = static_cast<uint8_t>(10 * (1 + x + 3 * y));
}

TEST(Median, PicksOnePlaceAboveTheMiddle) {
    TestImage src(3, 3, k24), des(3, 3, k24);
    Tens(src);
    EXPECT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 3), 9);
    EXPECT_EQ(des.Px(1, 1)[0], 60);  // index 5 of the sorted nine
    const std::vector<float> ones(9, 1.0f);
    des.Fill(0);
    EXPECT_EQ(
        ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, 3, ones.data(), 1.0f, 0.0f),
        9);
    EXPECT_EQ(des.Px(1, 1)[2], 60);
    // 3 x 1 (n = 3) picks index 2, the largest; 2 x 2 the largest too.
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 1);
    EXPECT_EQ(des.Px(1, 1)[1], 60);
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 2, 2);
    EXPECT_EQ(des.Px(1, 1)[1], 50);
    // A corner repeats itself for the five cells outside: 10 x 6, 20, 40, 50.
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 3);
    EXPECT_EQ(des.Px(0, 0)[0], 10);
}

TEST(Median, ThresholdKeepsLargeCorrectionsOut) {
    struct Case {
        uint8_t centre;
        int32_t low, high;
        uint8_t want;
    } cases[] = {
        {200, 10, 10, 200},  // 100 is not above 190
        {105, 10, 10, 100},  // 95 < 100 < 115
        {110, 10, 10, 110},  // m = c - LowTH exactly keeps c
        {90, 10, 10, 90},    // m = c + HighTH exactly keeps c
        {91, 10, 10, 100},
        {1, 10, 2147483647, 1},            // c + HighTH wraps below m
        {255, -2147483647 - 1, 0, 100},    // c - LowTH wraps below m
    };
    for (const auto& c : cases) {
        TestImage src(5, 5, k24), des(5, 5, k24);
        src.Fill(100);
        for (int32_t k = 0; k < 3; ++k) src.Px(2, 2)[k] = c.centre;
        EXPECT_EQ(ops.AppalyMedianFilterWithTH(src.bitmap, des.bitmap, 3, 3, c.low, c.high), 9);
        EXPECT_EQ(des.Px(2, 2)[1], c.want) << int(c.centre);
    }
    TestImage src(5, 5, k24), des(5, 5, k24);
    src.Fill(100);
    src.Px(2, 2)[0] = 200;
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 3);
    EXPECT_EQ(des.Px(2, 2)[0], 100);
}

TEST(Median, LastColumnAndForTheThresholdFormLastRowStay) {
    TestImage src(6, 5, k24, 2), des(6, 5, k24, 2), th(6, 5, k24, 2), w(6, 5, k24, 2);
    src.FillRandom(4);
    des.Fill(7);
    th.Fill(7);
    w.Fill(7);
    const std::vector<float> ones(9, 1.0f);
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 3);
    ops.AppalyMedianFilterWithTH(src.bitmap, th.bitmap, 3, 3, 300, 300);
    ops.AppalyMedianFilterWithWieght(src.bitmap, w.bitmap, 3, 3, ones.data(), 1.0f, 0.0f);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t c = 0; c < 3; ++c) {
            EXPECT_EQ(des.Px(5, y)[c], 7);
            EXPECT_EQ(th.Px(5, y)[c], 7);
            EXPECT_EQ(w.Px(5, y)[c], 7);
        }
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(th.Px(x, 4)[0], 7);
    // Everywhere else all three forms agree (the thresholds let every value in).
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                EXPECT_EQ(th.Px(x, y)[c], des.Px(x, y)[c]);
                EXPECT_EQ(w.Px(x, y)[c], des.Px(x, y)[c]);
            }
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(w.Px(x, 4)[2], des.Px(x, 4)[2]);
    EXPECT_EQ(des.bytes[static_cast<size_t>(des.stride) - 1], 7);  // padding
}

TEST(Median, AgreesWithTheLongWayOnRandomImages) {
    std::vector<std::pair<int16_t, int16_t>> windows;
    for (int16_t fw = 1; fw <= 9; ++fw)
        for (int16_t fh = 1; fh <= 8; ++fh) windows.emplace_back(fw, fh);
    windows.insert(windows.end(), {{1, 64}, {64, 1}, {2, 32}, {15, 2}, {10, 10}, {1, 100}, {101, 1},
                                   {33, 5}, {12, 12}});
    for (const auto& [fw, fh] : windows) {
        TestImage src(11, 8, k24, 1), des(11, 8, k24, 3), want(11, 8, k24, 3);
        src.FillRandom(static_cast<uint32_t>(fw * 17 + fh));
        // Few distinct values, so that ties and repeats are common.
        for (auto& b : src.bytes) b = static_cast<uint8_t>(b % 5 * 60 + b % 2);
        des.FillRandom(3);
        want.bytes = des.bytes;
        test::ref::Median(src, want, fw, fh, 8);
        EXPECT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, fw, fh), fw * fh);
        EXPECT_EQ(des.bytes, want.bytes) << fw << "x" << fh;
        if (fw * fh <= 120) {
            std::vector<float> ones(static_cast<size_t>(fw * fh), 1.0f);
            des.FillRandom(3);
            ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, fw, fh, ones.data(), 1.0f,
                                             0.0f);
            EXPECT_EQ(des.bytes, want.bytes) << "weighted " << fw << "x" << fh;
        }
        // The threshold form: the long way's ranked value where it lies near
        // the pixel's own, the own value elsewhere, the last row untouched.
        des.FillRandom(4);
        TestImage th(11, 8, k24, 3);
        th.bytes = des.bytes;
        ops.AppalyMedianFilterWithTH(src.bitmap, th.bitmap, fw, fh, 61, 2);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 11; ++x)
                for (int32_t c = 0; c < 3; ++c) {
                    const int32_t m = want.Px(x, y)[c], own = src.Px(x, y)[c];
                    const int32_t expect = y == 7 || x == 10 ? des.Px(x, y)[c]
                                           : (m > own - 61 && m < own + 2) ? m
                                                                          : own;
                    ASSERT_EQ(th.Px(x, y)[c], expect) << fw << "x" << fh << " " << x << "," << y;
                }
    }
    // A wide image: the rows are ranked in runs of several hundred pixels.
    TestImage src(700, 3, k24, 1), des(700, 3, k24), want(700, 3, k24);
    src.FillRandom(77);
    test::ref::Median(src, want, 3, 3, 3);
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 3, 3);
    EXPECT_EQ(des.bytes, want.bytes);
}

// Windows holding more image rows than the per-row sliding takes go through
// histograms kept per image column: tall images, padded rows, 3- and 4-byte
// pixels, windows taller than the image.
TEST(Median, TallWindowsAgreeWithTheLongWay) {
    struct Case {
        int32_t w, h, pad;
        PixelFormat f;
        int16_t fw, fh;
    } cases[] = {{7, 80, 1, k24, 1, 81},  {5, 70, 0, test::k32, 3, 60}, {3, 60, 2, k24, 2, 600},
                 {6, 55, 0, k24, 4, 49},  {2, 100, 3, k24, 9, 90},       {9, 49, 0, k24, 3, 200},  
                 {1, 130, 0, k24, 5, 127}};
    uint32_t seed = 5;
    for (const auto& c : cases) {
        TestImage src(c.w, c.h, c.f, c.pad), des(c.w, c.h, c.f, c.pad), want(c.w, c.h, c.f, c.pad);
        src.FillRandom(seed++);
        for (auto& b : src.bytes) b = static_cast<uint8_t>(b % 7 * 40 + b % 3);
        des.FillRandom(seed++);
        want.bytes = des.bytes;
        test::ref::Median(src, want, c.fw, c.fh, c.h);
        EXPECT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, c.fw, c.fh), c.fw * c.fh);
        EXPECT_EQ(des.bytes, want.bytes) << c.fw << "x" << c.fh << " on " << c.w << "x" << c.h;
    }
}

TEST(Median, SquareWindowsAgreeWithTheLongWayOnManySizes) {
    // 3 x 3 and 5 x 5 windows take their own path inside the image; images
    // with and without such an inside, 32-bit images walked as 3-byte
    // pixels, padded rows, full-range and few-valued bytes.
    struct Size {
        int32_t w, h, pad;
        PixelFormat f;
    } sizes[] = {{1, 1, 0, k24},  {1, 9, 2, k24},  {9, 1, 0, k24},  {2, 7, 1, k24},
                 {4, 4, 0, k24},  {5, 5, 3, k24},  {6, 6, 0, k24},  {47, 13, 2, k24},
                 {23, 6, 0, k32}, {301, 6, 1, k24}};
    uint32_t seed = 11;
    for (const int16_t size : {int16_t{3}, int16_t{5}})
        for (const auto& sz : sizes)
            for (const bool fewValues : {false, true}) {
                TestImage src(sz.w, sz.h, sz.f, sz.pad), des(sz.w, sz.h, sz.f, sz.pad),
                    want(sz.w, sz.h, sz.f, sz.pad), th(sz.w, sz.h, sz.f, sz.pad);
                src.FillRandom(seed++);
                if (fewValues)
                    for (auto& b : src.bytes) b = static_cast<uint8_t>(b % 3 * 100 + b % 2);
                des.FillRandom(seed++);
                want.bytes = des.bytes;
                th.bytes = des.bytes;
                test::ref::Median(src, want, size, size, sz.h);
                ops.AppalyMedianFilter(src.bitmap, des.bitmap, size, size);
                ASSERT_EQ(des.bytes, want.bytes) << size << " on " << sz.w << "x" << sz.h;
                ops.AppalyMedianFilterWithTH(src.bitmap, th.bitmap, size, size, 40, 3);
                for (int32_t y = 0; y + 1 < sz.h; ++y)
                    for (int32_t x = 0; x + 1 < sz.w; ++x)
                        for (int32_t c = 0; c < 3; ++c) {
                            const int32_t m = want.Px(x, y, 3)[c], own = src.Px(x, y, 3)[c];
                            ASSERT_EQ(th.Px(x, y, 3)[c], m > own - 40 && m < own + 3 ? m : own)
                                << size << " on " << sz.w << "x" << sz.h << " at " << x << ","
                                << y;
                        }
            }
}

TEST(Median, WeightedFormAgreesWithTheLongWayOnRandomKernels) {
    struct Case {
        int16_t fw, fh;
        float k, bias;
        bool special;  // with infinite and NaN weights
    } cases[] = {{3, 3, 1.0f, 0.0f, false},   {5, 3, 2.5f, -7.25f, false},
                 {2, 2, 1.0f, 3.0f, false},   {8, 8, 0.5f, 0.0f, false},
                 {9, 8, 1.0f, 0.0f, false},   {11, 10, 1.0f, 2.0f, false},
                 {3, 3, 1.0f, 0.0f, true},    {1, 5, -1.0f, 40.0f, false}};
    for (const auto& c : cases) {
        const size_t n = static_cast<size_t>(c.fw * c.fh);
        std::vector<float> m(n);
        std::mt19937 gen(static_cast<uint32_t>(n));
        for (size_t e = 0; e < n; ++e) {
            const uint32_t r = gen() % 8;
            m[e] = r == 0   ? 0.0f
                   : r == 1 ? -0.0f
                            : static_cast<float>(gen() % 4000) / 997.0f - 1.5f;
        }
        if (c.special) {
            m[1] = std::numeric_limits<float>::infinity();
            m[4] = std::numeric_limits<float>::quiet_NaN();
            m[7] = -std::numeric_limits<float>::infinity();
        }
        TestImage src(10, 7, k24, 2), des(10, 7, k24, 1), want(10, 7, k24, 1);
        src.FillRandom(static_cast<uint32_t>(n + 5));
        src.Px(2, 3)[0] = 0;  // a zero byte under an infinite weight
        des.FillRandom(8);
        want.bytes = des.bytes;
        test::ref::WeightedMedian(src, want, c.fw, c.fh, m.data(), c.k, c.bias);
        ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, c.fw, c.fh, m.data(), c.k, c.bias);
        EXPECT_EQ(des.bytes, want.bytes) << c.fw << "x" << c.fh;
    }
}

TEST(Median, UniformPositiveKernelsAgreeWithTheLongWay) {
    // One positive weight everywhere ranks the bytes and maps the picked one.
    struct Case {
        int16_t fw, fh;
        float w, k, bias;
    } cases[] = {{3, 3, 1.0f, 1.0f, 0.0f},    {5, 5, 0.37f, 1.0f, 0.0f},
                 {4, 3, 3.3f, 2.5f, -7.25f},  {3, 3, 200.0f, 1.0f, 0.0f},  // 16-bit wrap
                 {11, 10, 1.5f, 0.7f, 3.0f},  {2, 1, 0.001f, 1.0f, 99.5f},
                 {1, 5, 1e30f, -3.0f, 0.0f}};
    for (const auto& c : cases) {
        const std::vector<float> m(static_cast<size_t>(c.fw * c.fh), c.w);
        TestImage src(13, 9, k24, 2), des(13, 9, k24, 1), want(13, 9, k24, 1);
        src.FillRandom(static_cast<uint32_t>(c.fw * 7 + c.fh));
        des.FillRandom(8);
        want.bytes = des.bytes;
        test::ref::WeightedMedian(src, want, c.fw, c.fh, m.data(), c.k, c.bias);
        EXPECT_EQ(ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, c.fw, c.fh, m.data(),
                                                   c.k, c.bias),
                  c.fw * c.fh);
        EXPECT_EQ(des.bytes, want.bytes) << c.fw << "x" << c.fh << " weight " << c.w;
    }
}

TEST(Median, WeightsDivisionAndBiasIn16Bits) {
    TestImage src(3, 3, k24), des(3, 3, k24);
    Tens(src);
    struct Case {
        float weight, k, bias;
        uint8_t want;  // from the centre's window: picked value 60 x weight
    } cases[] = {
        {1.0f, 2.0f, -30.5f, 0},    // 30 - 30.5 = -0.5 -> 0
        {2.0f, 2.0f, 0.5f, 60},     // 120 / 2 + 0.5 -> 60
        {3.0f, 4.0f, 0.0f, 45},     // 180 / 4
        {1.0f, 0.0f, 0.0f, 60},     // k = 0: no division
        {1000.0f, 1.0f, 0.0f, 0},   // 60000 held in 16 bits is negative
        {1000.0f, 300.0f, 0.0f, 0}, // divided after the 16-bit wrap
        {0.5f, 1.0f, 100.9f, 130},
    };
    for (const auto& c : cases) {
        const std::vector<float> m(9, c.weight);
        ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, 3, m.data(), c.k, c.bias);
        EXPECT_EQ(des.Px(1, 1)[0], c.want) << c.weight << " " << c.k << " " << c.bias;
    }
}

TEST(Median, ZeroWeightCellsCountAsZero) {
    // Only the centre weighs: eight zeros and one value, index 5 picks 0,
    // whatever was ranked for the pixel before.
    TestImage src(4, 3, k24), des(4, 3, k24);
    src.Fill(200);
    std::vector<float> m(9, 0.0f);
    m[4] = 1.0f;
    ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, 3, m.data(), 1.0f, 0.0f);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(des.Px(x, y)[1], 0) << x << "," << y;
    // Weights of NaN and infinity rank without harm.
    m.assign(9, std::numeric_limits<float>::quiet_NaN());
    m[2] = std::numeric_limits<float>::infinity();
    m[3] = -1.0f;
    EXPECT_EQ(ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, 3, m.data(), 1.0f, 0.0f),
              9);
}

TEST(Median, SmallAndEmptyWindows) {
    TestImage src(5, 4, k24), des(5, 4, k24);
    src.FillRandom(6);
    des.Fill(1);
    // 1 x 1 copies; 2 x 1 picks the larger of the pixel and its left neighbour.
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 1, 1);
    EXPECT_EQ(des.Px(3, 2)[1], src.Px(3, 2)[1]);
    ops.AppalyMedianFilter(src.bitmap, des.bitmap, 2, 1);
    EXPECT_EQ(des.Px(3, 2)[1], std::max(src.Px(2, 2)[1], src.Px(3, 2)[1]));
    EXPECT_EQ(des.Px(0, 2)[1], src.Px(0, 2)[1]);
    // No cell: nothing changes, whatever the kernel address.
    const std::vector<uint8_t> kept = des.bytes;
    EXPECT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, 0, 3), 0);
    EXPECT_EQ(ops.AppalyMedianFilterWithTH(src.bitmap, des.bitmap, -2, -3, 0, 0), 6);
    EXPECT_EQ(ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, -1, nullptr, 1, 0), -3);
    EXPECT_EQ(ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, 3, 3, nullptr, 1, 0), 9);
    EXPECT_EQ(des.bytes, kept);
}

}  // namespace
}  // namespace kivrel
