#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <random>
#include <vector>

#include "filter/reference.h"
#include "filter/rank_kernels.h"
#include "support/execution.h"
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
    // 3 x 3 to 9 x 9 windows take their own path inside the image; images
    // with and without such an inside, 32-bit images walked as 3-byte
    // pixels, padded rows, full-range and few-valued bytes.
    struct Size {
        int32_t w, h, pad;
        PixelFormat f;
    } sizes[] = {{1, 1, 0, k24},  {1, 9, 2, k24},  {9, 1, 0, k24},  {2, 7, 1, k24},
                 {4, 4, 0, k24},  {5, 5, 3, k24},  {6, 6, 0, k24},  {47, 13, 2, k24},
                 {23, 6, 0, k32}, {301, 6, 1, k24}};
    uint32_t seed = 11;
    for (const int16_t size : {int16_t{3}, int16_t{5}, int16_t{7}, int16_t{9}})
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

// Every ranker (presorted networks, the general network, the histograms in 16-
// and 32-bit counts, stripes of many columns) against the long way, at every
// thread count and vector target: random and few-valued bytes, odd and wide
// sizes, padded rows, 4-byte pixels walked as 3-byte ones, windows wider or
// taller than the image.
TEST(Median, EveryRankerAgreesWithTheLongWayInEveryExecution) {
    struct Case {
        int32_t w, h, pad;
        PixelFormat f;
        int16_t fw, fh;
        bool fewValues;
    } cases[] = {
        {37, 13, 1, k24, 3, 3, false},   {21, 9, 0, k32, 5, 5, true},
        {13, 9, 2, k24, 7, 7, false},   {13, 8, 1, k24, 9, 9, true},
        {131, 12, 1, k24, 7, 7, true},  {77, 10, 0, k32, 7, 7, false},
        {140, 14, 2, k24, 9, 9, false}, {90, 11, 0, k32, 9, 9, true},
        {17, 12, 3, k32, 10, 10, false}, {20, 13, 0, k24, 15, 15, true},
        {11, 13, 1, k24, 31, 31, false}, {9, 6, 2, k24, 63, 63, false},
        {25, 11, 1, k32, 63, 9, true},   {7, 15, 0, k24, 2, 40, false},
        {21, 10, 1, k24, 16, 6, false},  {9, 13, 0, k24, 1, 63, true},
        {515, 3, 1, k24, 11, 9, false}, {600, 2, 0, k24, 35, 3, true},
        {5, 3, 0, k24, 63, 62, false},   {2, 2, 1, k24, 12, 9, false},
        {1100, 3, 1, k24, 5, 5, false},  {1031, 3, 2, k32, 3, 3, true},
        // 3 x 3 windows: rows ranked in pairs and alone, images of one to
        // three pixels across or down.
        {66, 9, 3, k32, 3, 3, false},   {41, 8, 1, k24, 3, 3, true},
        {3, 3, 0, k24, 3, 3, false},    {2, 7, 1, k24, 3, 3, false},
        {9, 2, 2, k32, 3, 3, false},    {1, 5, 0, k24, 3, 3, false},
        {7, 1, 1, k24, 3, 3, false},
    };
    const int32_t thresholds[5][2] = {{30, 9}, {600, -3}, {-700, 2000}, {-5, 100000}, {513, 511}};
    uint32_t seed = 101;
    for (const Case& c : cases) {
        TestImage src(c.w, c.h, c.f, c.pad), before(c.w, c.h, c.f, c.pad), want(c.w, c.h, c.f, c.pad);
        src.FillRandom(seed++);
        if (c.fewValues)
            for (auto& b : src.bytes) b = static_cast<uint8_t>(b % 4 * 70 + b % 2);
        before.FillRandom(seed++);
        want.bytes = before.bytes;
        test::ref::Median(src, want, c.fw, c.fh, c.h);
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            TestImage des(c.w, c.h, c.f, c.pad), th(c.w, c.h, c.f, c.pad);
            des.bytes = before.bytes;
            th.bytes = before.bytes;
            ASSERT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, c.fw, c.fh), c.fw * c.fh);
            ASSERT_EQ(des.bytes, want.bytes)
                << c.fw << "x" << c.fh << " on " << c.w << "x" << c.h << " " << target << " "
                << threads;
            // Thresholds inside and beyond the bytes' range either way.
            const int32_t low = thresholds[seed % 5][0], high = thresholds[seed % 5][1];
            ops.AppalyMedianFilterWithTH(src.bitmap, th.bitmap, c.fw, c.fh, low, high);
            for (int32_t y = 0; y + 1 < c.h; ++y)
                for (int32_t x = 0; x + 1 < c.w; ++x)
                    for (int32_t k = 0; k < 3; ++k) {
                        const int64_t m = want.Px(x, y, 3)[k], own = src.Px(x, y, 3)[k];
                        ASSERT_EQ(th.Px(x, y, 3)[k], m > own - low && m < own + high ? m : own)
                            << c.fw << "x" << c.fh << " " << target << " " << threads << " "
                            << low << " " << high;
                    }
            ASSERT_EQ(std::vector<uint8_t>(th.bytes.end() - th.stride, th.bytes.end()),
                      std::vector<uint8_t>(before.bytes.end() - th.stride, before.bytes.end()));
        });
    }
}

