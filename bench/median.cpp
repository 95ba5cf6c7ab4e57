// Median filters beside OpenCV's medianBlur.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(Median) {
    // Pair puts the library filter beside cv::medianBlur; the list at the end gives the window
    // sizes handed to both lambdas as size.
    Pair(
        "AppalyMedianFilter", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            // The library takes window width and height as int16_t, so the size is narrowed once,
            // outside the timed loop, for a square n by n window.
            const auto n = static_cast<int16_t>(size);
            for (auto _ : s) ops.AppalyMedianFilter(src.bitmap, des.bitmap, n, n);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            for (auto _ : s) cv::medianBlur(src.mat, des.mat, static_cast<int>(size));
            SetPixels(s);
        },
        {3, 5, 7, 9, 15, 31, 63});
    Solo(
        "AppalyMedianFilterWithTH", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const auto n = static_cast<int16_t>(size);
            for (auto _ : s) ops.AppalyMedianFilterWithTH(src.bitmap, des.bitmap, n, n, 20, 20);
            SetPixels(s);
        },
        {3, 15});
}

}  // namespace kivrel::bench
