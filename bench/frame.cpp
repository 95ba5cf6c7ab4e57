// Whole-image operations beside their OpenCV counterparts.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(Frame) {
    Pair(
        "NegativeBitmap", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) ops.NegativeBitmap(p.bitmap);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) cv::bitwise_not(p.mat, p.mat);
            SetPixels(s);
        });
    Pair(
        "ApplyBrightness", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) ops.ApplyBrightness(p.bitmap, 1);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) cv::add(p.mat, cv::Scalar(1, 1, 1), p.mat);
            SetPixels(s);
        });
    // GrayScale turns its picture grey in the first run; later runs do the
    // same arithmetic on grey pixels.
    Pair(
        "GrayScale", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) ops.GrayScale(p.bitmap);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            cv::Mat grey;
            for (auto _ : s) {
                cv::cvtColor(p.mat, grey, cv::COLOR_BGR2GRAY);
                cv::cvtColor(grey, p.mat, cv::COLOR_GRAY2BGR);
            }
            SetPixels(s);
        });
}

}  // namespace kivrel::bench