// Windows of 2^16 cells and more count in 32 bits: the cells outside the
// image (all repeating the pixel) outnumber those inside.
TEST(Median, WindowsOfMoreThanSixtyFiveThousandCells) {
    TestImage src(11, 7, k24, 1), des(11, 7, k24, 2);
    src.FillRandom(21);
    des.Fill(3);
    const int16_t fw = 301, fh = 219;  // 65919 cells
    ASSERT_EQ(ops.AppalyMedianFilter(src.bitmap, des.bitmap, fw, fh), fw * fh);
    const int32_t n = fw * fh, index = n / 2 + 1;
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 10; ++x)
            for (int32_t k = 0; k < 3; ++k) {
                // Every pixel of the image lies in the window; the rest of
                // the cells take the pixel's own value.
                std::vector<uint8_t> v;
                for (int32_t r = 0; r < 7; ++r)
                    for (int32_t q = 0; q < 11; ++q) v.push_back(src.Px(q, r)[k]);
                const int32_t own = src.Px(x, y)[k];
                const int32_t outside = n - 77;
                int32_t below = 0;
                int32_t value = 0;
                for (; value < 256; ++value) {
                    const int32_t here = static_cast<int32_t>(std::count(v.begin(), v.end(), value)) +
                                         (value == own ? outside : 0);
                    if (below + here > index) break;
                    below += here;
                }
                ASSERT_EQ(des.Px(x, y)[k], value) << x << "," << y;
            }
}

