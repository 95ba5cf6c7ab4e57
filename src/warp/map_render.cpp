#include <kivrel/bitmap_functions.h>

#include "frame/frame.h"
#include "warp/map.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

int32_t WarpOperations::Matrix_FillDefualtTransform(float* matXX, float* matYY, int32_t MatW,
                                                    int32_t MatH) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    std::size_t i = 0;
    for (int32_t y = 0; y < MatH; ++y) {
        const float fy = static_cast<float>(y);
        for (int32_t x = 0; x < MatW; ++x, ++i) {
            matXX[i] = static_cast<float>(x);
            matYY[i] = fy;
        }
    }
    return 0;
}

namespace {

// Copies the source pixel the element's truncated coordinates select;
// coordinates outside the source (NaN and out-of-range ones included) leave
// the destination pixel alone.
void RenderNearest(const ImageView& src, const ImageView& des, const float* matXX,
                   const float* matYY) {
    // Local copies: the byte stores below cannot then be taken to change them.
    const uint8_t* const sBase = src.scan0;
    const std::ptrdiff_t sStride = src.stride;
    const uint32_t sw = static_cast<uint32_t>(src.width);
    const uint32_t sh = static_cast<uint32_t>(src.height);
    const int32_t dw = des.width;
    std::size_t i = 0;
    for (int32_t y = 0; y < des.height; ++y, i += static_cast<std::size_t>(dw)) {
        uint8_t* __restrict d = des.Row(y);
        const float* __restrict mx = matXX + i;
        const float* __restrict my = matYY + i;
        for (int32_t x = 0; x < dw; ++x, d += 3) {
            const float fx = mx[x];
            const float fy = my[x];
            // trunc() of a value outside (-1, 2^31), or of NaN, is negative or
            // out of range: outside. Inside that interval the conversion is
            // defined and gives 0..2^31-1, compared unsigned with the size.
            if (!(fx > -1.0f && fy > -1.0f && fx < 2147483648.0f && fy < 2147483648.0f))
                continue;
            const uint32_t sx = static_cast<uint32_t>(static_cast<int32_t>(fx));
            const uint32_t sy = static_cast<uint32_t>(static_cast<int32_t>(fy));
            if (sx >= sw || sy >= sh) continue;
            const uint8_t* s = sBase + static_cast<std::ptrdiff_t>(sy) * sStride +
                               static_cast<std::ptrdiff_t>(sx) * 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// Interpolates between the four source pixels around the element; only
// coordinates with a right and a lower neighbour inside the source are used.
void RenderBilinear(const ImageView& src, const ImageView& des, const float* matXX,
                    const float* matYY) {
    const float limX = static_cast<float>(static_cast<int64_t>(src.width) - 1);
    const float limY = static_cast<float>(static_cast<int64_t>(src.height) - 1);
    const uint8_t* const sBase = src.scan0;
    const std::ptrdiff_t sStride = src.stride;
    const int32_t dw = des.width;
    std::size_t i = 0;
    for (int32_t y = 0; y < des.height; ++y, i += static_cast<std::size_t>(dw)) {
        uint8_t* __restrict d = des.Row(y);
        const float* __restrict mx = matXX + i;
        const float* __restrict my = matYY + i;
        for (int32_t x = 0; x < dw; ++x, d += 3) {
            const float fx = mx[x];
            const float fy = my[x];
            if (!(fx >= 0.0f && fy >= 0.0f && fx < limX && fy < limY)) continue;
            // 0 <= fx < limX <= 2^31: the conversions are defined.
            const int32_t ix = static_cast<int32_t>(fx);
            const int32_t iy = static_cast<int32_t>(fy);
            const double dx = static_cast<float>(static_cast<double>(fx) - ix);
            const double dy = static_cast<float>(static_cast<double>(fy) - iy);
            const double w11 = static_cast<float>(dy * dx);
            const double w00 = static_cast<float>(((1.0 - dy) - dx) + w11);
            const double w10 = static_cast<float>(dx - w11);
            const double w01 = static_cast<float>(dy - w11);
            const uint8_t* s0 = sBase + static_cast<std::ptrdiff_t>(iy) * sStride +
                                static_cast<std::ptrdiff_t>(ix) * 3;
            const uint8_t* s1 = s0 + sStride;
            for (int k = 0; k < 3; ++k) {
                const double v =
                    static_cast<double>(s0[k]) * w00 + static_cast<double>(s0[k + 3]) * w10 +
                    static_cast<double>(s1[k]) * w01 + static_cast<double>(s1[k + 3]) * w11;
                // The weights lie in (-1, 2), so |v| < 1300: a defined conversion.
                d[k] = static_cast<uint8_t>(static_cast<int32_t>(v));
            }
        }
    }
}

}  // namespace

int32_t WarpOperations::Matrix_RenderToOutputBMP(Bitmap& bmpSrc, Bitmap& bmpDes, float* matXX,
                                                 float* matYY, int32_t MatW, int32_t MatH,
                                                 int32_t HighQuality) {
    LockSet locks;
    const ImageView& src = locks.Lock(bmpSrc);
    const ImageView& des = locks.Lock(bmpDes);
    if (MatW != des.width || MatH != des.height) return -1;
    if (des.format != PixelFormat::Format24bppRgb) return -2;
    // The source is walked as 3-byte pixels whatever its format; one whose
    // rows are too short for that cannot be read.
    if (!src.RowsHold(3) || !des.RowsHold(3)) return -2;
    if (des.width == 0 || des.height == 0) return 0;
    if (matXX == nullptr || matYY == nullptr) return -1;
    if (HighQuality == 0)
        RenderNearest(src, des, matXX, matYY);
    else
        RenderBilinear(src, des, matXX, matYY);
    return 0;
}

}  // namespace kivrel
