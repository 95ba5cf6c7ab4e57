// The displacement map and its renderer: the identity map, and the drawing
// of a source through a map into a destination, nearest-pixel or bilinear,
// with elements outside the source leaving their destination pixel alone.
#include <kivrel/warp.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"
#include "frame/overlap.h"
#include "warp/map.h"
#include "warp/render_kernels.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

int32_t WarpOperations::Matrix_FillDefualtTransform(float* matXX, float* matYY, int32_t MatW,
                                                    int32_t MatH) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    warp::ForRowBands(matXX, matYY, MatW, MatH, [&](int32_t y0, int32_t y1) {
        std::size_t i = static_cast<std::size_t>(y0) * static_cast<std::size_t>(MatW);
        for (int32_t y = y0; y < y1; ++y, i += static_cast<std::size_t>(MatW))
            warp::IdentityRow(matXX + i, matYY + i, MatW, static_cast<float>(y));
    });
    return 0;
}

namespace {

// Copies the source pixel the element's truncated coordinates select;
// coordinates outside the source (NaN and out-of-range ones included) leave
// the destination pixel alone.
void RenderNearest(const ImageView& src, const ImageView& des, const float* matXX,
                   const float* matYY, int32_t y0, int32_t y1) {
    // Local copies: the byte stores below cannot then be taken to change them.
    const uint8_t* const sBase = src.scan0;
    const std::ptrdiff_t sStride = src.stride;
    const int32_t dw = des.width;
    std::vector<int32_t> positions(2 * static_cast<std::size_t>(dw));
    int32_t* const ixs = positions.data();
    int32_t* const iys = ixs + dw;
    std::size_t i = static_cast<std::size_t>(y0) * static_cast<std::size_t>(dw);
    for (int32_t y = y0; y < y1; ++y, i += static_cast<std::size_t>(dw)) {
        warp::NearestPositions(matXX + i, matYY + i, dw, src.width, src.height, ixs, iys);
        uint8_t* d = des.Row(y);
        for (int32_t x = 0; x < dw; ++x, d += 3) {
            if (ixs[x] < 0) continue;
            const uint8_t* s = sBase + static_cast<std::ptrdiff_t>(iys[x]) * sStride +
                               static_cast<std::ptrdiff_t>(ixs[x]) * 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// Interpolates between the four source pixels around the element; only
// coordinates with a right and a lower neighbour inside the source are used.
// With `shared` set the source and destination overlap, and each pixel is
// read after the writes of the pixels before it.
void RenderBilinear(const ImageView& src, const ImageView& des, const float* matXX,
                    const float* matYY, int32_t y0, int32_t y1, bool shared) {
    const float limX = static_cast<float>(static_cast<int64_t>(src.width) - 1);
    const float limY = static_cast<float>(static_cast<int64_t>(src.height) - 1);
    if (!(limX > 0.0f && limY > 0.0f)) return;  // no element can be inside
    const warp::SourceRows rows{src.scan0, src.stride, src.width, src.height};
    const int32_t dw = des.width;
    // Scratch for a run of elements (positions and the four weights of
    // each), short enough to stay in the first-level cache.
    constexpr int32_t kRun = 512;
    const std::size_t n = static_cast<std::size_t>(std::min(dw, kRun));
    std::vector<float> weights(4 * n);
    std::vector<int32_t> positions(2 * n);
    const warp::BilinearRow row{positions.data(), positions.data() + n,     weights.data(),
                                weights.data() + n, weights.data() + 2 * n, weights.data() + 3 * n};
    std::size_t i = static_cast<std::size_t>(y0) * static_cast<std::size_t>(dw);
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* d = des.Row(y);
        for (int32_t x = 0; x < dw; x += kRun, d += 3 * kRun) {
            const int32_t run = std::min(kRun, dw - x);
            warp::BilinearWeights(matXX + i, matYY + i, run, limX, limY, row);
            i += static_cast<std::size_t>(run);
            if (shared)
                warp::reference::BilinearPixels(rows, row, run, d);
            else
                warp::BilinearPixels(rows, row, run, d);
        }
    }
}

}  // namespace

int32_t WarpOperations::Matrix_RenderToOutputBMP(Bitmap& bmpSrc, Bitmap& bmpDes, float* matXX,
                                                 float* matYY, int32_t MatW, int32_t MatH,
                                                 int32_t HighQuality) {
    LockSet locks;
    const ImageView& src = locks.Lock(bmpSrc, "bmpSrc");
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    if (MatW != des.width || MatH != des.height) return -1;
    if (des.format != PixelFormat::Format24bppRgb) return -2;
    // The source is walked as 3-byte pixels whatever its format; one whose
    // rows are too short for that cannot be read.
    if (!src.RowsHold(3) || !des.RowsHold(3)) return -2;
    if (des.width == 0 || des.height == 0) return 0;
    if (matXX == nullptr || matYY == nullptr) return -1;
    // Rows in bands: every destination pixel is written from the source and
    // its own map element alone (unless the two bitmaps share pixels).
    const bool shared = frame::MayOverlap(src, des);
    core::ParallelFor(des.height, shared ? des.height : core::Grain(des.width), [&](int32_t y0, int32_t y1) {
        if (HighQuality == 0)
            RenderNearest(src, des, matXX, matYY, y0, y1);
        else
            RenderBilinear(src, des, matXX, matYY, y0, y1, shared);
    });
    return 0;
}

}  // namespace kivrel