// The vector networks against their plain forms on random planes, lengths
// that are not a multiple of any lane count included.
TEST(Median, NetworkKernelsMatchTheirPlainForms) {
    std::mt19937 gen(9);
    const filter::RankNetwork network(49, filter::PickedIndex(49));
    for (const std::size_t len : {std::size_t{1}, std::size_t{63}, std::size_t{200}, std::size_t{768}}) {
        const std::size_t stride = 800;
        std::vector<uint8_t> bytes(stride * 49);
        std::vector<float> floats(stride * 49);
        for (auto& b : bytes) b = static_cast<uint8_t>(gen() % 7 * 40);
        for (std::size_t e = 0; e < floats.size(); ++e)
            floats[e] = gen() % 5 == 0 ? (gen() % 2 ? 0.0f : -0.0f) : static_cast<float>(gen() % 9) - 4.0f;
        std::vector<uint8_t> wantBytes = bytes;
        std::vector<float> wantFloats = floats;
        filter::reference::ApplyNetwork(network.Pairs(), network.Count(), wantBytes.data(), stride, len);
        filter::reference::ApplyNetwork(network.Pairs(), network.Count(), wantFloats.data(), stride, len);
        // Presorted 5 x 5 windows over rows of random bytes.
        std::vector<uint8_t> rows(5 * (len + 12));
        for (auto& b : rows) b = static_cast<uint8_t>(gen());
        const uint8_t* r[5];
        for (std::size_t j = 0; j < 5; ++j) r[j] = rows.data() + j * (len + 12);
        std::vector<uint8_t> planes5(5 * (len + 12)), want5(len);
        filter::reference::Presort<5, 5>::SortColumns(r, planes5.data(), len + 12, len + 12);
        filter::reference::Presort<5, 5>::Rank(planes5.data(), len + 12, want5.data(), len);
        // Presorted 7 x 7 windows, few values (ties) in every other row.
        std::vector<uint8_t> rows7(7 * (len + 18));
        for (std::size_t e = 0; e < rows7.size(); ++e)
            rows7[e] = static_cast<uint8_t>(e / (len + 18) % 2 ? gen() % 3 * 90 : gen());
        const uint8_t* r7[7];
        for (std::size_t j = 0; j < 7; ++j) r7[j] = rows7.data() + j * (len + 18);
        std::vector<uint8_t> planes7(7 * (len + 18)), want7(len);
        filter::reference::Presort<7, 7>::SortColumns(r7, planes7.data(), len + 18, len + 18);
        filter::reference::Presort<7, 7>::Rank(planes7.data(), len + 18, want7.data(), len);
        for (std::size_t e = 0; e < len; ++e) {
            std::vector<uint8_t> window;
            for (std::size_t i = 0; i < 7; ++i)
                for (std::size_t j = 0; j < 7; ++j) window.push_back(r7[j][e + 3 * i]);
            std::sort(window.begin(), window.end());
            ASSERT_EQ(want7[e], window[static_cast<std::size_t>(filter::PickedIndex(49))]) << e;
        }
        // And 9 x 9.
        std::vector<uint8_t> rows9(9 * (len + 24));
        for (std::size_t e = 0; e < rows9.size(); ++e)
            rows9[e] = static_cast<uint8_t>(e / (len + 24) % 3 ? gen() : gen() % 4 * 60);
        const uint8_t* r9[9];
        for (std::size_t j = 0; j < 9; ++j) r9[j] = rows9.data() + j * (len + 24);
        std::vector<uint8_t> planes9(9 * (len + 24)), want9(len);
        filter::reference::Presort<9, 9>::SortColumns(r9, planes9.data(), len + 24, len + 24);
        filter::reference::Presort<9, 9>::Rank(planes9.data(), len + 24, want9.data(), len);
        for (std::size_t e = 0; e < len; ++e) {
            std::vector<uint8_t> window;
            for (std::size_t i = 0; i < 9; ++i)
                for (std::size_t j = 0; j < 9; ++j) window.push_back(r9[j][e + 3 * i]);
            std::sort(window.begin(), window.end());
            ASSERT_EQ(want9[e], window[static_cast<std::size_t>(filter::PickedIndex(81))]) << e;
        }
        // The threshold choice for thresholds from -512 to 512.
        std::vector<uint8_t> ranked(len), own(len);
        for (std::size_t e = 0; e < len; ++e) {
            ranked[e] = static_cast<uint8_t>(gen());
            own[e] = static_cast<uint8_t>(gen() % 2 ? ranked[e] + gen() % 9 - 4 : gen());
        }
        const int32_t low = static_cast<int32_t>(gen() % 1025) - 512;
        const int32_t high = static_cast<int32_t>(gen() % 1025) - 512;
        std::vector<uint8_t> wantNear(len);
        filter::reference::PickNear(ranked.data(), own.data(), wantNear.data(), len, low, high);
        test::ForEachSimdTarget([&](const std::string& target) {
            std::vector<uint8_t> near(len);
            filter::PickNear(ranked.data(), own.data(), near.data(), len, low, high);
            EXPECT_EQ(near, wantNear) << target << " " << low << " " << high;
            std::vector<uint8_t> b = bytes;
            std::vector<float> f = floats;
            filter::ApplyNetwork(network.Pairs(), network.Count(), b.data(), stride, len);
            filter::ApplyNetwork(network.Pairs(), network.Count(), f.data(), stride, len);
            EXPECT_EQ(b, wantBytes) << target << " " << len;
            for (std::size_t e = 0; e < f.size(); ++e)
                ASSERT_EQ(std::signbit(f[e]), std::signbit(wantFloats[e])) << target << " " << e;
            EXPECT_EQ(f, wantFloats) << target << " " << len;
            std::vector<uint8_t> p5(planes5.size()), out5(len);
            filter::SortColumns5(r, p5.data(), len + 12, len + 12, r[0]);
            filter::Rank5(p5.data(), len + 12, out5.data(), len);
            EXPECT_EQ(p5, planes5) << target;
            EXPECT_EQ(out5, want5) << target;
            std::vector<uint8_t> p7(planes7.size()), out7(len);
            filter::SortColumns7(r7, p7.data(), len + 18, len + 18, r7[0]);
            filter::Rank7(p7.data(), len + 18, out7.data(), len);
            EXPECT_EQ(p7, planes7) << target;
            EXPECT_EQ(out7, want7) << target;
            std::vector<uint8_t> p9(planes9.size()), out9(len);
            filter::SortColumns9(r9, p9.data(), len + 24, len + 24, r9[0]);
            filter::Rank9(p9.data(), len + 24, out9.data(), len);
            EXPECT_EQ(p9, planes9) << target;
            EXPECT_EQ(out9, want9) << target;
        });
    }
}

