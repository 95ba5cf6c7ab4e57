// Vector forms of the map-rendering kernels (see render_kernels.h), compiled
// once per target and chosen at run time.
#include "warp/render_kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
// As in the radial kernels, this file is included again once per target, and the block between the
// namespace macros is compiled for each target.
#define HWY_TARGET_INCLUDE "warp/render_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <climits>
#include <cstring>

#include "warp/render_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::warp::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Each x converted from its integer, as the plain form does (widths past
// 2^24 round the same way).
void IdentityRowV(float* xs, float* ys, int32_t n, float fy) {
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    // One float lane holds one element, and the integer lanes have the same count.
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(df));
    const auto vy = hn::Set(df, fy);
    const auto iota = hn::Iota(di, 0);
    int32_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        // Iota plus x gives the indices x, x+1, and so on. Converting int32 to float rounds to
        // nearest, the same as static_cast<float>.
        hn::StoreU(hn::ConvertTo(df, hn::Add(iota, hn::Set(di, x))), df, xs + x);
        hn::StoreU(vy, df, ys + x);
    }
    // The last n mod lanes elements are done one at a time.
    for (; x < n; ++x) {
        xs[x] = static_cast<float>(x);
        ys[x] = fy;
    }
}

void NearestPositionsV(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                       int32_t* ix, int32_t* iy) {
#if HWY_TARGET == HWY_SCALAR
    // The one-lane target uses the plain form for the whole row.
    reference::NearestPositions(mx, my, n, srcW, srcH, ix, iy);
    return;
#endif
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(df));
    // Only values in (-1, 2^31) are converted, which keeps the truncating conversion within int32.
    // For example, -0.5 truncates to 0 and maps to pixel 0.
    const auto low = hn::Set(df, -1.0f), high = hn::Set(df, 2147483648.0f);
    const auto w = hn::Set(di, srcW), h = hn::Set(di, srcH), none = hn::Set(di, -1);
    int32_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        const auto fx = hn::LoadU(df, mx + x);
        const auto fy = hn::LoadU(df, my + x);
        // Ordered compares: NaN is outside.
        const auto inRange = hn::And(hn::And(hn::Gt(fx, low), hn::Gt(fy, low)),
                                     hn::And(hn::Lt(fx, high), hn::Lt(fy, high)));
        // Out-of-range lanes convert 0 and are masked off afterwards. Converted values are never
        // negative, so only the upper bounds are checked.
        const auto sx = hn::ConvertTo(di, hn::IfThenElseZero(inRange, fx));
        const auto sy = hn::ConvertTo(di, hn::IfThenElseZero(inRange, fy));
        const auto inside = hn::And(hn::RebindMask(di, inRange),
                                    hn::And(hn::Lt(sx, w), hn::Lt(sy, h)));
        // Elements outside the source store ix = -1 and iy = 0.
        hn::StoreU(hn::IfThenElse(inside, sx, none), di, ix + x);
        hn::StoreU(hn::IfThenElseZero(inside, sy), di, iy + x);
    }
    // The plain form handles the remaining fewer-than-lanes elements, and n - x may be 0.
    reference::NearestPositions(mx + x, my + x, n - x, srcW, srcH, ix + x, iy + x);
}

void BilinearWeightsV(const float* mx, const float* my, int32_t n, float limX, float limY,
                      const BilinearRow& row) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64  // double lanes: not in every target
    reference::BilinearWeights(mx, my, n, limX, limY, row);
