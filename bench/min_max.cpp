// Minimum and maximum filters beside OpenCV's erode and dilate with the same
// rectangular window.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(MinMax) {
    const std::vector<int64_t> sizes = {3, 5, 9, 15, 31, 63};
    Pair(
        "AppalyMinimunFilter", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const auto n = static_cast<int16_t>(size);
            for (auto _ : s) ops.AppalyMinimunFilter(src.bitmap, des.bitmap, n, n);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const int n = static_cast<int>(size);
            const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(n, n));
            for (auto _ : s) cv::erode(src.mat, des.mat, kernel);
            SetPixels(s);
        },
        sizes);
    Pair(
        "AppalyMaximunFilter", Kind::Other,
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const auto n = static_cast<int16_t>(size);
            for (auto _ : s) ops.AppalyMaximunFilter(src.bitmap, des.bitmap, n, n);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t size) {
            Picture src, des;
            const int n = static_cast<int>(size);
            const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(n, n));
            for (auto _ : s) cv::dilate(src.mat, des.mat, kernel);
            SetPixels(s);
        },
        sizes);
}

}  // namespace kivrel::bench