// The 7 x 7 selection network is written out rather than built at compile
// time: the 0-1 check the builder makes, repeated on it. Every window of
// sorted columns of 0s and 1s (column i with d_i ones at its top) must leave
// at the output wire 1 exactly where at most the picked index of the 49
// values are 0; a network that passes gives the picked rank for every input.
TEST(Median, SevenBySevenNetworkPassesTheZeroOneCheck) {
    constexpr int32_t kFW = 7, kFH = 7, kInputs = 8 * 8 * 8 * 8 * 8 * 8 * 8;
    constexpr std::size_t kWords = kInputs / 64;
    const auto& net = filter::PresortNetwork<7, 7>::kNet;
    const int32_t index = filter::PickedIndex(kFW * kFH);
    std::vector<std::vector<uint64_t>> wire(kFW * kFH, std::vector<uint64_t>(kWords));
    std::vector<uint64_t> picked(kWords);
    for (int32_t m = 0; m < kInputs; ++m) {
        int32_t ones = 0;
        for (int32_t i = 0, rest = m; i < kFW; ++i, rest /= kFH + 1) {
            const int32_t d = rest % (kFH + 1);
            ones += d;
            for (int32_t j = kFH - d; j < kFH; ++j)
                wire[static_cast<std::size_t>(i * kFH + j)][static_cast<std::size_t>(m / 64)] |=
                    uint64_t{1} << (m % 64);
        }
        if (kFW * kFH - ones <= index)
            picked[static_cast<std::size_t>(m / 64)] |= uint64_t{1} << (m % 64);
    }
    for (int32_t c = 0; c < net.windowCount; ++c) {
        const filter::Exchange3& e = net.window[static_cast<std::size_t>(c)];
        auto& lo = wire[e.lo];
        auto& hi = wire[e.hi];
        for (std::size_t k = 0; k < kWords; ++k) {
            const uint64_t a = lo[k], b = hi[k];
            lo[k] = a & b;
            hi[k] = a | b;
        }
    }
    EXPECT_TRUE(wire[static_cast<std::size_t>(net.out)] == picked);
    // The column network sorts every column of 7 bytes of 0s and 1s.
    for (int32_t m = 0; m < 128; ++m) {
        uint8_t v[kFH];
        for (int32_t j = 0; j < kFH; ++j) v[j] = static_cast<uint8_t>((m >> j) & 1);
        for (int32_t c = 0; c < net.columnCount; ++c) {
            const filter::Exchange3& e = net.column[static_cast<std::size_t>(c)];
            const uint8_t a = v[e.lo], b = v[e.hi];
            v[e.lo] = std::min(a, b);
            v[e.hi] = std::max(a, b);
        }
        EXPECT_TRUE(std::is_sorted(v, v + kFH)) << m;
    }
}