#else
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::Half<decltype(df)> dh;
    const hn::Repartition<double, decltype(df)> dd;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(df));
    // The limits are compared as raw bits. For a nonnegative limit, the unsigned bit order of
    // nonnegative floats matches their numeric order. Negative values and NaN have larger bit
    // patterns, so they fail, and -0.0 is let in by the explicit test.
    const auto lx = hn::Set(du, std::bit_cast<uint32_t>(limX));
    const auto ly = hn::Set(du, std::bit_cast<uint32_t>(limY));
    const auto minusZero = hn::Set(du, 0x80000000u);
    const auto one = hn::Set(dd, 1.0);
    int32_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        const auto bx = hn::BitCast(du, hn::LoadU(df, mx + x));
        const auto by = hn::BitCast(du, hn::LoadU(df, my + x));
        const auto inside = hn::And(hn::Or(hn::Lt(bx, lx), hn::Eq(bx, minusZero)),
                                    hn::Or(hn::Lt(by, ly), hn::Eq(by, minusZero)));
        // m is all ones in inside lanes. The And clears the coordinates of outside lanes and turns
        // -0.0 into +0.0.
        const auto m = hn::VecFromMask(du, inside);
        const auto fx = hn::BitCast(df, hn::And(bx, m));
        const auto fy = hn::BitCast(df, hn::And(by, m));
        // The conversion truncates, so for inside lanes dx and dy lie in [0, 1).
        const auto ix = hn::ConvertTo(di, fx);
        const auto iy = hn::ConvertTo(di, fy);
        const auto dx = hn::Sub(fx, hn::ConvertTo(df, ix));
        const auto dy = hn::Sub(fy, hn::ConvertTo(df, iy));
        const auto w11 = hn::Mul(dy, dx);
        // Outside lanes are forced to all ones, which is an ix of -1. With dx = dy = 0 their
        // weights become w00 = 1 and the other three 0.
        hn::StoreU(hn::BitCast(di, hn::Or(hn::And(hn::BitCast(du, ix), m), hn::Not(m))), di,
                   row.ix + x);
        hn::StoreU(iy, di, row.iy + x);
        hn::StoreU(w11, df, row.w11 + x);
        hn::StoreU(hn::Sub(dx, w11), df, row.w10 + x);
        hn::StoreU(hn::Sub(dy, w11), df, row.w01 + x);
        // w00 = float(((1 - dy) - dx) + w11) in double, per half.
        auto w00 = [&](auto part) {
            // Double lanes hold half as many values, so each half is promoted, summed and demoted.
            // Combine puts hi in the upper half. For dx = 0.25 and dy = 0.5, w11 = 0.125, w10 =
            // 0.125, w01 = 0.375 and w00 = 0.375.
            const auto sum = hn::Add(hn::Sub(hn::Sub(one, hn::PromoteTo(dd, part(dy))),
                                             hn::PromoteTo(dd, part(dx))),
                                     hn::PromoteTo(dd, part(w11)));
            return hn::DemoteTo(dh, sum);
        };
        const auto lo = w00([&](auto v) { return hn::LowerHalf(dh, v); });
        const auto hi = w00([&](auto v) { return hn::UpperHalf(dh, v); });
        hn::StoreU(hn::Combine(df, hi, lo), df, row.w00 + x);
    }
    // The plain form writes the remaining elements from x onward.
    const BilinearRow rest{row.ix + x, row.iy + x, row.w00 + x, row.w10 + x, row.w01 + x,
                           row.w11 + x};
    reference::BilinearWeights(mx + x, my + x, n - x, limX, limY, rest);
#endif
}

// Pixels in lanes: per lane one element, the bytes of its two source rows
// fetched as 64-bit words ending with the six bytes b0 g0 r0 b1 g1 r1 of the
// pixel and its right neighbour, each byte made a double exactly (2^52 + b
// less 2^52) and the four products summed in the plain order with separate
// multiplies and adds.
void BilinearPixelsV(const SourceRows& src, const BilinearRow& row, int32_t n, uint8_t* d) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64  // double lanes: not in every target
    reference::BilinearPixels(src, row, n, d);
