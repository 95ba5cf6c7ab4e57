// Box blur, edge and sharpening filters and convolution beside OpenCV.
#include <opencv2/imgproc.hpp>

#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// An n x n integer ring: weight 1 on the cells whose distance from the
// centre lies between n/4 and n/2.
std::vector<float> RingKernel(int n) {
    std::vector<float> kernel(static_cast<size_t>(n) * static_cast<size_t>(n));
    const int h = n / 2;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int dx = c - h, dy = r - h, d2 = dx * dx + dy * dy;
            kernel[static_cast<size_t>(r * n + c)] = (4 * d2 >= h * h && d2 <= h * h) ? 1.0f : 0.0f;
        }
    return kernel;
}

}  // namespace

KIVREL_BENCH_ROWS(Filter) {
    Pair(
        "FastRegularBlurImage", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            for (auto _ : s)
                ops.FastRegularBlurImage(p.bitmap, 0, 0, Width(), Height(), static_cast<int32_t>(size));
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture p;
            const int k = static_cast<int>(size);
            for (auto _ : s) cv::blur(p.mat, p.mat, cv::Size(k, k));
            SetPixels(s);
        },
        {3, 15});
    Pair(
        "FastEdgeDetectImage", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            for (auto _ : s)
                ops.FastEdgeDetectImage(p.bitmap, 0, 0, Width(), Height(), static_cast<int32_t>(size), 0);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            for (auto _ : s) cv::Laplacian(src.mat, des.mat, -1, static_cast<int>(size));
            SetPixels(s);
        },
        {3, 15});
    Pair(
        "AppalyFilter sharpen 3x3", Kind::Other,
        [](benchmark::State& s, int64_t) {
            Picture src, des;
            const float kernel[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
            for (auto _ : s) ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, kernel, 1.0f, 0.0f);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture src, des;
            const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -1, 0, -1, 5, -1, 0, -1, 0);
            for (auto _ : s) cv::filter2D(src.mat, des.mat, -1, kernel);
            SetPixels(s);
        });
    Pair(
        "AppalyFilter integer ring", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const int n = static_cast<int>(size);
            std::vector<float> kernel = RingKernel(n);
            float sum = 0;
            for (float w : kernel) sum += w;
            for (auto _ : s)
                ops.AppalyFilter(src.bitmap, des.bitmap, static_cast<int16_t>(n), static_cast<int16_t>(n),
                                 kernel.data(), sum, 0.0f);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const int n = static_cast<int>(size);
            std::vector<float> cells = RingKernel(n);
            float sum = 0;
            for (float w : cells) sum += w;
            cv::Mat kernel = cv::Mat(n, n, CV_32F, cells.data()) / sum;
            for (auto _ : s) cv::filter2D(src.mat, des.mat, -1, kernel);
            SetPixels(s);
        },
        {9, 31});
}

}  // namespace kivrel::bench