// The 3 x 3 kernel, one and two output rows, against the nine bytes of each
// window sorted: lengths around the lane counts and the run length, rows
// with few values (ties) and with every byte.
TEST(Median, ThreeByThreeKernelMatchesTheLongWay) {
    std::mt19937 gen(33);
    const std::size_t run = filter::kRank3x3Run;
    for (const std::size_t len : {std::size_t{1}, std::size_t{3}, std::size_t{10}, std::size_t{58},
                                  std::size_t{59}, std::size_t{64}, std::size_t{127}, run - 5,
                                  run + 1, 2 * run + 70}) {
        for (const bool fewValues : {false, true}) {
            // Each row exactly len + 6 bytes long, so that any read past them
            // shows under the address sanitizer.
            std::vector<std::vector<uint8_t>> in(6, std::vector<uint8_t>(len + 6));
            for (auto& row : in)
                for (auto& b : row)
                    b = static_cast<uint8_t>(fewValues ? gen() % 3 * 120 : gen());
            filter::Rows3x3 rows;
            for (std::size_t j = 0; j < 4; ++j) rows.in[j] = in[j].data();
            rows.ahead[0] = in[4].data();
            rows.ahead[1] = in[5].data();
            // Plain ranks, then the threshold choice with a range around the
            // own byte, one beyond the bytes and an empty one.
            const int32_t thresholds[4][3] = {{0, 0, 0}, {1, 30, 9}, {1, -5, 300}, {1, 2, -200}};
            for (const int32_t outputs : {1, 2})
                for (const auto& [threshold, low, high] : thresholds) {
                    rows.threshold = threshold != 0;
                    rows.low = low;
                    rows.high = high;
                    std::vector<uint8_t> want0(len), want1(len, 7);
                    rows.out[0] = want0.data();
                    rows.out[1] = outputs == 2 ? want1.data() : nullptr;
                    filter::reference::Rank3x3(rows, len);
                    test::ForEachSimdTarget([&](const std::string& target) {
                        std::vector<uint8_t> out0(len), out1(len, 7);
                        rows.out[0] = out0.data();
                        rows.out[1] = outputs == 2 ? out1.data() : nullptr;
                        filter::Rank3x3(rows, len);
                        ASSERT_EQ(out0, want0) << target << " " << len << " " << outputs << " " << low;
                        ASSERT_EQ(out1, want1) << target << " " << len << " " << outputs << " " << low;
                    });
                }
        }
    }
}

