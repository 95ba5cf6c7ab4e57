// Vector forms of the map-rendering kernels (see render_kernels.h), compiled
// once per target and chosen at run time.
#include "warp/render_kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "warp/render_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "warp/render_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::warp::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void NearestPositionsV(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                       int32_t* ix, int32_t* iy) {
#if HWY_TARGET == HWY_SCALAR
    reference::NearestPositions(mx, my, n, srcW, srcH, ix, iy);
    return;
#endif
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(df));
    const auto low = hn::Set(df, -1.0f), high = hn::Set(df, 2147483648.0f);
    const auto w = hn::Set(di, srcW), h = hn::Set(di, srcH), none = hn::Set(di, -1);
    int32_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        const auto fx = hn::LoadU(df, mx + x);
        const auto fy = hn::LoadU(df, my + x);
        // Ordered compares: NaN is outside.
        const auto inRange = hn::And(hn::And(hn::Gt(fx, low), hn::Gt(fy, low)),
                                     hn::And(hn::Lt(fx, high), hn::Lt(fy, high)));
        const auto sx = hn::ConvertTo(di, hn::IfThenElseZero(inRange, fx));
        const auto sy = hn::ConvertTo(di, hn::IfThenElseZero(inRange, fy));
        const auto inside = hn::And(hn::RebindMask(di, inRange),
                                    hn::And(hn::Lt(sx, w), hn::Lt(sy, h)));
        hn::StoreU(hn::IfThenElse(inside, sx, none), di, ix + x);
        hn::StoreU(hn::IfThenElseZero(inside, sy), di, iy + x);
    }
    reference::NearestPositions(mx + x, my + x, n - x, srcW, srcH, ix + x, iy + x);
}

void BilinearWeightsV(const float* mx, const float* my, int32_t n, float limX, float limY,
                      const BilinearRow& row) {
#if HWY_TARGET == HWY_SCALAR
    reference::BilinearWeights(mx, my, n, limX, limY, row);
#else
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::Half<decltype(df)> dh;
    const hn::Repartition<double, decltype(df)> dd;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(df));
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
        const auto m = hn::VecFromMask(du, inside);
        const auto fx = hn::BitCast(df, hn::And(bx, m));
        const auto fy = hn::BitCast(df, hn::And(by, m));
        const auto ix = hn::ConvertTo(di, fx);
        const auto iy = hn::ConvertTo(di, fy);
        const auto dx = hn::Sub(fx, hn::ConvertTo(df, ix));
        const auto dy = hn::Sub(fy, hn::ConvertTo(df, iy));
        const auto w11 = hn::Mul(dy, dx);
        hn::StoreU(hn::BitCast(di, hn::Or(hn::And(hn::BitCast(du, ix), m), hn::Not(m))), di,
                   row.ix + x);
        hn::StoreU(iy, di, row.iy + x);
        hn::StoreU(w11, df, row.w11 + x);
        hn::StoreU(hn::Sub(dx, w11), df, row.w10 + x);
        hn::StoreU(hn::Sub(dy, w11), df, row.w01 + x);
        // w00 = float(((1 - dy) - dx) + w11) in double, per half.
        auto w00 = [&](auto part) {
            const auto sum = hn::Add(hn::Sub(hn::Sub(one, hn::PromoteTo(dd, part(dy))),
                                             hn::PromoteTo(dd, part(dx))),
                                     hn::PromoteTo(dd, part(w11)));
            return hn::DemoteTo(dh, sum);
        };
        const auto lo = w00([&](auto v) { return hn::LowerHalf(dh, v); });
        const auto hi = w00([&](auto v) { return hn::UpperHalf(dh, v); });
        hn::StoreU(hn::Combine(df, hi, lo), df, row.w00 + x);
    }
    const BilinearRow rest{row.ix + x, row.iy + x, row.w00 + x, row.w10 + x, row.w01 + x,
                           row.w11 + x};
    reference::BilinearWeights(mx + x, my + x, n - x, limX, limY, rest);
#endif
}

}  // namespace kivrel::warp::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::warp {

HWY_EXPORT(NearestPositionsV);
HWY_EXPORT(BilinearWeightsV);

void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                      int32_t* ix, int32_t* iy) {
    KIVREL_DISPATCH(NearestPositionsV)(mx, my, n, srcW, srcH, ix, iy);
}
void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                     const BilinearRow& row) {
    KIVREL_DISPATCH(BilinearWeightsV)(mx, my, n, limX, limY, row);
}

}  // namespace kivrel::warp
#endif  // HWY_ONCE

#else  // without Highway: the plain forms

namespace kivrel::warp {

void NearestPositions(const float* mx, const float* my, int32_t n, int32_t srcW, int32_t srcH,
                      int32_t* ix, int32_t* iy) {
    reference::NearestPositions(mx, my, n, srcW, srcH, ix, iy);
}
void BilinearWeights(const float* mx, const float* my, int32_t n, float limX, float limY,
                     const BilinearRow& row) {
    reference::BilinearWeights(mx, my, n, limX, limY, row);
}

}  // namespace kivrel::warp
#endif
