// The displacement map and its renderer: the identity map, and the drawing
// of a source through a map into a destination, nearest-pixel or bilinear,
// with elements outside the source leaving their destination pixel alone.
#include <kivrel/bitmap_functions.h>

#include <bit>
#include <cstddef>
#include <vector>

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
        uint8_t* d = des.Row(y);
        const float* mx = matXX + i;
        const float* my = matYY + i;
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

// Every byte value as a double, looked up instead of converted.
struct ByteValues {
    double v[256];
    constexpr ByteValues() : v() {
        for (int b = 0; b < 256; ++b) v[b] = b;
    }
};
constexpr ByteValues kByteValue;

// Per-row scratch of the bilinear renderer: for every element the top-left
// source pixel and the four weights (already widened to double), or -1 as
// the column of an element outside the source.
struct BilinearRow {
    std::vector<double> weights;
    std::vector<int32_t> positions;
    double *w00, *w10, *w01, *w11;
    int32_t *ix, *iy;

    explicit BilinearRow(std::size_t n) : weights(4 * n), positions(2 * n) {
        w00 = weights.data();
        w10 = w00 + n;
        w01 = w10 + n;
        w11 = w01 + n;
        ix = positions.data();
        iy = ix + n;
    }
};

// Settles the source position and weights of each element of one row. The
// loop has no branches so that it vectorises. The weights are formed in
// single precision where that gives the same float as the double
// expression narrowed to float:
// - fx - trunc(fx) is exact in either precision (trunc(fx) is a float, and
//   the fraction of a float is representable as a float).
// - The double product of two floats is exact, so float(dy * dx) is the
//   single rounding a float multiplication makes.
// - float(dx - w11) evaluated in double equals the float subtraction: the
//   double result is rounded once more to float, and with 53 >= 2 * 24 + 2
//   bits that second rounding gives the correctly rounded float (a
//   difference below the smallest normal float is exact in both).
// w00 is a sum of three terms and stays in double as written.
void BilinearWeights(const float* __restrict mx, const float* __restrict my, int32_t n,
                     float limX, float limY, BilinearRow& row) {
    int32_t* __restrict ixs = row.ix;
    int32_t* __restrict iys = row.iy;
    double* __restrict w00s = row.w00;
    double* __restrict w10s = row.w10;
    double* __restrict w01s = row.w01;
    double* __restrict w11s = row.w11;
    // The inside test on the bit patterns: for a float that is not negative,
    // its pattern read as unsigned orders like the value, and NaN patterns
    // (either sign) lie above every finite one; negative values other than
    // -0 have the sign bit set and compare above too. Integer compares and
    // masks (no branches, no float compares that may raise) let the loop
    // vectorise.
    const uint32_t lx = std::bit_cast<uint32_t>(limX);
    const uint32_t ly = std::bit_cast<uint32_t>(limY);
    constexpr uint32_t kMinusZero = 0x80000000u;
    for (int32_t x = 0; x < n; ++x) {
        const float fx0 = mx[x];
        const float fy0 = my[x];
        const uint32_t bx = std::bit_cast<uint32_t>(fx0);
        const uint32_t by = std::bit_cast<uint32_t>(fy0);
        const bool inside =
            ((bx < lx) | (bx == kMinusZero)) & ((by < ly) | (by == kMinusZero));
        // Outside elements are computed at (0, 0) and marked with column -1;
        // -0 <= fx < limX <= 2^31 keeps the conversions defined.
        const uint32_t m = 0u - static_cast<uint32_t>(inside);
        const float fx = std::bit_cast<float>(bx & m);
        const float fy = std::bit_cast<float>(by & m);
        const int32_t ix = static_cast<int32_t>(fx);
        const int32_t iy = static_cast<int32_t>(fy);
        const float dx = fx - static_cast<float>(ix);
        const float dy = fy - static_cast<float>(iy);
        const float w11 = dy * dx;
        ixs[x] = static_cast<int32_t>((static_cast<uint32_t>(ix) & m) | ~m);
        iys[x] = iy;
        w11s[x] = w11;
        w10s[x] = dx - w11;
        w01s[x] = dy - w11;
        w00s[x] = static_cast<float>(
            ((1.0 - static_cast<double>(dy)) - static_cast<double>(dx)) + static_cast<double>(w11));
    }
}

// Interpolates between the four source pixels around the element; only
// coordinates with a right and a lower neighbour inside the source are used.
void RenderBilinear(const ImageView& src, const ImageView& des, const float* matXX,
                    const float* matYY) {
    const float limX = static_cast<float>(static_cast<int64_t>(src.width) - 1);
    const float limY = static_cast<float>(static_cast<int64_t>(src.height) - 1);
    if (!(limX > 0.0f && limY > 0.0f)) return;  // no element can be inside
    const uint8_t* const sBase = src.scan0;
    const std::ptrdiff_t sStride = src.stride;
    const int32_t dw = des.width;
    BilinearRow row(static_cast<std::size_t>(dw));
    const double* const bv = kByteValue.v;
    std::size_t i = 0;
    for (int32_t y = 0; y < des.height; ++y, i += static_cast<std::size_t>(dw)) {
        BilinearWeights(matXX + i, matYY + i, dw, limX, limY, row);
        uint8_t* d = des.Row(y);
        const int32_t* __restrict ixs = row.ix;
        const int32_t* __restrict iys = row.iy;
        const double* __restrict w00s = row.w00;
        const double* __restrict w10s = row.w10;
        const double* __restrict w01s = row.w01;
        const double* __restrict w11s = row.w11;
        for (int32_t x = 0; x < dw; ++x, d += 3) {
            if (ixs[x] < 0) continue;
            const double w00 = w00s[x], w10 = w10s[x], w01 = w01s[x], w11 = w11s[x];
            const uint8_t* s0 = sBase + static_cast<std::ptrdiff_t>(iys[x]) * sStride +
                                static_cast<std::ptrdiff_t>(ixs[x]) * 3;
            const uint8_t* s1 = s0 + sStride;
            for (int k = 0; k < 3; ++k) {
                const double v =
                    bv[s0[k]] * w00 + bv[s0[k + 3]] * w10 + bv[s1[k]] * w01 + bv[s1[k + 3]] * w11;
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
