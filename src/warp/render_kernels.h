// Row kernels of map rendering: where each map element of a row reads the
// source, and with which bilinear weights. Each has a vector form chosen at
// run time and the plain form below, the reference the vector forms are
// checked against (same float operations in the same order, no fused steps).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kivrel::warp {

// One row of the identity map: xs[x] = float(x), ys[x] = fy.
void IdentityRow(float* xs, float* ys, int32_t n, float fy);

// Nearest-pixel positions: ix[x], iy[x] = trunc of the element's
// coordinates when both select a source pixel (0 <= trunc < size), else
// ix[x] = -1.
void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                      int32_t* ix, int32_t* iy);

// Bilinear positions and weights: for an element with 0 <= fx < limX and
// 0 <= fy < limY (NaN outside) the top-left source pixel and the four
// single-precision weights of its 2 x 2 pixels; ix[x] = -1 elsewhere.
struct BilinearRow {
    int32_t *ix, *iy;
    float *w00, *w10, *w01, *w11;
};
void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                     const BilinearRow& row);

// The source as rows of 3-byte pixels.
struct SourceRows {
    const uint8_t* base;
    int32_t stride;  // bytes, at least 3 x width
    int32_t width, height;
};

// Interpolated pixels of a row: every element of `row` with ix >= 0 writes
// bytes 0..2 of pixel x of `d` from the 2 x 2 source pixels at (ix, iy);
// the others leave it alone. Each byte is the low eight bits of
// trunc(((p00 * w00 + p10 * w10) + p01 * w01) + p11 * w11) summed in double.
// Pixels are written left to right, each from the source as it is then, so
// a source that shares memory with `d` must use the plain form.
void BilinearPixels(const SourceRows& src, const BilinearRow& row, int32_t n, uint8_t* d);

namespace reference {

inline void IdentityRow(float* xs, float* ys, int32_t n, float fy) {
    for (int32_t x = 0; x < n; ++x) {
        xs[x] = static_cast<float>(x);
        ys[x] = fy;
    }
}

inline void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW,
                             int32_t srcH, int32_t* ix, int32_t* iy) {
    for (int32_t x = 0; x < n; ++x) {
        const float fx = mx[x];
        const float fy = my[x];
        ix[x] = -1;
        iy[x] = 0;
        // trunc() of a value outside (-1, 2^31), or of NaN, is negative or
        // out of range: outside. Inside that interval the conversion is
        // defined.
        if (!(fx > -1.0f && fy > -1.0f && fx < 2147483648.0f && fy < 2147483648.0f)) continue;
        const int32_t sx = static_cast<int32_t>(fx);
        const int32_t sy = static_cast<int32_t>(fy);
        if (sx >= srcW || sy >= srcH) continue;
        ix[x] = sx;
        iy[x] = sy;
    }
}

// The weights are formed in single precision where that gives the same
// float as the double expression narrowed to float:
// - fx - trunc(fx) is exact in either precision (trunc(fx) is a float, and
//   the fraction of a float is representable as a float).
// - The double product of two floats is exact, so float(dy * dx) is the
//   single rounding a float multiplication makes.
// - float(dx - w11) evaluated in double equals the float subtraction: the
//   double result is rounded once more to float, and with 53 >= 2 * 24 + 2
//   bits that second rounding gives the correctly rounded float (a
//   difference below the smallest normal float is exact in both).
// w00 is a sum of three terms and stays in double as written.
// The inside test works on the bit patterns: for a float that is not
// negative, its pattern read as unsigned orders like the value, and NaN
// patterns (either sign) lie above every finite one; negative values other
// than -0 have the sign bit set and compare above too.
inline void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                            const BilinearRow& row) {
    const uint32_t lx = std::bit_cast<uint32_t>(limX);
    const uint32_t ly = std::bit_cast<uint32_t>(limY);
    constexpr uint32_t kMinusZero = 0x80000000u;
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t bx = std::bit_cast<uint32_t>(mx[x]);
        const uint32_t by = std::bit_cast<uint32_t>(my[x]);
        const bool inside = ((bx < lx) | (bx == kMinusZero)) & ((by < ly) | (by == kMinusZero));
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
        row.ix[x] = static_cast<int32_t>((static_cast<uint32_t>(ix) & m) | ~m);
        row.iy[x] = iy;
        row.w11[x] = w11;
        row.w10[x] = dx - w11;
        row.w01[x] = dy - w11;
        row.w00[x] = static_cast<float>(
            ((1.0 - static_cast<double>(dy)) - static_cast<double>(dx)) + static_cast<double>(w11));
    }
}

inline void BilinearPixels(const SourceRows& src, const BilinearRow& row, int32_t n, uint8_t* d) {
    for (int32_t x = 0; x < n; ++x, d += 3) {
        if (row.ix[x] < 0) continue;
        const double w00 = row.w00[x], w10 = row.w10[x], w01 = row.w01[x], w11 = row.w11[x];
        const uint8_t* s0 = src.base + static_cast<std::ptrdiff_t>(row.iy[x]) * src.stride +
                            static_cast<std::ptrdiff_t>(row.ix[x]) * 3;
        const uint8_t* s1 = s0 + src.stride;
        for (int k = 0; k < 3; ++k) {
            const double v = static_cast<double>(s0[k]) * w00 + static_cast<double>(s0[k + 3]) * w10 +
                             static_cast<double>(s1[k]) * w01 + static_cast<double>(s1[k + 3]) * w11;
            // The weights lie in (-1, 2), so |v| < 1300: a defined conversion.
            d[k] = static_cast<uint8_t>(static_cast<int32_t>(v));
        }
    }
}

}  // namespace reference
}  // namespace kivrel::warp
