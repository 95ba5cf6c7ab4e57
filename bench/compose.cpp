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
    // Other modes of the zoomed blit, one of each kind of rule: multiply,
    // subtract, a pair-table mode (overlay), a brightness copy and a
    // brightness paint at zoom 1, and reductions by 2 (every second pixel of
    // every second row of the document) with copy and multiply.
    struct ZoomRow {
        const char* name;
        int32_t bmode, abszoom;
        Kind kind;
    };
    for (const ZoomRow& r : {ZoomRow{"mode 5", 5, 1, Kind::PerPixel},
                             ZoomRow{"mode 7", 7, 1, Kind::PerPixel},
                             ZoomRow{"mode 28", 28, 1, Kind::PerPixel},
                             ZoomRow{"mode 8", 8, 1, Kind::PerPixel},
                             ZoomRow{"mode 702", 702, 1, Kind::PerPixel},
                             ZoomRow{"mode 704", 704, 1, Kind::PerPixel},
                             ZoomRow{"mode 1666", 1666, 1, Kind::PerPixel},
                             ZoomRow{"mode 0 zoom 2", 0, -2, Kind::Other},
                             ZoomRow{"mode 5 zoom 2", 5, -2, Kind::Other}}) {
        Solo(std::string("KivAlphaMaskBlt24_WithZoom ") + r.name, r.kind,
             [=](benchmark::State& s, int64_t) {
                 Picture des, spr, msk;
                 FillCoverage(msk);
                 for (auto _ : s)
                     ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap,
                                                    0, 0, w(), h(), 0, 0, 0, 0, r.bmode, r.abszoom,
                                                    0, 255, 0);
                 SetPixels(s);
             });
    }
    // The masked blit: mode 0 mixes by coverage, mode 1001 copies where the
    // coverage is full.
    for (int32_t bmode : {0, 1001}) {
        Solo("KivAlphaMaskBlt24 mode " + std::to_string(bmode), Kind::PerPixel,
             [=](benchmark::State& s, int64_t) {
                 Picture des, spr, msk;
                 FillCoverage(msk);
                 for (auto _ : s)
                     ops.KivAlphaMaskBlt24(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, 0, 0,
                                           w(), h(), 0, 0, 0, 0, bmode, 1, 0);
                 SetPixels(s);
             });
    }
}

}  // namespace kivrel::bench
