// Vector forms of the single-precision elementary functions over arrays (see
// math_rows.h), compiled once per target and chosen at run time. Lanes are
// doubles; the quick paths of core/math_quick.h are followed operation by
// operation (no fused multiply-add), and a vector with any lane that fails
// its range check or rounding test is recomputed by the scalar functions.
#include "core/math_rows.h"

#include "core/math.h"

// (Highway compiles this file once per target; the plain forms once.)
#ifndef KIVREL_MATH_ROWS_REFERENCE
#define KIVREL_MATH_ROWS_REFERENCE
namespace kivrel::core::reference {

void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) SinCosF(x[i], &s[i], &c[i]);
}
void ExpFRow(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = ExpF(x[i]);
}
void LogFRow(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = LogF(x[i]);
}
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) a[i] = Atan2F(y[i], x[i]);
}

}  // namespace kivrel::core::reference
#endif

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/math_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/math_quick.h"
#include "core/math_tables.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::core::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR && HWY_HAVE_FLOAT64  // double lanes: not in every target
using DF = hn::ScalableTag<double>;
using DI = hn::RebindToSigned<DF>;
using DS = hn::Rebind<float, DF>;
using VF = hn::Vec<DF>;
using MF = hn::Mask<DF>;

inline VF K(double v) { return hn::Set(DF(), v); }

// (v + 1.5 2^52) - 1.5 2^52: v rounded to an integer, ties to even.
inline VF RoundNearestV(VF v) { return hn::Sub(hn::Add(v, K(0x1.8p52)), K(0x1.8p52)); }

// The rounding test: y - err and y + err round to the same float (out).
inline MF RoundsSameV(VF y, VF err, hn::Vec<DS>* out) {
    const DS ds;
    const DF df;
    const auto a = hn::DemoteTo(ds, hn::Sub(y, err));
    const auto b = hn::DemoteTo(ds, hn::Add(y, err));
    *out = a;
    // Both are floats: equal as doubles exactly when equal as floats.
    return hn::Eq(hn::PromoteTo(df, a), hn::PromoteTo(df, b));
}

inline VF AbsV(VF v) { return hn::IfThenElse(hn::Lt(v, K(0.0)), hn::Neg(v), v); }

// Entries hi, lo of a table of double-doubles at index i.
inline void GatherDD(const tables::DoubleDouble* table, hn::Vec<DI> i, VF* hi, VF* lo) {
    const DF df;
    const DI di;
    const double* base = &table[0].hi;
    const auto i2 = hn::Add(i, i);
    *hi = hn::GatherIndex(df, base, i2);
    *lo = hn::GatherIndex(df, base, hn::Add(i2, hn::Set(di, 1)));
}

#endif

