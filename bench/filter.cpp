// Box blur, edge and sharpening filters and convolution beside OpenCV.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// An n x n integer ring: weight 1 on the cells whose distance from the
// centre lies between n/4 and n/2.
std::vector<float> RingKernel(int n) {
    std::vector<float> kernel(static_cast<size_t>(n) * static_cast<size_t>(n));
    // h is the radius; distances are compared squared to stay in integers.
    const int h = n / 2;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int dx = c - h, dy = r - h, d2 = dx * dx + dy * dy;
            // Keeps cells with h/2 <= distance <= h: 4 * d2 >= h * h is the lower bound squared.
            // Example n = 5, h = 2: cells at d2 of 1, 2 or 4 get 1 (12 cells), while the centre,
            // d2 5 and the corners get 0.
            kernel[static_cast<size_t>(r * n + c)] = (4 * d2 >= h * h && d2 <= h * h) ? 1.0f : 0.0f;
        }
    return kernel;
}

// An n x n outer product of the integer tent 1, 2, ..., n/2 + 1, ..., 2, 1
// with itself.
std::vector<float> TentKernel(int n) {
    std::vector<float> kernel(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            kernel[static_cast<size_t>(r * n + c)] =
                static_cast<float>((1 + std::min(r, n - 1 - r)) * (1 + std::min(c, n - 1 - c)));
    return kernel;
}

// An n x n kernel of integer weights -3 .. 3 from a fixed sequence, no
// shape to exploit.
std::vector<float> DenseKernel(int n) {
    std::vector<float> kernel(static_cast<size_t>(n) * static_cast<size_t>(n));
    // A fixed seed, so each size always gets the same weights, identical for both libraries.
    uint32_t state = 12345;
    for (float& w : kernel) {
        // A linear congruential step, wrapping modulo 2^32 in uint32_t.
        state = state * 1103515245u + 12345u;
        // The upper bits mod 7 give 0..6; subtracting 3 gives -3..3.
        w = static_cast<float>(static_cast<int>((state >> 16) % 7) - 3);
    }
    return kernel;
}

// How ConvolutionPair divides a kernel: by the sum of its weights or by its cell count n * n.
enum class Divisor { Sum, Cells };

// AppalyFilter with the n x n kernel make(n), divided by the sum of its
// weights or by its number of cells and offset by bias, beside filter2D with
// the kernel so divided and the same offset.
void ConvolutionPair(const char* name, std::vector<float> (*make)(int), Divisor divisor, float bias,
                     const std::vector<int64_t>& sizes) {
    struct Kernel {
        int n;
        std::vector<float> cells;
        float divisor;
        Kernel(int64_t size, std::vector<float> (*make)(int), Divisor d)
            : n(static_cast<int>(size)), cells(make(n)), divisor(static_cast<float>(n * n)) {
            // Sum replaces it with the weight total: 12 for the 5 x 5 ring, 81 for the 5 x 5 tent.
            if (d == Divisor::Sum) {
                divisor = 0;
                for (float w : cells) divisor += w;
            }
        }
    };
    Pair(
        name, Kind::Other,
        [make, divisor, bias](benchmark::State& s, int64_t size) {
            Picture src, des;
            // Each side builds its own Kernel from the same size, so both convolve with identical
            // weights.
            Kernel k(size, make, divisor);
            const auto n = static_cast<int16_t>(k.n);
            // Kivrel takes the raw weights, with the divisor and bias passed separately.
            for (auto _ : s) ops.AppalyFilter(src.bitmap, des.bitmap, n, n, k.cells.data(), k.divisor, bias);
            SetPixels(s);
        },
        [make, divisor, bias](benchmark::State& s, int64_t size) {
            Picture src, des;
            Kernel k(size, make, divisor);
            // OpenCV gets the weights already divided; the expression yields a new matrix and
            // leaves k.cells as they were.
            const cv::Mat kernel = cv::Mat(k.n, k.n, CV_32F, k.cells.data()) / k.divisor;
            // Point(-1, -1) anchors the kernel at its centre, and bias is filter2D's delta, added
            // after the weighted sum; with 128 on the dense kernel, a sum of zero lands at 128.
            for (auto _ : s) cv::filter2D(src.mat, des.mat, -1, kernel, cv::Point(-1, -1), bias);
            SetPixels(s);
        },
        sizes);
}

}  // namespace

KIVREL_BENCH_ROWS(Filter) {
    Pair(
        "FastRegularBlurImage", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            // The rectangle from 0, 0 spans the whole picture, blurred in place like cv::blur.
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
        {3, 15, 31});
    Solo(
        "BlurImage", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            for (auto _ : s) ops.BlurImage(p.bitmap, 0, 0, Width(), Height(), static_cast<int32_t>(size));
            SetPixels(s);
        },
        {15, 31});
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
            // Laplacian's ksize must be odd and at most 31, which bounds this row's sizes.
            for (auto _ : s) cv::Laplacian(src.mat, des.mat, -1, static_cast<int>(size));
            SetPixels(s);
        },
        {3, 15, 31});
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
    ConvolutionPair("AppalyFilter integer ring", RingKernel, Divisor::Sum, 0.0f, {3, 5, 9, 15, 31, 63});
    ConvolutionPair("AppalyFilter integer outer product", TentKernel, Divisor::Sum, 0.0f, {5, 15, 31});
    // The dense weights are divided by their cell count n * n rather than their sum, and offset by
    // 128.
    ConvolutionPair("AppalyFilter dense integer", DenseKernel, Divisor::Cells, 128.0f, {5, 9, 15, 31, 63});
    Solo(
        "FastSharpImage", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            for (auto _ : s)
                ops.FastSharpImage(p.bitmap, 0, 0, Width(), Height(), static_cast<int32_t>(size), 4);
            SetPixels(s);
        },
        {3, 15, 31});
    Solo(
        "FastEdgeDetectImage_Horizontal", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture p;
            for (auto _ : s)
                ops.FastEdgeDetectImage_Horizontal(p.bitmap, 0, 0, Width(), Height(),
                                                   static_cast<int32_t>(size), 0);
            SetPixels(s);
        },
        {3, 15, 31});
}

}  // namespace kivrel::bench
