// Vector forms of the swirl walks (see swirl_lanes.h). Lanes are doubles; a
// float narrowing of the element walk is a demotion and promotion here.
#include "warp/swirl_lanes.h"

#include "core/math.h"
#include "warp/map.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "warp/swirl_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/math_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::warp::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64  // the helpers of the double lanes
using core::HWY_NAMESPACE::LaneM;
using core::HWY_NAMESPACE::LaneV;
using D = core::HWY_NAMESPACE::LaneOps::D;
using DF = hn::Rebind<float, D>;
using DI = hn::Rebind<int32_t, D>;

HWY_INLINE LaneV K(double v) { return hn::Set(D(), v); }

// Rounded to float and back.
HWY_INLINE LaneV Narrow(LaneV v) { return hn::PromoteTo(D(), hn::DemoteTo(DF(), v)); }

// The turn in degrees of the elements at (X, Y): 5 x EffectAngle per unit of
// normalised distance from the swirl centre, narrowed.
HWY_INLINE LaneV Distance(const SwirlFrame& f, LaneV X, LaneV Y);
HWY_INLINE LaneV TurnDegreesOf(const SwirlFrame& f, LaneV r) {
    return Narrow(hn::Mul(hn::Mul(r, K(f.effectAngle)), K(5.0)));
}
HWY_INLINE LaneV TurnDegrees(const SwirlFrame& f, LaneV X, LaneV Y) {
    return TurnDegreesOf(f, Distance(f, X, Y));
}

// Places of moderate size. Elsewhere (NaN, infinities, huge values) two
// different NaNs can meet in one operation, and which one the result carries
// depends on how the compiler ordered the operands: vectors holding such
// places take the element walk.
HWY_INLINE bool Moderate(LaneV X, LaneV Y) {
    return hn::AllTrue(D(), hn::And(hn::Lt(hn::Abs(X), K(0x1p60)), hn::Lt(hn::Abs(Y), K(0x1p60))));
}

// Turns (X, Y) about the map centre and moves it onto the source centre.
HWY_INLINE void Turn(const SwirlFrame& f, LaneV X, LaneV Y, LaneV s, LaneV c, float* px,
                     float* py) {
    const DF df;
    const LaneV dX = Narrow(hn::Sub(X, K(f.halfW)));
    const LaneV den = Narrow(
        hn::Mul(hn::Add(hn::Mul(hn::Mul(s, s), K(f.ky)), hn::Mul(hn::Mul(c, c), K(f.ky))), K(f.kx)));
    const LaneV nx = hn::Add(
        hn::Div(hn::Add(hn::Mul(hn::Sub(Y, K(f.halfH)), hn::Mul(s, K(f.kx))),
                        hn::Mul(hn::Mul(c, K(f.ky)), dX)),
                den),
        K(f.srcHalfW));
    const LaneV ny = hn::Sub(
        K(f.srcHalfH), hn::Div(hn::Add(hn::Mul(hn::Sub(K(f.halfH), Y), hn::Mul(c, K(f.kx))),
                                       hn::Mul(hn::Mul(s, K(f.ky)), dX)),
                               den));
    hn::StoreU(hn::DemoteTo(df, nx), df, px);
    hn::StoreU(hn::DemoteTo(df, ny), df, py);
}

// v truncated to an int32 as TruncInt32 does (INT32_MIN when NaN or out of
// range), held as a double.
HWY_INLINE LaneV TruncInt(LaneV v) {
    const LaneM inRange = hn::And(hn::Gt(v, K(-2147483649.0)), hn::Lt(v, K(2147483648.0)));
    return hn::IfThenElse(inRange, hn::Trunc(v), K(-2147483648.0));
}

// t (an int32 held as a double) stepped by rotateMode and wrapped to
// 0..3599. Quotients in double are exact after truncation here: |t| < 2^31.
HWY_INLINE LaneV Wrap(LaneV t, int32_t rotateMode) {
    if (rotateMode > 1) {
        const LaneV m = K(static_cast<double>(rotateMode));
        t = hn::Mul(hn::Trunc(hn::Div(t, m)), m);
    }
    t = hn::Sub(t, hn::Mul(hn::Trunc(hn::Div(t, K(3600.0))), K(3600.0)));
    return hn::IfThenElse(hn::Lt(t, K(0.0)), hn::Add(t, K(3600.0)), t);
}

// The table index of a turn of deg degrees: trunc(deg x 10), wrapped.
HWY_INLINE LaneV TableIndex(LaneV deg, int32_t rotateMode) {
    return Wrap(TruncInt(hn::Mul(deg, K(10.0))), rotateMode);
}