void SinCosFRowV(const float* x, float* s, float* c, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::SinCosFRow(x, s, c, n);
#else
    const DF df;
    const DI di;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const VF xd = hn::PromoteTo(df, hn::LoadU(ds, x + i));
        const VF ax = AbsV(xd);
        // Zero, |x| >= 2^20, infinities and NaN take the scalar path.
        const MF inRange = hn::And(hn::Gt(ax, K(0.0)), hn::Lt(ax, K(0x1p20)));
        const VF xv = hn::IfThenElseZero(inRange, xd);
        const VF k = RoundNearestV(hn::Mul(xv, K(0x1.45f306dc9c883p-1)));
        const auto q = hn::And(hn::ConvertTo(di, k), hn::Set(di, 3));
        const VF rf = hn::Sub(hn::Sub(hn::Sub(xv, hn::Mul(k, K(0x1.921fb544p+0))),
                                      hn::Mul(k, K(0x1.0b4611a6p-34))),
                              hn::Mul(k, K(0x1.3198a2e037073p-69)));
        // SinCosFast
        const VF z = hn::Mul(rf, rf);
        const VF z2 = hn::Mul(z, z);
        const VF z4 = hn::Mul(z2, z2);
        const VF ps = hn::Add(
            hn::Add(hn::Add(K(-0x1.5555555555555p-3), hn::Mul(z, K(0x1.1111111111111p-7))),
                    hn::Mul(z2, hn::Add(K(-0x1.a01a01a01a01ap-13),
                                        hn::Mul(z, K(0x1.71de3a556c734p-19))))),
            hn::Mul(z4, hn::Add(K(-0x1.ae64567f544e4p-26), hn::Mul(z, K(0x1.6124613a86d09p-33)))));
        const VF pc = hn::Add(
            hn::Add(hn::Add(K(-0.5), hn::Mul(z, K(0x1.5555555555555p-5))),
                    hn::Mul(z2, hn::Add(K(-0x1.6c16c16c16c17p-10),
                                        hn::Mul(z, K(0x1.a01a01a01a01ap-16))))),
            hn::Mul(z4, hn::Add(hn::Add(K(-0x1.27e4fb7789f5cp-22),
                                        hn::Mul(z, K(0x1.1eed8eff8d898p-29))),
                                hn::Mul(z2, K(-0x1.93974a8c07c9dp-37)))));
        const VF sr = hn::Add(rf, hn::Mul(hn::Mul(rf, z), ps));
        const VF cr = hn::Add(K(1.0), hn::Mul(z, pc));
        // Odd quadrants swap sine and cosine; the sine is negative in
        // quadrants 2 and 3, the cosine in 1 and 2.
        const auto odd = hn::RebindMask(df, hn::Eq(hn::And(q, hn::Set(di, 1)), hn::Set(di, 1)));
        const auto sNeg = hn::RebindMask(df, hn::Eq(hn::And(q, hn::Set(di, 2)), hn::Set(di, 2)));
        const auto q1 = hn::And(hn::Add(q, hn::Set(di, 1)), hn::Set(di, 2));
        const auto cNeg = hn::RebindMask(df, hn::Eq(q1, hn::Set(di, 2)));
        const VF sy = hn::Mul(hn::IfThenElse(odd, cr, sr), hn::IfThenElse(sNeg, K(-1.0), K(1.0)));
        const VF cy = hn::Mul(hn::IfThenElse(odd, sr, cr), hn::IfThenElse(cNeg, K(-1.0), K(1.0)));
        const double kErr = detail::kShortErr;
        hn::Vec<DS> sf, cf;
        const MF sOk = RoundsSameV(sy, hn::Mul(AbsV(sy), K(kErr)), &sf);
        const MF cOk = RoundsSameV(cy, hn::Mul(AbsV(cy), K(kErr)), &cf);
        hn::StoreU(sf, ds, s + i);
        hn::StoreU(cf, ds, c + i);
        if (!hn::AllTrue(df, hn::And(inRange, hn::And(sOk, cOk))))
            reference::SinCosFRow(x + i, s + i, c + i, N);
    }
    reference::SinCosFRow(x + i, s + i, c + i, n - i);
#endif
}

void ExpFRowV(const float* x, float* y, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::ExpFRow(x, y, n);
#else
    const DF df;
    const DI di;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const VF xd = hn::PromoteTo(df, hn::LoadU(ds, x + i));
        const MF inRange = hn::And(hn::Lt(xd, K(89.0)), hn::Ge(xd, K(-104.0)));
        const VF xv = hn::IfThenElseZero(inRange, xd);
        const VF kk = RoundNearestV(hn::Mul(xv, K(detail::k64OverLn2)));
        const auto k = hn::ConvertTo(di, kk);
        const VF r1 = hn::Sub(xv, hn::Mul(kk, K(detail::kLn2Over64Head)));
        const VF r = hn::Sub(r1, hn::Mul(kk, K(detail::kLn2Over64TailHi)));
        const auto j = hn::And(k, hn::Set(di, 63));
        const VF scale = hn::BitCast(
            df, hn::ShiftLeft<52>(hn::Add(hn::ShiftRight<6>(k), hn::Set(di, 1023))));
        VF thi, tlo;
        GatherDD(tables::kExp2Frac, j, &thi, &tlo);
        const VF r2 = hn::Mul(r, r);
        const VF p = hn::Add(
            hn::Add(r, hn::Mul(r2, hn::Add(K(0.5), hn::Mul(r, K(0x1.5555555555555p-3))))),
            hn::Mul(hn::Mul(r2, r2), K(0x1.5555555555555p-5)));
        const VF v = hn::Mul(hn::Add(thi, hn::Add(hn::Mul(thi, p), tlo)), scale);
        hn::Vec<DS> f;
        const MF ok = RoundsSameV(v, hn::Mul(v, K(detail::kShortErr)), &f);
        hn::StoreU(f, ds, y + i);
        if (!hn::AllTrue(df, hn::And(inRange, ok))) reference::ExpFRow(x + i, y + i, N);
    }
    reference::ExpFRow(x + i, y + i, n - i);
#endif
}

void LogFRowV(const float* x, float* y, std::size_t n) {
    reference::LogFRow(x, y, n);
}

