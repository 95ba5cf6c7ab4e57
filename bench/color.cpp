// Colour adjustments beside their OpenCV counterparts.
#include <opencv2/imgproc.hpp>

#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(Colour) {
    Pair(
        "ApplayRgb3Lut", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            // Each body builds its own picture, so both sides start from the same seeded bytes,
            // and the table built next is not timed.
            Picture p;
            uint8_t lut[256];
            // An inverting table (0 becomes 255, 200 becomes 55), passed once for each of the
            // three colour channels.
            for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(255 - i);
            for (auto _ : s) ops.ApplayRgb3Lut(p.bitmap, lut, lut, lut);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            // A one-channel table makes cv::LUT apply the same 256 entries to every channel of the
            // three-channel matrix.
            cv::Mat lut(1, 256, CV_8U);
            for (int i = 0; i < 256; ++i) lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i);
            for (auto _ : s) cv::LUT(p.mat, lut, p.mat);
            SetPixels(s);
        });
    // 32-bit pixels: alpha kept (OpenCV: the identity table for the fourth channel).
    Pair(
        "ApplayRgb3Lut_32bpp", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            // Four channels: a 32-bit ARGB bitmap and a CV_8UC4 matrix over the same bytes.
            Picture p(4);
            uint8_t lut[256];
            for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(255 - i);
            for (auto _ : s) ops.ApplayRgb3Lut(p.bitmap, lut, lut, lut);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p(4);
            cv::Mat lut(1, 256, CV_8UC4);
            for (int i = 0; i < 256; ++i) {
                const auto v = static_cast<uint8_t>(255 - i);
                // Entry i maps the first three channels to 255 - i and the fourth to i, so with a
                // four-channel table cv::LUT leaves each pixel's fourth byte as it was.
                lut.at<cv::Vec4b>(i) = cv::Vec4b(v, v, v, static_cast<uint8_t>(i));
            }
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
                // In HLS order the factors scale hue by 1 + 20/360, lightness by 0.9 and
                // saturation by 1.3, with multiply saturating at 255.
                cv::multiply(hls, cv::Scalar(1.0 + 20.0 / 360.0, 0.9, 1.3), hls);
                cv::cvtColor(hls, p.mat, cv::COLOR_HLS2BGR);
            }
            SetPixels(s);
        });
    Pair(
        "GetHSLMap", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            // The untouched picture, copied back before every run with timing paused, so only
            // GetHSLMap is measured.
            const std::vector<uint8_t> colour = p.bytes;
            for (auto _ : s) {
                s.PauseTiming();
                p.bytes = colour;
                s.ResumeTiming();
                ops.GetHSLMap(p.bitmap);
            }
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            cv::Mat hls;
            // hls is allocated on the first run and reused afterwards, since its size and type
            // stay the same.
            for (auto _ : s) cv::cvtColor(p.mat, hls, cv::COLOR_BGR2HLS);
            SetPixels(s);
        });
    Solo("ApplayRedEyeFilterPPP2", Kind::PerPixel, [](benchmark::State& s, int64_t) {
        Picture p;
        // The picture is not put back, so each run after the first works on whatever the previous
        // run left in it.
        for (auto _ : s) ops.ApplayRedEyeFilterPPP2(p.bitmap, 20, 30, 30, 50.0f);
        SetPixels(s);
    });
    Solo("GetAutoWhiteBalancePointRef", Kind::PerPixel, [](benchmark::State& s, int64_t) {
        Picture p;
        // DoNotOptimize keeps the returned value alive, so the call cannot be dropped as unused.
        for (auto _ : s) benchmark::DoNotOptimize(ops.GetAutoWhiteBalancePointRef(p.bitmap, Color()));
        SetPixels(s);
    });
    Solo("ColorAnuReplace", Kind::PerPixel, [](benchmark::State& s, int64_t) {
        Picture p;
        // Restored before each run, untimed, as in GetHSLMap above.
        const std::vector<uint8_t> colour = p.bytes;
        for (auto _ : s) {
            s.PauseTiming();
            p.bytes = colour;
            s.ResumeTiming();
            ops.ColorAnuReplace(p.bitmap, 20, 10, 10, 30, 40, 50, 100, 100, 100, 0);
        }
        SetPixels(s);
    });
    // A wide red-eye band (most thresholds at their widest), restored between runs.
    Solo("ApplayRedEyeFilterPPP2_wide", Kind::PerPixel, [](benchmark::State& s, int64_t) {
        Picture p;
        const std::vector<uint8_t> colour = p.bytes;
        for (auto _ : s) {
            s.PauseTiming();
            p.bytes = colour;
            s.ResumeTiming();
            ops.ApplayRedEyeFilterPPP2(p.bitmap, 50, 80, 70, 50.0f);
        }
        SetPixels(s);
    });
}

}  // namespace kivrel::bench