// The float square root of a float: the double one rounded once.
HWY_INLINE LaneV Distance(const SwirlFrame& f, LaneV X, LaneV Y) {
    const LaneV nx = Narrow(hn::Div(hn::Sub(X, K(f.centreX)), K(f.matW)));
    const LaneV ny = Narrow(hn::Div(hn::Sub(Y, K(f.centreY)), K(f.matH)));
    return Narrow(hn::Sqrt(Narrow(hn::Add(hn::Mul(nx, nx), hn::Mul(ny, ny)))));
}

#endif  // HWY_HAVE_FLOAT64

// (Highway's one-lane target narrows NaN and values beyond the float range to
// the largest float: it runs the element walk.)
void SwirlTableRunV(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::SwirlTableRun(f, rotateMode, xs, ys, n);
#else
    const D d;
    const DF df;
    const DI di;
    const std::size_t N = hn::Lanes(d);
    const auto cosines = hn::Set(di, 3601);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const LaneV X = hn::PromoteTo(d, hn::LoadU(df, xs + i));
        const LaneV Y = hn::PromoteTo(d, hn::LoadU(df, ys + i));
        if (!Moderate(X, Y)) {
            reference::SwirlTableRun(f, rotateMode, xs + i, ys + i, N);
            continue;
        }
        const auto t = hn::DemoteTo(di, TableIndex(TurnDegrees(f, X, Y), rotateMode));
        const LaneV s = hn::PromoteTo(d, hn::GatherIndex(df, f.table, t));
        const LaneV c = hn::PromoteTo(d, hn::GatherIndex(df, f.table, hn::Add(t, cosines)));
        Turn(f, X, Y, s, c, xs + i, ys + i);
    }
    if (i < n) {  // the rest through a padded vector
        alignas(64) float bx[HWY_MAX_BYTES / sizeof(double)] = {}, by[HWY_MAX_BYTES / sizeof(double)] = {};
        for (std::size_t j = 0; j < n - i; ++j) bx[j] = xs[i + j], by[j] = ys[i + j];
        SwirlTableRunV(f, rotateMode, bx, by, N);
        for (std::size_t j = 0; j < n - i; ++j) xs[i + j] = bx[j], ys[i + j] = by[j];
    }
#endif
}

void SwirlHighRunV(const SwirlFrame& f, float* xs, float* ys, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::SwirlHighRun(f, xs, ys, n);
#else
    const D d;
    const DF df;
    const std::size_t N = hn::Lanes(d);
    alignas(64) float rad[HWY_MAX_BYTES / sizeof(double)], sf[HWY_MAX_BYTES / sizeof(double)],
        cf[HWY_MAX_BYTES / sizeof(double)];
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const LaneV X = hn::PromoteTo(d, hn::LoadU(df, xs + i));
        const LaneV Y = hn::PromoteTo(d, hn::LoadU(df, ys + i));
        if (!Moderate(X, Y)) {
            reference::SwirlHighRun(f, xs + i, ys + i, N);
            continue;
        }
        // Degrees to radians: a float product.
        const LaneV r = Narrow(hn::Mul(TurnDegrees(f, X, Y), K(static_cast<double>(kDegToRad))));
        LaneV s, c;
        if (!hn::AllTrue(d, core::HWY_NAMESPACE::SinCosFloatLanes(r, &s, &c))) {
            hn::StoreU(hn::DemoteTo(df, r), df, rad);
            for (std::size_t j = 0; j < N; ++j) core::SinCosF(rad[j], &sf[j], &cf[j]);
            s = hn::PromoteTo(d, hn::LoadU(df, sf));
            c = hn::PromoteTo(d, hn::LoadU(df, cf));
        }
        Turn(f, X, Y, s, c, xs + i, ys + i);
    }
    if (i < n) {
        alignas(64) float bx[HWY_MAX_BYTES / sizeof(double)] = {}, by[HWY_MAX_BYTES / sizeof(double)] = {};
        for (std::size_t j = 0; j < n - i; ++j) bx[j] = xs[i + j], by[j] = ys[i + j];
        SwirlHighRunV(f, bx, by, N);
        for (std::size_t j = 0; j < n - i; ++j) xs[i + j] = bx[j], ys[i + j] = by[j];
    }
#endif
}