#else
    const hn::ScalableTag<double> dd;
    const hn::RebindToUnsigned<decltype(dd)> dq;
    const hn::RebindToSigned<decltype(dd)> dl;
    const hn::Rebind<int32_t, decltype(dd)> di;
    const hn::Rebind<uint32_t, decltype(dd)> du;
    const hn::Rebind<float, decltype(dd)> df;
    // Each double lane carries one element.
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(dd));
    // The offsets are 32-bit: the end of the last row must fit. Every word
    // read, from two bytes before an element's pixel to the end of its right
    // neighbour, lies inside the source unless the pixel is (0, 0); lanes
    // without an element read at pixel (0, 1), which needs a third row.
    const int64_t end =
        static_cast<int64_t>(src.height - 1) * src.stride + 3 * static_cast<int64_t>(src.width);
    int32_t x = 0;
    // If any of these conditions fails, x stays 0 and the whole row goes to the plain form.
    if (src.width >= 2 && src.height >= 3 && end <= INT32_MAX) {
        const int64_t* const top = reinterpret_cast<const int64_t*>(src.base);
        // bottom is one stride past top, so the same gather offset reads the row below.
        const int64_t* const bottom = reinterpret_cast<const int64_t*>(src.base + src.stride);
        const auto stride = hn::Set(di, src.stride);
        const auto three = hn::Set(di, 3);
        const auto two = hn::Set(di, 2);
        const auto minusOne = hn::Set(di, -1);
        const auto low = hn::Set(dq, 0xFFu);
        const auto exponent = hn::Set(dq, 0x4330000000000000u);  // 2^52
        const auto bias = hn::Set(dd, 4503599627370496.0);      // 2^52
        alignas(HWY_MAX_BYTES) uint32_t packed[HWY_MAX_BYTES / sizeof(double)];
        for (; x + lanes <= n; x += lanes) {
            const auto ix = hn::LoadU(di, row.ix + x);
            const auto inside = hn::Gt(ix, minusOne);
            // A vector with every lane outside the source is skipped, and its output bytes are
            // left as they were.
            if (hn::AllFalse(di, inside)) continue;
            // off = iy * stride + 3 * ix. Outside lanes get stride, which is the offset of pixel
            // (0, 1).
            const auto off = hn::IfThenElse(
                inside, hn::Add(hn::Mul(hn::LoadU(di, row.iy + x), stride), hn::Mul(ix, three)),
                stride);
            uint8_t* const out = d + static_cast<std::ptrdiff_t>(x) * 3;
            // An offset below 2 can only be pixel (0, 0), whose word would start two bytes before
            // base. For example, pixel (1, 0) has offset 3 and is gathered.
            if (!hn::AllFalse(di, hn::Lt(off, two))) {
                const BilinearRow part{row.ix + x,  row.iy + x,  row.w00 + x,
                                       row.w10 + x, row.w01 + x, row.w11 + x};
                reference::BilinearPixels(src, part, lanes, out);
                continue;
            }
            // Each gathered word spans bytes off - 2 to off + 5. Shifts of 16, 24 and 32 bring the
            // pixel's blue, green and red to the low byte, and shifts of 40, 48 and 56 bring those
            // of its right neighbour.
            const auto at = hn::PromoteTo(dl, hn::Sub(off, two));
            const auto t = hn::BitCast(dq, hn::GatherOffset(dl, top, at));
            const auto b = hn::BitCast(dq, hn::GatherOffset(dl, bottom, at));
            const auto w00 = hn::PromoteTo(dd, hn::LoadU(df, row.w00 + x));
            const auto w10 = hn::PromoteTo(dd, hn::LoadU(df, row.w10 + x));
            const auto w01 = hn::PromoteTo(dd, hn::LoadU(df, row.w01 + x));
            const auto w11 = hn::PromoteTo(dd, hn::LoadU(df, row.w11 + x));
            const auto byte = [&](auto shifted) {
                // The low byte is ORed into the mantissa of 2^52 and 2^52 is subtracted, leaving
                // the byte exactly; for example, byte 200 gives 2^52 + 200 - 2^52 = 200.
                return hn::Sub(hn::BitCast(dd, hn::OrAnd(exponent, shifted, low)), bias);
            };
            const auto value = [&](auto p00, auto p10, auto p01, auto p11) {
                // Separate Mul and Add in this nesting reproduce the plain form's rounding, which
                // a fused multiply-add would change.
                const auto v = hn::Add(hn::Add(hn::Add(hn::Mul(byte(p00), w00),
                                                       hn::Mul(byte(p10), w10)),
                                               hn::Mul(byte(p01), w01)),
                                       hn::Mul(byte(p11), w11));
                // Truncation toward zero (|v| < 1300), then the low eight bits.
                return hn::And(hn::BitCast(du, hn::DemoteTo(di, v)), hn::Set(du, 0xFFu));
            };
            const auto blue = value(hn::ShiftRight<16>(t), hn::ShiftRight<40>(t),
                                    hn::ShiftRight<16>(b), hn::ShiftRight<40>(b));
            const auto green = value(hn::ShiftRight<24>(t), hn::ShiftRight<48>(t),
                                     hn::ShiftRight<24>(b), hn::ShiftRight<48>(b));
            const auto red = value(hn::ShiftRight<32>(t), hn::ShiftRight<56>(t),
                                   hn::ShiftRight<32>(b), hn::ShiftRight<56>(b));
            // Each lane of packed holds b | g << 8 | r << 16.
            hn::Store(hn::Or(hn::Or(blue, hn::ShiftLeft<8>(green)), hn::ShiftLeft<16>(red)), du,
                      packed);
            if constexpr (std::endian::native == std::endian::little) {
                if (hn::AllTrue(di, inside)) {
                    // Four bytes each: the fourth is the next pixel's first,
                    // written again right after.
                    for (int32_t i = 0; i + 1 < lanes; ++i) std::memcpy(out + 3 * i, packed + i, 4);
                    // The last lane copies only three bytes, so nothing past out + 3 * lanes is
                    // written.
                    std::memcpy(out + 3 * (lanes - 1), packed + lanes - 1, 3);
                    continue;
                }
            }
            // In mixed vectors only inside lanes are written; the bytes of outside lanes are left
            // as they were.
            for (int32_t i = 0; i < lanes; ++i) {
                if (row.ix[x + i] < 0) continue;
                out[3 * i] = static_cast<uint8_t>(packed[i]);
                out[3 * i + 1] = static_cast<uint8_t>(packed[i] >> 8);
                out[3 * i + 2] = static_cast<uint8_t>(packed[i] >> 16);
            }
        }
    }
    // The plain form handles the tail, or the whole row when the word path was not usable.
    const BilinearRow rest{row.ix + x, row.iy + x, row.w00 + x, row.w10 + x, row.w01 + x,
                           row.w11 + x};
    reference::BilinearPixels(src, rest, n - x, d + static_cast<std::ptrdiff_t>(x) * 3);