void Atan2FRowV(const float* y, const float* x, float* a, std::size_t n) {
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
    reference::Atan2FRow(y, x, a, n);
#else
    const DF df;
    const DI di;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        const VF yd = hn::PromoteTo(df, hn::LoadU(ds, y + i));
        const VF xd = hn::PromoteTo(df, hn::LoadU(ds, x + i));
        const VF ay0 = AbsV(yd), ax0 = AbsV(xd);
        // Zeros, infinities and NaN take the scalar path.
        const MF inRange = hn::And(hn::And(hn::Gt(ay0, K(0.0)), hn::Lt(ay0, K(0x1p128))),
                                   hn::And(hn::Gt(ax0, K(0.0)), hn::Lt(ax0, K(0x1p128))));
        const VF ay = hn::IfThenElse(inRange, ay0, K(1.0));
        const VF ax = hn::IfThenElse(inRange, ax0, K(1.0));
        const MF swap = hn::Gt(ay, ax);
        const VF num = hn::IfThenElse(swap, ax, ay);
        const VF den = hn::IfThenElse(swap, ay, ax);
        const VF t = hn::Div(num, den);
        const VF t64 = hn::Add(hn::Mul(t, K(64.0)), K(0.5));
        const auto idx = hn::ConvertTo(di, t64);
        const VF c = hn::Mul(hn::ConvertTo(df, idx), K(0x1p-6));
        VF Ahi, Alo;
        GatherDD(tables::kAtan, idx, &Ahi, &Alo);
        const VF u = hn::Div(hn::Sub(t, c), hn::Add(K(1.0), hn::Mul(t, c)));
        // AtanFastSmall
        const VF z = hn::Mul(u, u);
        const VF poly = hn::Add(
            K(-0x1.5555555555555p-2),
            hn::Mul(z, hn::Add(K(0x1.999999999999ap-3),
                               hn::Mul(z, hn::Add(K(-0x1.2492492492492p-3),
                                                  hn::Mul(z, K(0x1.c71c71c71c71cp-4)))))));
        const VF at = hn::Add(u, hn::Mul(hn::Mul(u, z), poly));
        VF v = hn::Add(Ahi, hn::Add(Alo, at));
        v = hn::IfThenElse(swap, hn::Add(hn::Sub(K(detail::kPiOver2Hi), v), K(detail::kPiOver2Lo)),
                           v);
        v = hn::IfThenElse(hn::Lt(xd, K(0.0)),
                           hn::Add(hn::Sub(K(detail::kPiHi), v), K(detail::kPiLo)), v);
        hn::Vec<DS> f;
        const MF ok = RoundsSameV(v, hn::Mul(v, K(detail::kFloatErr)), &f);
        const VF fd = hn::PromoteTo(df, f);
        const VF signed_ = hn::IfThenElse(hn::Lt(yd, K(0.0)), hn::Neg(fd), fd);
        hn::StoreU(hn::DemoteTo(ds, signed_), ds, a + i);
        if (!hn::AllTrue(df, hn::And(inRange, ok))) reference::Atan2FRow(y + i, x + i, a + i, N);
    }
    reference::Atan2FRow(y + i, x + i, a + i, n - i);
#endif
}

}  // namespace kivrel::core::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::core {

HWY_EXPORT(SinCosFRowV);
HWY_EXPORT(ExpFRowV);
HWY_EXPORT(LogFRowV);
HWY_EXPORT(Atan2FRowV);

void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    KIVREL_DISPATCH(SinCosFRowV)(x, s, c, n);
}
void ExpFRow(const float* x, float* y, std::size_t n) { KIVREL_DISPATCH(ExpFRowV)(x, y, n); }
void LogFRow(const float* x, float* y, std::size_t n) { KIVREL_DISPATCH(LogFRowV)(x, y, n); }
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    KIVREL_DISPATCH(Atan2FRowV)(y, x, a, n);
}

}  // namespace kivrel::core
#endif  // HWY_ONCE

#else  // without Highway: the element-by-element forms

namespace kivrel::core {

void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    reference::SinCosFRow(x, s, c, n);
}
void ExpFRow(const float* x, float* y, std::size_t n) { reference::ExpFRow(x, y, n); }
void LogFRow(const float* x, float* y, std::size_t n) { reference::LogFRow(x, y, n); }
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    reference::Atan2FRow(y, x, a, n);
}

}  // namespace kivrel::core
#endif
