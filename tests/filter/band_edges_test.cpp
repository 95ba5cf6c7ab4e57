// The in-place sliding-window filters split their output rows into bands that
// share the rows around every band edge. Wide windows on images a few windows
// tall, and more threads than the image has bands, put band edges at every
// distance from the image's edges; every split must give the bytes of the
// straightforward filter.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "filter/reference.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// Smooth bytes with a little noise, so that window sums stay near the
// centre values and the edge and sharpening results are not all clamped.
void FillSmooth(TestImage& img, uint32_t seed) {
    std::mt19937 gen(seed);
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.stride; ++x)
            img.bytes[static_cast<size_t>(y) * static_cast<size_t>(img.stride) +
                      static_cast<size_t>(x)] =
                static_cast<uint8_t>(((x / 3) * 3 + y * 2 + static_cast<int32_t>(gen() % 7)) & 255);
}

TEST(SlidingWindowBands, EveryBandSplitGivesTheLongWayBytes) {
    struct Case {
        PixelFormat f;
        int32_t w, h, n;
    } cases[] = {
        {k24, 40, 33, 31},   // one output row
        {k24, 45, 64, 31},   // fewer rows than two windows: one band
        {k32, 37, 95, 31},   // bands of exactly a window at most threads
        {k24, 34, 300, 31},  // narrow: three output columns
        {k24, 68, 300, 63},  // a window taller than most bands would be
        {k32, 53, 260, 15},
        {k24, 23, 200, 3},   // many thin bands
    };
    const int32_t threadCounts[] = {1, 3, 5, 8, 16};
    for (const Case& c : cases) {
        const int32_t p = c.f == k24 ? 3 : 4;
        const int32_t x = 1, y = 2, w = c.w - 2, h = c.h - 3, n = c.n;
        TestImage base(c.w, c.h, c.f, 3);
        FillSmooth(base, static_cast<uint32_t>(c.w * 7 + c.n));
        const int32_t level = 997;
        std::vector<std::pair<std::function<void(Bitmap&)>, std::vector<uint8_t>>> forms;
        auto expect = [&](std::function<void(Bitmap&)> op, bool invert,
                          const std::function<void(TestImage&)>& ref) {
            TestImage want(c.w, c.h, c.f, 3);
            want.bytes = base.bytes;
            if (invert) test::ref::Negate(want, p);
            ref(want);
            forms.emplace_back(std::move(op), want.bytes);
        };
        expect([&](Bitmap& b) { ops.FastRegularBlurImage(b, x, y, w, h, n); }, false,
               [&](TestImage& t) { test::ref::Blur(t, p, {0, 1, 2}, x, y, w, h, n); });
        expect([&](Bitmap& b) { ops.BlurImage(b, x, y, w, h, n); }, false,
               [&](TestImage& t) { test::ref::Blur(t, p, {0, 1, 2}, x, y, w, h, n); });
        expect([&](Bitmap& b) { ops.FastRegularBlurImage(b, x, y, w, h, n, 1); }, false,
               [&](TestImage& t) { test::ref::Blur(t, p, {1}, x, y, w, h, n); });
        expect([&](Bitmap& b) { ops.FastEdgeDetectImage(b, x, y, w, h, n, 0); }, false,
               [&](TestImage& t) {
                   test::ref::WindowSums(t, p, {0, 1, 2}, x, y, w, h, n,
                                         [n](int64_t s, uint8_t q) {
                                             return test::ref::Clamp(s - int64_t(n) * n * q);
                                         });
               });
        expect([&](Bitmap& b) { ops.FastSharpImage(b, x, y, w, h, n, level); }, true,
               [&](TestImage& t) {
                   test::ref::WindowSums(
                       t, p, {0, 1, 2}, x, y, w, h, n, [n, level](int64_t s, uint8_t q) {
                           return test::ref::Clamp(((255 - q) * int64_t(level) -
                                                    int64_t(n) * n * q + s) / level);
                       });
               });
        expect([&](Bitmap& b) { ops.FastEdgeDetectImage_Horizontal(b, x, y, w, h, n, 0); },
               false, [&](TestImage& t) {
                   // Pixel (u, t) takes the run of row t + 1 centred on u less
                   // N times itself, everything read before any write.
                   const int32_t a = n / 2;
                   if (w <= n || h <= n) return;
                   const std::vector<uint8_t> before = t.bytes;
                   for (int32_t u = x + a; u < x + a + w - n; ++u)
                       for (int32_t r = y + a; r < y + a + h - n; ++r)
                           for (int32_t k = 0; k < 3; ++k) {
                               int64_t s = 0;
                               for (int32_t i = 0; i < n; ++i)
                                   s += before[t.Offset(u - a + i, r + 1, p, k)];
                               t.bytes[t.Offset(u, r, p, k)] = test::ref::Clamp(
                                   s - int64_t(n) * before[t.Offset(u, r, p, k)]);
                           }
               });
        const int32_t saved = GetThreadCount();
        core::SetBandWorkCapForTests(1);
        test::ForEachSimdTarget([&](const std::string& target) {
            for (int32_t threads : threadCounts) {
                SetThreadCount(threads);
                for (std::size_t i = 0; i < forms.size(); ++i) {
                    TestImage got(c.w, c.h, c.f, 3);
                    got.bytes = base.bytes;
                    forms[i].first(got.bitmap);
                    EXPECT_EQ(got.bytes, forms[i].second)
                        << target << " threads " << threads << " " << c.w << "x" << c.h
                        << " n " << n << " form " << i;
                }
            }
        });
        core::SetBandWorkCapForTests(INT64_MAX);
        SetThreadCount(saved);
    }
}

}  // namespace
}  // namespace kivrel
