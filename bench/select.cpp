// Selections beside OpenCV's flood fill.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench_common.h"

namespace kivrel::bench {

namespace {

// A grey picture of about `megapixels` million pixels, 4:3, a diagonal
// gradient plus noise, with its OpenCV header.
struct Sized {
    // Declaration order matters: height divides by width, and bytes must exist before bitmap and
    // mat point into it.
    int width, height;
    std::vector<uint8_t> bytes;
    Bitmap bitmap;
    cv::Mat mat;
    // For 1 MP, width = lround(sqrt(1e6 * 4 / 3)) = 1155 and height = 1000000 / 1155 = 865; for 4
    // MP the picture is 2309 by 1732. Rows are packed at three bytes per pixel, so the stride is
    // width * 3.
    explicit Sized(int64_t megapixels)
        : width(static_cast<int>(std::lround(std::sqrt(static_cast<double>(megapixels) * 4e6 / 3.0)))),
          height(static_cast<int>(megapixels * 1000000 / width)),
          bytes(static_cast<size_t>(width) * 3 * static_cast<size_t>(height)),
          bitmap(width, height, width * 3, PixelFormat::Format24bppRgb, bytes.data()),
          mat(height, width, CV_8UC3, bytes.data()) {
        // A fixed seed, so src and des start from the same bytes on every run.
        std::mt19937 gen(2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // ramp = 255/2 * (x/width + y/height), which is 0 at the top-left; at the centre
                // of the 1 MP picture, (577, 432), it is 127. The sum is taken in 64 bits because
                // at 48 MP (8000 by 6000) the product times 255 passes the int32 range.
                const int64_t ramp = (static_cast<int64_t>(x) * height +
                                      static_cast<int64_t>(y) * width) * 255 /
                                     (2 * static_cast<int64_t>(width) * height);
                // gen() % 17 - 8 adds noise from -8 to +8, and the result is clamped to a byte.
                const int v = std::clamp(static_cast<int>(ramp) + static_cast<int>(gen() % 17) - 8, 0, 255);
                uint8_t* p = &bytes[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                     static_cast<size_t>(x)) * 3];
                p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
            }
    }
};

}  // namespace

// Scaling: the same kind of picture at 1, 4, 12 and 48 MP, the seed in a
// corner and about three quarters selected; the cost per megapixel should
// stay flat.
KIVREL_BENCH_ROWS(SelectScaling) {
    Pair(
        "MagicWandSelectBrightness MP", Kind::Other,
        [](benchmark::State& s, int64_t mp) {
            Sized src(mp), des(mp);
            for (auto _ : s) {
                s.PauseTiming();
                // The destination is cleared outside the timed region, so each call starts from an
                // all-zero output.
                std::memset(des.bytes.data(), 0, des.bytes.size());
                s.ResumeTiming();
                ops.MagicWandSelectBrightness(des.bitmap, src.bitmap, 0, 0, 80, 85, 0, 0, 0, -1,
                                              -1, -1, 0, -1, 0, 0);
            }
            // Counting pixels as items lets the rate be compared across the four sizes.
            s.SetItemsProcessed(s.iterations() * src.width * src.height);
        },
        [](benchmark::State& s, int64_t mp) {
            Sized src(mp);
            cv::Mat mask;
            for (auto _ : s) {
                s.PauseTiming();
                // floodFill needs a mask two pixels larger each way and skips pixels already set
                // in it, so the mask is zeroed again on every iteration, untimed.
                mask = cv::Mat::zeros(src.height + 2, src.width + 2, CV_8U);
                s.ResumeTiming();
                // The flags ask for 4-connectivity. FIXED_RANGE compares each pixel with the seed,
                // not with its neighbour, and MASK_ONLY leaves src untouched. 255 << 8 is the
                // value written into the mask. The accepted range runs from the seed value up to
                // 160 above it.
                cv::floodFill(src.mat, mask, cv::Point(0, 0), cv::Scalar(), nullptr,
                              cv::Scalar(0, 0, 0), cv::Scalar(160, 160, 160),
                              4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
            }
            s.SetItemsProcessed(s.iterations() * src.width * src.height);
        },
        {1, 4, 12, 48});
}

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
            // Converted once, outside timing, so floodFill works on one channel with a single
            // tolerance of 83 on either side of the seed.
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
