// Minimum and maximum filters beside OpenCV's erode and dilate with the same
// rectangular window.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(MinMax) {
    using Filter = int32_t (ClassBitmapFunctions1::*)(Bitmap&, Bitmap&, int16_t, int16_t);
    using Morphology = void (*)(cv::InputArray, cv::OutputArray, cv::InputArray, cv::Point, int,
                                int, const cv::Scalar&);
    // Each row pairs a library filter with its OpenCV peer: minimum with erode, maximum with
    // dilate.
    const struct {
        const char* name;
        Filter kivrel;
        Morphology opencv;
    } rows[] = {{"AppalyMinimunFilter", &ClassBitmapFunctions1::AppalyMinimunFilter, cv::erode},
                {"AppalyMaximunFilter", &ClassBitmapFunctions1::AppalyMaximunFilter, cv::dilate}};
    for (const auto& row : rows) {
        Pair(
            row.name, Kind::Other,
            [filter = row.kivrel](benchmark::State& s, int64_t size) {
                Picture src, des;
                const auto n = static_cast<int16_t>(size);
                for (auto _ : s) (ops.*filter)(src.bitmap, des.bitmap, n, n);
                SetPixels(s);
            },
            [morphology = row.opencv](benchmark::State& s, int64_t size) {
                Picture src, des;
                const int n = static_cast<int>(size);
                // Built once, before timing: an n by n rectangle, the same window the library gets
                // as n, n.
                const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(n, n));
                // Anchor (-1, -1) is the kernel centre. With BORDER_CONSTANT,
                // morphologyDefaultBorderValue keeps pixels outside the picture from winning the
                // minimum or the maximum.
                for (auto _ : s)
                    morphology(src.mat, des.mat, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                               cv::morphologyDefaultBorderValue());
                SetPixels(s);
            },
            {3, 5, 9, 15, 31, 63});
    }
}

}  // namespace kivrel::bench