#endif
}

}  // namespace kivrel::warp::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::warp {

// These are the per-target tables from which the public forms below choose at run time.
HWY_EXPORT(IdentityRowV);
HWY_EXPORT(NearestPositionsV);
HWY_EXPORT(BilinearWeightsV);
HWY_EXPORT(BilinearPixelsV);

void IdentityRow(float* xs, float* ys, int32_t n, float fy) {
    KIVREL_DISPATCH(IdentityRowV)(xs, ys, n, fy);
}
void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                      int32_t* ix, int32_t* iy) {
    KIVREL_DISPATCH(NearestPositionsV)(mx, my, n, srcW, srcH, ix, iy);
}
void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                     const BilinearRow& row) {
    KIVREL_DISPATCH(BilinearWeightsV)(mx, my, n, limX, limY, row);
}
void BilinearPixels(const SourceRows& src, const BilinearRow& row, int32_t n, uint8_t* d) {
    KIVREL_DISPATCH(BilinearPixelsV)(src, row, n, d);
}

}  // namespace kivrel::warp
#endif  // HWY_ONCE

#else  // without Highway: the plain forms

namespace kivrel::warp {

// Without Highway, each kernel is its plain form.
void IdentityRow(float* xs, float* ys, int32_t n, float fy) {
    reference::IdentityRow(xs, ys, n, fy);
}
void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                      int32_t* ix, int32_t* iy) {
    reference::NearestPositions(mx, my, n, srcW, srcH, ix, iy);
}
void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                     const BilinearRow& row) {
    reference::BilinearWeights(mx, my, n, limX, limY, row);
}
void BilinearPixels(const SourceRows& src, const BilinearRow& row, int32_t n, uint8_t* d) {
    reference::BilinearPixels(src, row, n, d);
}

}  // namespace kivrel::warp
#endif
