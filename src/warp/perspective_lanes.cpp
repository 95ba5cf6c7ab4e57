// Vector form of the perspective walk (see perspective_lanes.h). Lanes are
// doubles; a float narrowing of the element walk is a demotion and promotion
// here. A vector with a NaN result is done again by the element walk: where
// two NaNs meet in one operation, the one the result carries depends on how
// the compiler ordered the operands.
#include "warp/perspective_lanes.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "warp/perspective_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kivrel::warp::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void PerspectiveRunV(const Perspective& p, float* xs, float* ys, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::PerspectiveRun(p, xs, ys, n);
#else
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    using V = hn::Vec<decltype(d)>;
    const auto K = [&](double v) { return hn::Set(d, v); };
    const auto narrow = [&](V v) { return hn::PromoteTo(d, hn::DemoteTo(df, v)); };
    const V W = K(p.W), H = K(p.H), px = K(p.px), py = K(p.py), px2 = K(p.px2), py2 = K(p.py2);
    const V one = K(1.0);
    const std::size_t N = hn::Lanes(d);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        V X = hn::PromoteTo(d, hn::LoadU(df, xs + i));
        V Y = hn::PromoteTo(d, hn::LoadU(df, ys + i));
        if (p.xSign > 0) {
            const V nx = narrow(hn::Div(hn::Mul(hn::Sub(X, hn::Mul(Y, px)), W), hn::Sub(W, hn::Mul(Y, px2))));
            const V ny = narrow(hn::Mul(hn::Div(one, hn::Div(W, hn::Sub(W, hn::Mul(hn::Sub(H, Y), px2)))), Y));
            X = nx;
            Y = ny;
        } else if (p.xSign < 0) {
            const V t = hn::Sub(H, Y);
            const V scale = narrow(hn::Div(W, hn::Sub(W, hn::Mul(px2, t))));
            const V nx = narrow(hn::Mul(hn::Sub(X, hn::Mul(px, t)), scale));
            const V ny = narrow(hn::Mul(scale, Y));
            X = nx;
            Y = ny;
        }
        if (p.ySign > 0) {
            const V nx = narrow(hn::Mul(hn::Div(one, hn::Div(H, hn::Sub(H, hn::Mul(hn::Sub(W, X), py2)))), X));
            const V ny = narrow(hn::Div(hn::Mul(hn::Sub(Y, hn::Mul(X, py)), H), hn::Sub(H, hn::Mul(X, py2))));
            X = nx;
            Y = ny;
        } else if (p.ySign < 0) {
            const V t = hn::Sub(W, X);
            const V dd = hn::Sub(H, hn::Mul(py2, t));
            const V nx = narrow(hn::Mul(hn::Div(H, dd), X));
            const V ny = narrow(hn::Div(hn::Mul(hn::Sub(Y, hn::Mul(py, t)), H), dd));
            X = nx;
            Y = ny;
        }
        // (NaN is the only value unequal to itself.)
        if (!hn::AllTrue(d, hn::And(hn::Eq(X, X), hn::Eq(Y, Y)))) {
            reference::PerspectiveRun(p, xs + i, ys + i, N);
            continue;
        }
        hn::StoreU(hn::DemoteTo(df, X), df, xs + i);
        hn::StoreU(hn::DemoteTo(df, Y), df, ys + i);
    }
    reference::PerspectiveRun(p, xs + i, ys + i, n - i);
#endif
}

}  // namespace kivrel::warp::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::warp {

HWY_EXPORT(PerspectiveRunV);

void PerspectiveRun(const Perspective& p, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(PerspectiveRunV)(p, xs, ys, n);
}

}  // namespace kivrel::warp
#endif  // HWY_ONCE

#else  // without Highway: the element-by-element form

namespace kivrel::warp {

void PerspectiveRun(const Perspective& p, float* xs, float* ys, std::size_t n) {
    reference::PerspectiveRun(p, xs, ys, n);
}

}  // namespace kivrel::warp
#endif