// The threshold choice on every pair of ranked and own bytes, for thresholds
// at and around the edges of the byte range and empty ranges, in every
// vector form; in place and with the destination overlapping the own bytes
// a few bytes on (taken in order, as written before read).
TEST(Median, ThresholdChoiceMatchesItsPlainFormOnEveryPair) {
    std::vector<uint8_t> ranked(65536 + 7), own(65536 + 7);
    for (std::size_t e = 0; e < 65536; ++e) {
        ranked[e] = static_cast<uint8_t>(e >> 8);
        own[e] = static_cast<uint8_t>(e);
    }
    const int32_t pairs[][2] = {{0, 0},     {1, 1},      {-512, 512}, {512, -512}, {256, 256},
                                {255, 255}, {-254, 300}, {-255, -1},  {30, 9},     {2, -200},
                                {-100, 90}, {-300, 512}, {40, 3},     {1, 2}};
    for (const auto& [low, high] : pairs) {
        std::vector<uint8_t> want(ranked.size());
        filter::reference::PickNear(ranked.data(), own.data(), want.data(), ranked.size(), low, high);
        test::ForEachSimdTarget([&](const std::string& target) {
            std::vector<uint8_t> got(ranked.size());
            filter::PickNear(ranked.data(), own.data(), got.data(), ranked.size(), low, high);
            ASSERT_EQ(got, want) << target << " " << low << " " << high;
            for (const std::size_t shift : {std::size_t{0}, std::size_t{3}}) {
                std::vector<uint8_t> wantBuf(own), gotBuf(own);
                filter::reference::PickNear(ranked.data(), wantBuf.data(), wantBuf.data() + shift,
                                            65536, low, high);
                filter::PickNear(ranked.data(), gotBuf.data(), gotBuf.data() + shift, 65536, low,
                                 high);
                ASSERT_EQ(gotBuf, wantBuf) << target << " " << low << " " << high << " " << shift;
            }
        });
    }
}

// Two bitmaps over one buffer: windows read rows that earlier rows wrote, so
// such a pair is ranked row after row, the same at every thread count and on
// every target.
TEST(Median, SourceAndDestinationInTheSameMemoryGiveTheSameBytesEverywhere) {
    for (const int16_t size : {int16_t{3}, int16_t{5}, int16_t{7}})
        for (const int32_t rowsBelow : {0, 1}) {
            TestImage base(37, 14, k24, 2);
            base.FillRandom(static_cast<uint32_t>(size * 3 + rowsBelow));
            const int32_t h = 14 - rowsBelow;
            std::vector<uint8_t> first;
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                std::vector<uint8_t> bytes = base.bytes;
                Bitmap src(37, h, base.stride, k24, bytes.data());
                Bitmap des(37, h, base.stride, k24,
                           bytes.data() + static_cast<size_t>(rowsBelow) * static_cast<size_t>(base.stride));
                ops.AppalyMedianFilter(src, des, size, size);
                ops.AppalyMedianFilterWithTH(src, des, size, size, 50, 20);
                if (first.empty()) first = bytes;
                ASSERT_EQ(bytes, first) << size << " " << rowsBelow << " " << target << " " << threads;
            });
            EXPECT_NE(first, base.bytes);
        }
}

// The weighted form's rankers (network in float lanes, per-pixel selection
// for large or non-finite kernels, byte ranking for one weight) in every
// execution.
TEST(Median, WeightedFormIsTheSameInEveryExecution) {
    struct Case {
        int16_t fw, fh;
        bool uniform, special;
    } cases[] = {{4, 3, false, false}, {11, 10, false, false}, {3, 3, false, true}, {9, 11, true, false}};
    std::mt19937 gen(404);
    for (const Case& c : cases) {
        const size_t n = static_cast<size_t>(c.fw * c.fh);
        std::vector<float> m(n, 0.75f);
        if (!c.uniform)
            for (auto& w : m) w = gen() % 6 == 0 ? 0.0f : static_cast<float>(gen() % 3000) / 997.0f - 1.0f;
        if (c.special) m[2] = std::numeric_limits<float>::quiet_NaN();
        TestImage src(23, 9, k24, 1), before(23, 9, k24, 2), want(23, 9, k24, 2);
        src.FillRandom(static_cast<uint32_t>(n));
        before.FillRandom(5);
        want.bytes = before.bytes;
        test::ref::WeightedMedian(src, want, c.fw, c.fh, m.data(), 1.5f, 2.0f);
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            TestImage des(23, 9, k24, 2);
            des.bytes = before.bytes;
            ops.AppalyMedianFilterWithWieght(src.bitmap, des.bitmap, c.fw, c.fh, m.data(), 1.5f, 2.0f);
            ASSERT_EQ(des.bytes, want.bytes) << c.fw << "x" << c.fh << " " << target << " " << threads;
        });
    }
}

}  // namespace
}  // namespace kivrel
