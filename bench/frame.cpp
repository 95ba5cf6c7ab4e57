// Whole-image operations beside their OpenCV counterparts.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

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
            // In place; each byte becomes 255 - v.
            for (auto _ : s) cv::bitwise_not(p.mat, p.mat);
            SetPixels(s);
        });
    Pair(
        "ApplyBrightness", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            // The picture is not restored, so each run brightens the previous run's output, while
            // every run still processes every pixel.
            for (auto _ : s) ops.ApplyBrightness(p.bitmap, 1);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            // cv::add saturates at 255, so after enough runs the bytes stay at 255.
            for (auto _ : s) cv::add(p.mat, cv::Scalar(1, 1, 1), p.mat);
            SetPixels(s);
        });
    Pair(
        "ClearBitmap", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            for (auto _ : s) ops.ClearBitmap(p.bitmap);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            // Writes zero to every byte of the shared buffer.
            for (auto _ : s) p.mat.setTo(cv::Scalar::all(0));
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
                // Back to three channels, so cvtColor finds p.mat's size and type unchanged and
                // writes into the shared buffer.
                cv::cvtColor(p.mat, grey, cv::COLOR_BGR2GRAY);
                cv::cvtColor(grey, p.mat, cv::COLOR_GRAY2BGR);
            }
            SetPixels(s);
        });
    // The same on the colour picture every run: it is put back, untimed,
    // before each one.
    Pair(
        "GrayScale colour picture", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            // The colour bytes, taken before any run.
            const std::vector<uint8_t> colour = p.bytes;
            for (auto _ : s) {
                s.PauseTiming();
                // std::copy writes into the buffer that bitmap and mat wrap, so both keep pointing
                // at it; the pause keeps the copy out of the time.
                std::copy(colour.begin(), colour.end(), p.bytes.begin());
                s.ResumeTiming();
                ops.GrayScale(p.bitmap);
            }
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            const std::vector<uint8_t> colour = p.bytes;
            cv::Mat grey;
            // Same restore as the Kivrel side, so both convert a colour picture each run.
            for (auto _ : s) {
                s.PauseTiming();
                std::copy(colour.begin(), colour.end(), p.bytes.begin());
                s.ResumeTiming();
                cv::cvtColor(p.mat, grey, cv::COLOR_BGR2GRAY);
                cv::cvtColor(grey, p.mat, cv::COLOR_GRAY2BGR);
            }
            SetPixels(s);
        });
}

}  // namespace kivrel::bench
