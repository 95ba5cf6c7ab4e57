// Blits, compositing and arithmetic beside their OpenCV counterparts.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// A sprite's coverage: a gradient, so every mix weight occurs.
void FillCoverage(Picture& m) {
    for (size_t i = 0; i < m.bytes.size(); ++i) m.bytes[i] = static_cast<uint8_t>(i * 7 / 3);
}

}  // namespace

KIVREL_BENCH_ROWS(Compose) {
    Pair(
        "AddBitmaps", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture a, b;
            for (auto _ : s) ops.AddBitmaps(a.bitmap, b.bitmap);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture a, b;
            for (auto _ : s) cv::add(a.mat, b.mat, a.mat);
            SetPixels(s);
        });
    Pair(
        "SubBitmaps", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture a, b;
            for (auto _ : s) ops.SubBitmaps(a.bitmap, b.bitmap);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture a, b;
            for (auto _ : s) cv::subtract(a.mat, b.mat, a.mat);
            SetPixels(s);
        });
    // Mode 0 at zoom 1: the sprite mixed over the picture by its coverage;
    // OpenCV: a per-pixel weighted blend.
    const auto w = [] { return static_cast<int16_t>(Width()); };
    const auto h = [] { return static_cast<int16_t>(Height() - 1); };
    Pair(
        "KivAlphaMaskBlt24_WithZoom mode 0", Kind::PerPixel,
        [=](benchmark::State& s, int64_t) {
            Picture des, spr, msk;
            FillCoverage(msk);
            for (auto _ : s)
                ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                               w(), h(), 0, 0, 0, 0, 0, 1, 0);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture des, spr;
            cv::Mat weights(des.mat.size(), CV_32F), inverse;
            cv::randu(weights, 0.0f, 1.0f);
            inverse = 1.0f - weights;
            for (auto _ : s) cv::blendLinear(spr.mat, des.mat, weights, inverse, des.mat);
            SetPixels(s);
        });
    // Mode 5 (multiply) at zoom 1, and mode 0 at zoom 2 (every second pixel
    // of every second row of the document).
    Solo("KivAlphaMaskBlt24_WithZoom mode 5", Kind::PerPixel, [=](benchmark::State& s, int64_t) {
        Picture des, spr, msk;
        FillCoverage(msk);
        for (auto _ : s)
            ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0, w(),
                                           h(), 0, 0, 0, 0, 5, 1, 0);
        SetPixels(s);
    });
    Solo("KivAlphaMaskBlt24_WithZoom mode 0 zoom 2", Kind::Other,
         [=](benchmark::State& s, int64_t) {
             Picture des, spr, msk;
             FillCoverage(msk);
             for (auto _ : s)
                 ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0,
                                                0, w(), h(), 0, 0, 0, 0, 0, -2, 0);
             SetPixels(s);
         });
    Solo("KivAlphaMaskBlt24 mode 0", Kind::PerPixel, [=](benchmark::State& s, int64_t) {
        Picture des, spr, msk;
        FillCoverage(msk);
        for (auto _ : s)
            ops.KivAlphaMaskBlt24(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0, w(), h(), 0,
                                  0, 0, 0, 0, 1, 0);
        SetPixels(s);
    });
}

}  // namespace kivrel::bench
