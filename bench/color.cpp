// Colour adjustments beside their OpenCV counterparts.
#include <opencv2/imgproc.hpp>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(Colour) {
    Pair(
        "ApplayRgb3Lut", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            uint8_t lut[256];
            for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(255 - i);
            for (auto _ : s) ops.ApplayRgb3Lut(p.bitmap, lut, lut, lut);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            cv::Mat lut(1, 256, CV_8U);
            for (int i = 0; i < 256; ++i) lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i);
            for (auto _ : s) cv::LUT(p.mat, lut, p.mat);
            SetPixels(s);
        });
    // +20 hue, +30 saturation, -10 lightness; OpenCV: to HLS, adjust, back.
    Pair(
        "ApplayHSL", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) ops.ApplayHSL(p.bitmap, 20, 30, -10);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            cv::Mat hls;
            for (auto _ : s) {
                cv::cvtColor(p.mat, hls, cv::COLOR_BGR2HLS);
                cv::multiply(hls, cv::Scalar(1.0 + 20.0 / 360.0, 0.9, 1.3), hls);
                cv::cvtColor(hls, p.mat, cv::COLOR_HLS2BGR);
            }
            SetPixels(s);
        });
}

}  // namespace kivrel::bench
