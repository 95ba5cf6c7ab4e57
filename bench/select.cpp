// Selections beside OpenCV's flood fill.
#include <opencv2/imgproc.hpp>

#include <cstring>

#include "bench_common.h"

namespace kivrel::bench {

// The seed in the middle; the brightness window takes about two thirds of
// the gradient picture, as one connected region.
KIVREL_BENCH_ROWS(Select) {
    Pair(
        "MagicWandSelectBrightness", Kind::Other,
        [](benchmark::State& s, int64_t) {
            Picture src, des;
            const auto x = static_cast<int16_t>(Width() / 2), y = static_cast<int16_t>(Height() / 2);
            for (auto _ : s) {
                s.PauseTiming();
                std::memset(des.bytes.data(), 0, des.bytes.size());
                s.ResumeTiming();
                ops.MagicWandSelectBrightness(des.bitmap, src.bitmap, x, y, 138, 83, 0, 0, 0, -1,
                                              -1, -1, 0, -1, 0, 0);
            }
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture src;
            cv::Mat grey, mask;
            cv::cvtColor(src.mat, grey, cv::COLOR_BGR2GRAY);
            const cv::Point seed(Width() / 2, Height() / 2);
            for (auto _ : s) {
                s.PauseTiming();
                mask = cv::Mat::zeros(Height() + 2, Width() + 2, CV_8U);
                s.ResumeTiming();
                cv::floodFill(grey, mask, seed, cv::Scalar(), nullptr, cv::Scalar(83), cv::Scalar(83),
                              4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
            }
            SetPixels(s);
        });
}

}  // namespace kivrel::bench
