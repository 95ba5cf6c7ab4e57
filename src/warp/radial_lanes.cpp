// Vector forms of the radial walks (see radial_lanes.h). Lanes are doubles;
// a float narrowing of the element walk is a demotion and promotion here. A
// vector holding an element the quick paths of the elementary functions
// cannot decide is done again by the element walk.
#include "warp/radial_lanes.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
// Setting HWY_TARGET_INCLUDE to this file makes foreach_target.h include it again once per enabled
// target. Each pass compiles the HWY_NAMESPACE block below for that target. The HWY_ONCE block is
// compiled a single time.
#define HWY_TARGET_INCLUDE "warp/radial_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "core/math_lanes-inl.h"

// HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE give the per-target code its target attributes, so
// every vector function must stay between them.
HWY_BEFORE_NAMESPACE();
namespace kivrel::warp::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64  // the helpers of the double lanes
namespace lanes = core::HWY_NAMESPACE;
using lanes::LaneM;
using lanes::LaneV;
using D = lanes::LaneOps::D;
using DF = hn::Rebind<float, D>;

// Broadcasts one double to every lane of D.
HWY_INLINE LaneV K(double v) { return hn::Set(D(), v); }

// Rounded to float and back.
HWY_INLINE LaneV Narrow(LaneV v) { return hn::PromoteTo(D(), hn::DemoteTo(DF(), v)); }

// The float square root of a float: the double one rounded once.
HWY_INLINE LaneV SqrtF(LaneV v) { return Narrow(hn::Sqrt(v)); }

// Keeps a new coordinate inside a side of M pixels; NaN passes unchanged.
HWY_INLINE LaneV ClampTo(LaneV v, int32_t M) {
    // The limits M - 1 and M - 2 are rounded through float, as the walk's constants are. For M =
    // 100, any value of 99.0 or more becomes 98.0.
    const LaneV top = K(static_cast<double>(static_cast<float>(static_cast<int64_t>(M) - 1)));
    const LaneV last = K(static_cast<double>(static_cast<float>(static_cast<int64_t>(M) - 2)));
    // Ge is false for NaN, so NaN is kept. The high test runs first: with M = 1, last is -1, and
    // the low test that follows lifts it to 0.
    v = hn::IfThenElse(hn::Ge(v, top), last, v);
    return hn::IfThenElse(hn::Lt(v, K(0.0)), K(0.0), v);
}

// Runs body(i) for each full vector of [0, n) and the element walk over the
// rest; body returns false where the walk must redo the vector.
template <class Body, class Walk>
HWY_INLINE void ForVectors(std::size_t n, Body body, Walk walk) {
    // N is the lane count of the double descriptor. Each vector covers N elements of xs and ys,
    // loaded as N floats through DF.
    const std::size_t N = hn::Lanes(D());
    std::size_t i = 0;
    // Every body returns false before its stores, so the walk redoes a rejected vector from the
    // untouched inputs.
    for (; i + N <= n; i += N)
        if (!body(i)) walk(i, N);
    // The tail has fewer than N elements and may be empty. For n = 10 and N = 4, vectors start at
    // 0 and 4, then walk(8, 2) runs; for n = 8, walk(8, 0) is called.
    walk(i, n - i);
}

#endif  // HWY_HAVE_FLOAT64

// (Highway's one-lane target narrows NaN and values beyond the float range
// to the largest float: it runs the element walk.)
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
void LensRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    // The whole run goes to the element walk.
    reference::LensRun(f, xs, ys, n);
}
void PinchRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    reference::PinchRun(f, xs, ys, n);
}
void PolarRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    reference::PolarRun(f, xs, ys, n);
}
void CylinderRunV(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                  std::size_t n) {
    reference::CylinderRun(f, axis, alongY, xs, ys, n);
}
#else

void LensRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const D d;
    const DF df;
    // The branch is chosen once per run from the sign of lv. With lv == 0 the log path is taken:
    // log(1 - dist * 0) is 0, so dn is 0 and the point maps to the centre.
    const bool magnify = f.lv > 0.0f;
    const LaneV lv = K(f.lv);
    // When bgMode is nonzero, elements beyond the radius get -1 in both coordinates.
    const auto outside = hn::Set(df, -1.0f);
    ForVectors(
        n,
        [&](std::size_t i) {
            // The raw floats are kept so that outside elements can be written back unchanged when
            // bgMode is 0.
            const auto xf = hn::LoadU(df, xs + i), yf = hn::LoadU(df, ys + i);
            // Subtracting cx and then offX, each in double, follows the walk's order; another
            // order would round differently.
            const LaneV dx = hn::Sub(hn::Sub(hn::PromoteTo(d, xf), K(f.cx)), K(f.offX));
            const LaneV dy = hn::Sub(hn::Sub(hn::PromoteTo(d, yf), K(f.cy)), K(f.offY));
            // The squared distance is narrowed before the root, at the same point where the walk
            // narrows it.
            const LaneV dist = SqrtF(Narrow(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy))));
            const LaneM inside = hn::Le(dist, K(f.radius));
            LaneV angle, fv, s, c;
            // Each Lanes call returns a mask of the lanes its quick path could decide; the masks
            // are combined with And.
            LaneM ok = lanes::Atan2FloatLanes(Narrow(dy), Narrow(dx), &angle);
            if (magnify)
                ok = hn::And(ok, lanes::ExpFloatLanes(Narrow(hn::Div(dist, K(f.k))), &fv));
            else
                ok = hn::And(ok, lanes::LogFloatLanes(Narrow(hn::Sub(K(1.0), hn::Mul(dist, lv))), &fv));
            ok = hn::And(ok, lanes::SinCosFloatLanes(angle, &s, &c));
            // Lanes outside the radius may fail, since their result is discarded. A single failed
            // lane inside the radius sends the whole vector to the walk.
            if (!hn::AllTrue(d, hn::Or(ok, hn::Not(inside)))) return false;
            const LaneV dn = magnify ? Narrow(hn::Div(hn::Sub(fv, K(1.0)), lv))
                                     : Narrow(hn::Mul(fv, K(f.k)));
            // The new x is cos * dn + cx, narrowed and then clamped; the offset is added back only
            // after clamping.
            const LaneV nx = ClampTo(Narrow(hn::Add(hn::Mul(c, dn), K(f.cx))), f.matW);
            const LaneV ny = ClampTo(Narrow(hn::Add(hn::Mul(s, dn), K(f.cy))), f.matH);
            // The same test on the float distance, as a mask of float lanes
            // (the radius is a float).
            const auto in = hn::Le(hn::DemoteTo(df, dist), hn::Set(df, static_cast<float>(f.radius)));
            hn::StoreU(hn::IfThenElse(in, hn::DemoteTo(df, hn::Add(nx, K(f.offX))),
                                      f.bgMode != 0 ? outside : xf),
                       df, xs + i);
            hn::StoreU(hn::IfThenElse(in, hn::DemoteTo(df, hn::Add(ny, K(f.offY))),
                                      f.bgMode != 0 ? outside : yf),
                       df, ys + i);
            return true;
        },
        [&](std::size_t i, std::size_t m) { reference::LensRun(f, xs + i, ys + i, m); });
}

void PinchRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const D d;
    const DF df;
    // Unlike the lens, the pinch has no radius gate, so every lane must be decided.
    const LaneV lv = K(f.lv);
    ForVectors(
        n,
        [&](std::size_t i) {
            const LaneV dx = hn::Sub(hn::Sub(hn::PromoteTo(d, hn::LoadU(df, xs + i)), K(f.cx)), K(f.offX));
            const LaneV dy = hn::Sub(hn::Sub(hn::PromoteTo(d, hn::LoadU(df, ys + i)), K(f.cy)), K(f.offY));
            LaneV angle, lg, s, c;
            LaneM ok = lanes::Atan2FloatLanes(Narrow(dy), Narrow(dx), &angle);
            const LaneV dist = SqrtF(Narrow(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy))));
            // This is the double logarithm on the unnarrowed argument, not the float form the lens
            // uses.
            ok = hn::And(ok, lanes::LogLanes(hn::Sub(K(1.0), hn::Mul(lv, dist)), &lg));
            ok = hn::And(ok, lanes::SinCosLanes(angle, &s, &c));
            if (!hn::AllTrue(d, ok)) return false;
            // dn is not narrowed before it is scaled into nx and ny.
            const LaneV dn = hn::Mul(lg, K(f.k));
            const LaneV nx = ClampTo(Narrow(hn::Add(hn::Mul(c, dn), K(f.cx))), f.matW);
            const LaneV ny = ClampTo(Narrow(hn::Add(hn::Mul(s, dn), K(f.cy))), f.matH);
            hn::StoreU(hn::DemoteTo(df, hn::Add(nx, K(f.offX))), df, xs + i);
            hn::StoreU(hn::DemoteTo(df, hn::Add(ny, K(f.offY))), df, ys + i);
            return true;
        },
        [&](std::size_t i, std::size_t m) { reference::PinchRun(f, xs + i, ys + i, m); });
}