void SwirlWaveRunV(const SwirlFrame& f, const SwirlWave& wv, float* xs, float* ys, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::SwirlWaveRun(f, wv, xs, ys, n);
#else
    const D d;
    const DF df;
    const DI di;
    const std::size_t N = hn::Lanes(d);
    const auto cosines = hn::Set(di, 3601);
    const LaneV k = K(static_cast<double>(kDegToRad));
    alignas(64) float rad[HWY_MAX_BYTES / sizeof(double)], sf[HWY_MAX_BYTES / sizeof(double)],
        cf[HWY_MAX_BYTES / sizeof(double)];
    const auto table = [&](LaneV t) { return hn::PromoteTo(d, hn::GatherIndex(df, f.table, hn::DemoteTo(di, t))); };
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const LaneV X = hn::PromoteTo(d, hn::LoadU(df, xs + i));
        const LaneV Y = hn::PromoteTo(d, hn::LoadU(df, ys + i));
        if (!Moderate(X, Y)) {
            reference::SwirlWaveRun(f, wv, xs + i, ys + i, N);
            continue;
        }
        const LaneV r = Distance(f, X, Y);
        const LaneV rn = Narrow(hn::Div(r, K(wv.rmax)));
        const LaneV w = Wrap(TruncInt(hn::Mul(hn::Mul(r, K(wv.waveFreq)), K(3600.0))), 0);
        // The ripple, in tenths of a degree.
        const LaneV ripple = Narrow(hn::Mul(table(w), K(wv.waveAmplitude)));
        const LaneV deg = TurnDegreesOf(f, r);
        LaneV s, c;
        if (wv.highQuality == 0) {
            LaneV t = TruncInt(hn::Mul(deg, K(10.0)));
            if (wv.transformMode == 0)
                t = TruncInt(hn::Add(t, ripple));
            else if (wv.transformMode == 1)
                t = TruncInt(hn::Add(hn::Mul(ripple, rn), t));
            else if (wv.transformMode == 2)
                t = TruncInt(hn::Add(hn::Mul(hn::Sub(K(1.0), rn), ripple), t));
            t = Wrap(t, wv.rotateMode);
            s = table(t);
            c = hn::PromoteTo(d, hn::GatherIndex(df, f.table, hn::Add(hn::DemoteTo(di, t), cosines)));
        } else {
            LaneV a = Narrow(hn::Mul(deg, k));  // a float product
            if (wv.transformMode == 0)
                a = Narrow(hn::Add(hn::Div(hn::Mul(ripple, k), K(10.0)), a));
            else if (wv.transformMode == 1)
                a = Narrow(hn::Add(hn::Div(hn::Mul(hn::Mul(ripple, rn), k), K(10.0)), a));
            else if (wv.transformMode == 2)
                a = Narrow(hn::Add(hn::Div(hn::Mul(hn::Mul(hn::Sub(K(1.0), rn), ripple), k), K(10.0)), a));
            if (wv.rotateMode > 1) {
                const LaneV m = K(static_cast<double>(wv.rotateMode));
                const LaneV t = hn::Mul(hn::Trunc(hn::Div(TruncInt(hn::Mul(hn::Div(a, k), K(10.0))), m)), m);
                a = Narrow(hn::Div(hn::Mul(Narrow(t), k), K(10.0)));
            }
            if (!hn::AllTrue(d, core::HWY_NAMESPACE::SinCosFloatLanes(a, &s, &c))) {
                hn::StoreU(hn::DemoteTo(df, a), df, rad);
                for (std::size_t j = 0; j < N; ++j) core::SinCosF(rad[j], &sf[j], &cf[j]);
                s = hn::PromoteTo(d, hn::LoadU(df, sf));
                c = hn::PromoteTo(d, hn::LoadU(df, cf));
            }
        }
        Turn(f, X, Y, s, c, xs + i, ys + i);
    }
    reference::SwirlWaveRun(f, wv, xs + i, ys + i, n - i);
#endif
}

}  // namespace kivrel::warp::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::warp {

HWY_EXPORT(SwirlTableRunV);
HWY_EXPORT(SwirlHighRunV);
HWY_EXPORT(SwirlWaveRunV);

void SwirlTableRun(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(SwirlTableRunV)(f, rotateMode, xs, ys, n);
}
void SwirlHighRun(const SwirlFrame& f, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(SwirlHighRunV)(f, xs, ys, n);
}
void SwirlWaveRun(const SwirlFrame& f, const SwirlWave& wave, float* xs, float* ys, std::size_t n) {
    KIVREL_DISPATCH(SwirlWaveRunV)(f, wave, xs, ys, n);
}

}  // namespace kivrel::warp
#endif  // HWY_ONCE

#else  // without Highway: the element-by-element forms

namespace kivrel::warp {

void SwirlTableRun(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n) {
    reference::SwirlTableRun(f, rotateMode, xs, ys, n);
}
void SwirlHighRun(const SwirlFrame& f, float* xs, float* ys, std::size_t n) {
    reference::SwirlHighRun(f, xs, ys, n);
}
void SwirlWaveRun(const SwirlFrame& f, const SwirlWave& wave, float* xs, float* ys, std::size_t n) {
    reference::SwirlWaveRun(f, wave, xs, ys, n);
}

}  // namespace kivrel::warp
#endif  // KIVREL_HAVE_HIGHWAY
