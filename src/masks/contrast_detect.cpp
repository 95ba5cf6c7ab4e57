// Edge snapping: moves a point to the pixel of strongest local contrast near it.
#include <kivrel/masks.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/brightness.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::SourceView;
using frame::LockSet;

namespace {

// Clamps into lo..hi, the lower bound first, so an empty range (hi < lo) gives hi.
int32_t ClampLowFirst(int32_t v, int32_t lo, int32_t hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// Response of one channel at `centre` over an n x n block (n = 2r + 1): the centre
// times (n*n - 1) minus the other pixels, limited to 0..255.
template <int R>
int32_t Response(const uint8_t* centre, std::ptrdiff_t stride) {
    int32_t sum = 0;
    for (int dy = -R; dy <= R; ++dy) {
        const uint8_t* row = centre + dy * stride;
        for (int dx = -R; dx <= R; ++dx) sum += row[dx * 3];
    }
    constexpr int32_t n = (2 * R + 1) * (2 * R + 1);
    const int32_t v = n * centre[0] - sum;  // centre counted n - 1 times net
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The common search. R is the block radius (2 or 1); Weight gives the distance
// divisor d from the distance to the point.
template <int R, class Weight>
int32_t Detect(Bitmap& bmpSrc, int32_t* x_1, int32_t* y_1, int32_t winsize, int32_t MinTH,
               Weight weight) {
    LockSet locks;
    const SourceView img = locks.Lock(bmpSrc, "bmpSrc");
    if (x_1 == nullptr || y_1 == nullptr || !img.RowsHold(3)) return 1;
    const int32_t cx = *x_1, cy = *y_1;
    // The starting best and the window limits are 32-bit ints and wrap round at the
    // int32 limits; a limit that wraps leaves the window empty.
    double best = static_cast<double>(frame::WrapSub(MinTH, 5));
    const double minTh = static_cast<double>(MinTH);

    // Window limits, each clamped into the margin that keeps every block inside.
    const int32_t xs = ClampLowFirst(frame::WrapSub(cx, winsize), R, img.width - 1 - R);
    const int32_t xe = ClampLowFirst(frame::WrapAdd(cx, winsize), R, img.width - 1 - R);
    const int32_t ys = ClampLowFirst(frame::WrapSub(cy, winsize), R, img.height - 1 - R);
    const int32_t ye = ClampLowFirst(frame::WrapAdd(cy, winsize), R, img.height - 1 - R);

    // The first strongest point in row order wins: bands of rows each find
    // their own first strongest point above the starting best, and the bands
    // are merged in row order keeping a point only if it is strictly better.
    struct Best {
        double value;
        int32_t x = 0, y = 0;
        bool found = false;
    };
    const std::ptrdiff_t stride = img.stride;
    const int32_t rows = ye > ys ? ye - ys : 0;
    const int32_t cols = xe > xs ? xe - xs : 0;
    const int32_t bands = core::BandCount(rows, core::Grain(int64_t{cols} * 16));
    std::vector<Best> found(static_cast<size_t>(bands), Best{best});
    core::ParallelFor(bands, 1, [&](int32_t b0, int32_t b1) {
        for (int32_t b = b0; b < b1; ++b) {
            Best& mine = found[static_cast<size_t>(b)];
            const int32_t y0 = ys + core::BandBegin(b, bands, rows);
            const int32_t y1 = ys + core::BandBegin(b + 1, bands, rows);
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* row = img.Row(y);
                const double dy = static_cast<double>(y) - static_cast<double>(cy);
                for (int32_t x = xs; x < xe; ++x) {
                    const uint8_t* px = row + static_cast<std::ptrdiff_t>(x) * 3;
                    const int32_t rb = Response<R>(px, stride);
                    const int32_t rg = Response<R>(px + 1, stride);
                    const int32_t rr = Response<R>(px + 2, stride);
                    double s = core::GreyWeightedSum(rb, rg, rr);
                    if (s < minTh) s = 0.0;
                    const double dx = static_cast<double>(x) - static_cast<double>(cx);
                    const double d = weight(std::sqrt(dx * dx + dy * dy));
                    if (d > 1.0) s = s / d;
                    if (s > mine.value) mine = Best{s, x, y, true};
                }
            }
        }
    });
    for (const Best& b : found) {
        if (b.found && b.value > best) {
            best = b.value;
            *x_1 = b.x;
            *y_1 = b.y;
        }
    }
    return 1;
}

}  // namespace

int32_t MaskOperations::MagicDetect(Bitmap& bmpSrc, int32_t* x_1, int32_t* y_1, int32_t winsize,
                                    int32_t MinTH) {
    return Detect<2>(bmpSrc, x_1, y_1, winsize, MinTH,
                     [](double dist) { return 0.5 * dist; });
}

int32_t MaskOperations::MagicDetect_3x3(Bitmap& bmpSrc, int32_t* x_1, int32_t* y_1,
                                        int32_t winsize, int32_t MinTH) {
    return Detect<1>(bmpSrc, x_1, y_1, winsize, MinTH,
                     [](double dist) { return dist / 3.0; });
}

}  // namespace kivrel