void PolarRunV(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const D d;
    const DF df;
    // The map sides and the reach are rounded through float, as in the walk. For a 640 by 480 map,
    // reach is 240.
    const double w = static_cast<float>(f.matW);
    const double h = static_cast<float>(f.matH);
    const double reach = static_cast<float>(static_cast<double>(std::min(f.matW, f.matH)) * 0.5);
    ForVectors(
        n,
        [&](std::size_t i) {
            // dx is cx - x while dy is y - cy; the operand order matches the walk.
            const LaneV dx = Narrow(hn::Sub(K(f.cx), hn::PromoteTo(d, hn::LoadU(df, xs + i))));
            const LaneV dy = Narrow(hn::Sub(hn::PromoteTo(d, hn::LoadU(df, ys + i)), K(f.cy)));
            LaneV angle;
            // Any lane that atan2 cannot decide sends the whole vector to the walk.
            if (!hn::AllTrue(d, lanes::Atan2FloatLanes(dy, dx, &angle))) return false;
            const LaneV dist = SqrtF(Narrow(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy))));
            // nx = angle * w / 6.4 + cx; for example, an angle of 3.2 with w = 640 gives 320 + cx.
            const LaneV nx = Narrow(hn::Add(Narrow(hn::Div(hn::Mul(angle, K(w)), K(6.4))), K(f.cx)));
            // ny = h - dist * h / reach, so dist 0 gives h and dist equal to reach gives 0.
            const LaneV ny = Narrow(hn::Sub(K(h), Narrow(hn::Div(hn::Mul(dist, K(h)), K(reach)))));
            // Lanes outside [0, w] by [0, h], NaN included because the compares are ordered, store
            // -1 in both arrays.
            const LaneM in = hn::And(hn::And(hn::Ge(nx, K(0.0)), hn::Le(nx, K(w))),
                                     hn::And(hn::Ge(ny, K(0.0)), hn::Le(ny, K(h))));
            hn::StoreU(hn::DemoteTo(df, hn::IfThenElse(in, nx, K(-1.0))), df, xs + i);
            hn::StoreU(hn::DemoteTo(df, hn::IfThenElse(in, ny, K(-1.0))), df, ys + i);
            return true;
        },
        [&](std::size_t i, std::size_t m) { reference::PolarRun(f, xs + i, ys + i, m); });
}

void CylinderRunV(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                  std::size_t n) {
    const D d;
    const DF df;
    const bool magnify = f.lv > 0.0f;
    const LaneV lv = K(f.lv), ax = K(axis);
    const auto radius = hn::Set(df, static_cast<float>(f.radius));
    ForVectors(
        n,
        [&](std::size_t i) {
            const auto xf = hn::LoadU(df, xs + i), yf = hn::LoadU(df, ys + i);
            // v is the coordinate that moves (y when alongY) and w is the other one.
            const LaneV v = hn::PromoteTo(d, alongY ? yf : xf);
            const LaneV w = hn::PromoteTo(d, alongY ? xf : yf);
            const LaneV dist = hn::Abs(Narrow(hn::Sub(v, ax)));
            // Inside the radius (a float), as a mask of float lanes.
            const auto in = hn::Le(hn::DemoteTo(df, dist), radius);
            LaneV fv;
            const LaneM ok =
                magnify ? lanes::ExpFloatLanes(Narrow(hn::Div(dist, K(f.k))), &fv)
                        : lanes::LogFloatLanes(Narrow(hn::Sub(K(1.0), hn::Mul(dist, lv))), &fv);
            // The double test excuses failures outside the radius. The float mask in, computed
            // above, decides what is stored.
            if (!hn::AllTrue(d, hn::Or(ok, hn::Not(hn::Le(dist, K(f.radius)))))) return false;
            const LaneV dn = magnify ? Narrow(hn::Div(hn::Sub(fv, K(1.0)), lv))
                                     : Narrow(hn::Mul(fv, K(f.k)));
            // A point keeps its side of the axis: below the axis it moves to axis - dn, otherwise
            // to axis + dn.
            const LaneV moved =
                hn::IfThenElse(hn::Lt(v, ax), Narrow(hn::Sub(ax, dn)), Narrow(hn::Add(dn, ax)));
            const auto nv = hn::DemoteTo(df, ClampTo(moved, alongY ? f.matH : f.matW));
            // The fixed coordinate is clamped to its own side, and it is stored only for lanes
            // inside the radius.
            const auto nw = hn::DemoteTo(df, ClampTo(w, alongY ? f.matW : f.matH));
            const auto nx = alongY ? nw : nv, ny = alongY ? nv : nw;
            hn::StoreU(hn::IfThenElse(in, nx, xf), df, xs + i);
            hn::StoreU(hn::IfThenElse(in, ny, yf), df, ys + i);
            return true;
        },
        [&](std::size_t i, std::size_t m) {
            reference::CylinderRun(f, axis, alongY, xs + i, ys + i, m);
        });
}

#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace kivrel::warp::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::warp {

// HWY_EXPORT builds a table of each function's per-target forms, from which the public forms below
// choose one at run time.
HWY_EXPORT(LensRunV);
HWY_EXPORT(PinchRunV);
HWY_EXPORT(PolarRunV);
HWY_EXPORT(CylinderRunV);

void LensRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(LensRunV)(f, xs, ys, n);
}
void PinchRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(PinchRunV)(f, xs, ys, n);
}
void PolarRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(PolarRunV)(f, xs, ys, n);
}
void CylinderRun(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                 std::size_t n) {
    KIVREL_DISPATCH(CylinderRunV)(f, axis, alongY, xs, ys, n);
}

}  // namespace kivrel::warp
#endif  // HWY_ONCE

#else  // without Highway: the element-by-element forms

namespace kivrel::warp {

// Without Highway, each public form is the element walk.
void LensRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    reference::LensRun(f, xs, ys, n);
}
void PinchRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    reference::PinchRun(f, xs, ys, n);
}
void PolarRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    reference::PolarRun(f, xs, ys, n);
}
void CylinderRun(const RadialFrame& f, double axis, bool alongY, float* xs, float* ys,
                 std::size_t n) {
    reference::CylinderRun(f, axis, alongY, xs, ys, n);
}

}  // namespace kivrel::warp
#endif
