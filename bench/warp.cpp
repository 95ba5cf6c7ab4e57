// Map rendering beside OpenCV's remap, and the map transforms beside a radial
// map a user would build with OpenCV's array functions.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// The identity map over the whole picture.
struct IdentityMap {
    std::vector<float> xs, ys;
    IdentityMap() : xs(static_cast<size_t>(Width()) * static_cast<size_t>(Height())), ys(xs.size()) {
        ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), Width(), Height());
    }
};

// A lens map over the whole picture.
struct LensMap : IdentityMap {
    LensMap() {
        ops.Matrix_TransformLens(xs.data(), ys.data(), Width(), Height(), Width(), Height(), 500, 0,
                                 0, 100, 0);
    }
};

// The transforms timed on a fresh identity map each time.
enum Transform : int64_t {
    kSwirl, kSwirlHigh, kSwirlWave, kSwirlWaveHigh, kLens, kLensShrink, kPinch, kPolar,
    kCylinderX, kCylinderY, kPerspective, kShearWaves, kTransformCount
};

void Apply(int64_t which, float* x, float* y) {
    const int w = Width(), h = Height();
    switch (which) {
        case kSwirl: ops.Matrix_AddSwirlTransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 0); break;
        case kSwirlHigh: ops.Matrix_AddSwirlTransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 1); break;
        case kSwirlWave:
            ops.Matrix_AddSwirlWAVETransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 1, 4, 50, 0);
            break;
        case kSwirlWaveHigh:
            ops.Matrix_AddSwirlWAVETransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 1, 4, 50, 1);
            break;
        case kLens: ops.Matrix_TransformLens(x, y, w, h, w, h, 500, 0, 0, 100, 0); break;
        case kLensShrink: ops.Matrix_TransformLens(x, y, w, h, w, h, -500, 0, 0, 100, 0); break;
        case kPinch: ops.Matrix_TransformPinch(x, y, w, h, w, h, 300, 0, 0, 100); break;
        case kPolar: ops.Matrix_TransformPolar(x, y, w, h, w, h); break;
        case kCylinderX: ops.Matrix_TransformCelenderX(x, y, w, h, w, h, 500, 0, 100); break;
        case kCylinderY: ops.Matrix_TransformCelenderY(x, y, w, h, w, h, -500, 0, 100); break;
        case kPerspective: ops.Matrix_AddPerspectiveTransform(x, y, w, h, w, h, 20, -10); break;
        default: ops.Matrix_ShearXYTransform(x, y, w, h, w, h, 90, 10, 5, 1, 3, 2, 2, 2, 1); break;
    }
}

}  // namespace

// Argument 0: nearest, 1: bilinear.
KIVREL_BENCH_ROWS(Warp) {
    Pair(
        "Matrix_RenderToOutputBMP", Kind::Other,
        [](benchmark::State& s, int64_t quality) {
            Picture src, des;
            LensMap map;
            for (auto _ : s)
                ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, map.xs.data(), map.ys.data(),
                                             Width(), Height(), static_cast<int32_t>(quality));
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t quality) {
            Picture src, des;
            LensMap map;
            cv::Mat mx(Height(), Width(), CV_32F, map.xs.data()), my(Height(), Width(), CV_32F, map.ys.data());
            const int interpolation = quality == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR;
            for (auto _ : s) cv::remap(src.mat, des.mat, mx, my, interpolation);
            SetPixels(s);
        },
        {0, 1});
    // Each transform on a fresh identity map (argument: 0 swirl, 1 high-quality swirl,
    // 2 swirl-wave, 3 high-quality swirl-wave, 4 lens, 5 shrinking lens, 6 pinch, 7 polar,
    // 8 cylinder x, 9 cylinder y, 10 perspective, 11 shear with waves). The peer is the
    // same for every row: a radial map through cartToPolar, a change of radius by
    // log and exp and of angle, and polarToCart.
    std::vector<int64_t> transforms;
    for (int64_t t = 0; t < kTransformCount; ++t) transforms.push_back(t);
    Pair(
        "Map transform", Kind::Other,
        [](benchmark::State& s, int64_t which) {
            const IdentityMap identity;
            IdentityMap map;
            for (auto _ : s) {
                s.PauseTiming();
                std::copy(identity.xs.begin(), identity.xs.end(), map.xs.begin());
                std::copy(identity.ys.begin(), identity.ys.end(), map.ys.begin());
                s.ResumeTiming();
                Apply(which, map.xs.data(), map.ys.data());
            }
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            IdentityMap map;
            cv::Mat mx(Height(), Width(), CV_32F, map.xs.data()), my(Height(), Width(), CV_32F, map.ys.data());
            const float cx = static_cast<float>(Width() / 2), cy = static_cast<float>(Height() / 2);
            cv::Mat dx, dy, radius, angle, logRadius, outX, outY;
            for (auto _ : s) {
                cv::subtract(mx, cx, dx);
                cv::subtract(my, cy, dy);
                cv::cartToPolar(dx, dy, radius, angle);
                cv::log(radius, logRadius);
                logRadius *= 0.9;
                cv::exp(logRadius, radius);
                cv::scaleAdd(radius, -0.0002, angle, angle);  // the turn falls off with the radius
                angle += 0.8;
                cv::polarToCart(radius, angle, outX, outY);
                outX += cx;
                outY += cy;
            }
            SetPixels(s);
        },
        transforms);
    // The map transforms applied again and again to one map (argument: 0 identity fill,
    // 1 swirl, 2 perspective, 3 lens, 4 random, 5 shear, 6 polar, 7 pinch, 8 high-quality
    // swirl); kept for comparison with earlier tables.
    Solo(
        "Map transforms", Kind::Other,
        [](benchmark::State& s, int64_t which) {
            LensMap map;
            float* x = map.xs.data();
            float* y = map.ys.data();
            const int w = Width(), h = Height();
            for (auto _ : s) {
                switch (which) {
                    case 0: ops.Matrix_FillDefualtTransform(x, y, w, h); break;
                    case 1: ops.Matrix_AddSwirlTransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 0); break;
                    case 2: ops.Matrix_AddPerspectiveTransform(x, y, w, h, w, h, 20, -10); break;
                    case 3: ops.Matrix_TransformLens(x, y, w, h, w, h, 500, 0, 0, 100, 0); break;
                    case 4: ops.Matrix_TransformRandom(x, y, w, h, w, h, 5, 5, 100); break;
                    case 5: ops.Matrix_ShearXYTransform(x, y, w, h, w, h, 90, 10, 5, 1, 3, 2, 2, 2, 1); break;
                    case 6: ops.Matrix_TransformPolar(x, y, w, h, w, h); break;
                    case 7: ops.Matrix_TransformPinch(x, y, w, h, w, h, 300, 0, 0, 100); break;
                    default: ops.Matrix_AddSwirlTransform(x, y, w, h, w, h, 90, 0, 0, 1.4f, 1, 1); break;
                }
            }
            SetPixels(s);
        },
        {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

}  // namespace kivrel::bench
