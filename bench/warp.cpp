// Map rendering beside OpenCV's remap.
#include <opencv2/imgproc.hpp>

#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// A lens map over the whole picture.
struct LensMap {
    std::vector<float> xs, ys;
    LensMap() : xs(static_cast<size_t>(Width()) * static_cast<size_t>(Height())), ys(xs.size()) {
        ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), Width(), Height());
        ops.Matrix_TransformLens(xs.data(), ys.data(), Width(), Height(), Width(), Height(), 500, 0,
                                 0, 100, 0);
    }
};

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
    // The map transforms on a whole-picture map (argument: 0 identity fill, 1 swirl, 2
    // perspective, 3 lens, 4 random, 5 shear, 6 polar, 7 pinch, 8 high-quality swirl).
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
