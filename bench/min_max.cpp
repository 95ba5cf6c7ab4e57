// Minimum and maximum filters beside OpenCV's erode.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(MinMax) {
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
        {3, 9, 15, 31});
}

}  // namespace kivrel::bench
