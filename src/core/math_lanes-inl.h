// The elementary functions in vector lanes of doubles, for code compiled once
// per target (Highway's foreach_target.h): included inside that code, it
// defines its functions in kivrel::core::HWY_NAMESPACE for the target being
// compiled. Each runs the steps of core/math_steps.h with vector operations,
// so a lane holds the bits the scalar function gives wherever its mask says
// the quick path decided; the caller does the other lanes with the scalar
// function (core/math.h).
//
// Include after <hwy/highway.h>, outside any namespace. Defined only for
// targets with double lanes (HWY_HAVE_FLOAT64).

// Per-target include guard (Highway's pattern).
#if defined(KIVREL_CORE_MATH_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef KIVREL_CORE_MATH_LANES_INL_H_
#undef KIVREL_CORE_MATH_LANES_INL_H_
#else
#define KIVREL_CORE_MATH_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include <limits>

#include "core/math_steps.h"
#include "core/math_tables.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::core::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// (Only targets with double lanes: the others have no use for them.)
#if HWY_HAVE_FLOAT64

// The steps, compiled for this target.
namespace steps {
#include "core/math_steps.inc"  // IWYU pragma: keep
}  // namespace steps

// The operations of math_steps.h on full vectors of doubles.
struct LaneOps {
    using D = hn::ScalableTag<double>;
    using DI = hn::RebindToSigned<D>;
    using DU = hn::RebindToUnsigned<D>;
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    using I = hn::Vec<DI>;
    KIVREL_MATH_STEP static V Set(double v) { return hn::Set(D(), v); }
    KIVREL_MATH_STEP static V Add(V a, V b) { return hn::Add(a, b); }
    KIVREL_MATH_STEP static V Sub(V a, V b) { return hn::Sub(a, b); }
    KIVREL_MATH_STEP static V Mul(V a, V b) { return hn::Mul(a, b); }
    KIVREL_MATH_STEP static V Div(V a, V b) { return hn::Div(a, b); }
    KIVREL_MATH_STEP static V Neg(V a) { return hn::Neg(a); }
    KIVREL_MATH_STEP static M Lt(V a, V b) { return hn::Lt(a, b); }
    KIVREL_MATH_STEP static M Le(V a, V b) { return hn::Le(a, b); }
    KIVREL_MATH_STEP static M Gt(V a, V b) { return hn::Gt(a, b); }
    KIVREL_MATH_STEP static M Eq(V a, V b) { return hn::Eq(a, b); }
    KIVREL_MATH_STEP static M And(M a, M b) { return hn::And(a, b); }
    KIVREL_MATH_STEP static M Or(M a, M b) { return hn::Or(a, b); }
    KIVREL_MATH_STEP static M Not(M a) { return hn::Not(a); }
    KIVREL_MATH_STEP static V Select(M m, V a, V b) { return hn::IfThenElse(m, a, b); }
    KIVREL_MATH_STEP static V Narrow(V v) {
        const hn::Rebind<float, D> df;
        return hn::PromoteTo(D(), hn::DemoteTo(df, v));
    }
    KIVREL_MATH_STEP static V ClearLow27(V v) {
        return hn::BitCast(D(), hn::And(hn::BitCast(DU(), v), hn::Set(DU(), 0xFFFFFFFFF8000000ull)));
    }
    KIVREL_MATH_STEP static I Index(V v) { return hn::ConvertTo(DI(), v); }
    KIVREL_MATH_STEP static V IndexValue(I i) { return hn::ConvertTo(D(), i); }
    // (Strides of 2 and 4: shifts, as 64-bit lanes have no multiply on
    // every target.)
    KIVREL_MATH_STEP static V Gather(const double* base, I i, int stride) {
        const auto j = stride == 4 ? hn::ShiftLeft<2>(i) : stride == 2 ? hn::ShiftLeft<1>(i) : i;
        return hn::GatherIndex(D(), base, j);
    }
    KIVREL_MATH_STEP static void Quadrant(V k, M* odd, M* sinNeg, M* cosNeg) {
        const DI di;
        const auto q = hn::ConvertTo(di, k);
        const auto one = hn::Set(di, 1), two = hn::Set(di, 2);
        *odd = hn::RebindMask(D(), hn::Eq(hn::And(q, one), one));
        *sinNeg = hn::RebindMask(D(), hn::Eq(hn::And(q, two), two));
        *cosNeg = hn::RebindMask(D(), hn::Eq(hn::And(hn::Add(q, one), two), two));
    }
    KIVREL_MATH_STEP static void Exp2Parts(V kk, V* thi, V* tlo, V* scale) {
        const DI di;
        const auto k = hn::ConvertTo(di, kk);
        const auto j = hn::ShiftLeft<1>(hn::And(k, hn::Set(di, 63)));  // entries of two
        *thi = hn::GatherIndex(D(), &tables::kExp2Frac[0].hi, j);
        *tlo = hn::GatherIndex(D(), &tables::kExp2Frac[0].lo, j);
        *scale = hn::BitCast(D(), hn::ShiftLeft<52>(hn::Add(hn::ShiftRight<6>(k), hn::Set(di, 1023))));
    }
};

using LaneV = LaneOps::V;
using LaneM = LaneOps::M;

// The split x = 2^e m of a positive normal x (math_quick.h's LogSplit) and
// the table entry of m's slice.
struct LogLaneParts {
    LaneV e, m, c;
    steps::DDv<LaneOps> ml;
};

KIVREL_MATH_STEP LogLaneParts LogSplitLanes(LaneV x) {
    const LaneOps::DU du;
    const LaneOps::DI di;
    const LaneOps::D d;
    const auto b = hn::BitCast(du, x);
    const auto i = hn::BitCast(di, hn::And(hn::ShiftRight<45>(b), hn::Set(du, 127)));
    const auto upper = hn::RebindMask(d, hn::Gt(i, hn::Set(di, 63)));
    LogLaneParts p;
    p.m = hn::Mul(hn::BitCast(d, hn::Or(hn::And(b, hn::Set(du, (uint64_t{1} << 52) - 1)),
                                         hn::Set(du, 0x3FF0000000000000ull))),
                  hn::IfThenElse(upper, hn::Set(d, 0.5), hn::Set(d, 1.0)));
    const auto e = hn::Add(hn::Sub(hn::BitCast(di, hn::ShiftRight<52>(b)), hn::Set(di, 1023)),
                           hn::ShiftRight<6>(i));
    p.e = hn::ConvertTo(d, e);
    const double* base = &tables::kLog[0].c;
    const auto i3 = hn::Add(i, hn::ShiftLeft<1>(i));  // entries of three
    p.c = hn::GatherIndex(d, base, i3);
    p.ml.hi = hn::GatherIndex(d, base + 1, i3);
    p.ml.lo = hn::GatherIndex(d, base + 2, i3);
    return p;
}

// log x (double) where the mask holds: x positive, normal and finite and
// the rounding test passed. Other lanes hold unspecified values.
KIVREL_MATH_STEP LaneM LogLanes(LaneV x, LaneV* y) {
    using O = LaneOps;
    const auto ok = hn::And(hn::Ge(x, O::Set(0x1p-1022)), hn::Lt(x, O::Set(std::numeric_limits<double>::infinity())));
    const LogLaneParts p = LogSplitLanes(hn::IfThenElse(ok, x, O::Set(1.0)));
    steps::DDv<O> r;
    return hn::And(ok, steps::LogDouble<O>(p.e, p.m, p.c, p.ml, y, &r));
}

// sin x and cos x (double) where the mask holds.
KIVREL_MATH_STEP LaneM SinCosLanes(LaneV x, LaneV* s, LaneV* c) {
    using O = LaneOps;
    steps::DDv<O> r;
    LaneV k;
    const auto ax = steps::Abs<O>(x);
    // sin x rounds to x and cos x to 1 below 2^-27 (zeros included).
    const auto tiny = hn::Lt(ax, O::Set(0x1p-27));
    // Lanes the quick reduction cannot take (NaN included) run at 1.
    const auto moderate = hn::AndNot(tiny, hn::Lt(ax, O::Set(0x1p20)));
    const auto reduced = steps::ReduceDouble<O>(hn::IfThenElse(moderate, x, O::Set(1.0)), &r, &k);
    LaneM sOk, cOk;
    steps::SinCosDouble<O>(r, k, s, c, &sOk, &cOk);
    *s = hn::IfThenElse(tiny, x, *s);
    *c = hn::IfThenElse(tiny, O::Set(1.0), *c);
    return hn::Or(tiny, hn::And(moderate, hn::And(reduced, hn::And(sOk, cOk))));
}

// Single-precision sine and cosine (of floats held as doubles) where the
// mask holds: 0 < |x| < 2^20 and both rounding tests passed.
KIVREL_MATH_STEP LaneM SinCosFloatLanes(LaneV x, LaneV* s, LaneV* c) {
    using O = LaneOps;
    const auto ax = steps::Abs<O>(x);
    const auto inRange = hn::And(hn::Gt(ax, O::Set(0.0)), hn::Lt(ax, O::Set(0x1p20)));
    LaneV k;
    const LaneV rf = steps::ReduceFloat<O>(hn::IfThenElseZero(inRange, x), &k);
    LaneM sOk, cOk;
    steps::SinCosFloatFromReduced<O>(rf, k, s, c, &sOk, &cOk);
    return hn::And(inRange, hn::And(sOk, cOk));
}

// Single-precision exp where the mask holds: -104 <= x < 88 and the
// rounding test passed. (Above 88 the result may overflow the float range,
// where the narrowing of some targets stops at the largest float.)
KIVREL_MATH_STEP LaneM ExpFloatLanes(LaneV x, LaneV* y) {
    using O = LaneOps;
    const auto inRange = hn::And(hn::Lt(x, O::Set(88.0)), hn::Ge(x, O::Set(-104.0)));
    steps::ExpFloatParts<O> parts;
    return hn::And(inRange, steps::ExpFloat<O>(hn::IfThenElseZero(inRange, x), y, &parts));
}

// Single-precision log where the mask holds: x a positive normal float and
// the rounding test passed.
KIVREL_MATH_STEP LaneM LogFloatLanes(LaneV x, LaneV* y) {
    using O = LaneOps;
    const auto ok = hn::And(hn::Ge(x, O::Set(0x1p-126)), hn::Lt(x, O::Set(0x1p128)));
    const LogLaneParts p = LogSplitLanes(hn::IfThenElse(ok, x, O::Set(1.0)));
    LaneV r;
    return hn::And(ok, steps::LogFloat<O>(p.e, p.m, p.c, p.ml, y, &r));
}

// Single-precision atan2 where the mask holds: y and x finite and nonzero
// and the rounding test passed.
KIVREL_MATH_STEP LaneM Atan2FloatLanes(LaneV y, LaneV x, LaneV* a) {
    using O = LaneOps;
    const auto ay0 = steps::Abs<O>(y), ax0 = steps::Abs<O>(x);
    const auto inRange = hn::And(hn::And(hn::Gt(ay0, O::Set(0.0)), hn::Lt(ay0, O::Set(0x1p128))),
                                 hn::And(hn::Gt(ax0, O::Set(0.0)), hn::Lt(ax0, O::Set(0x1p128))));
    const auto ay = hn::IfThenElse(inRange, ay0, O::Set(1.0));
    const auto ax = hn::IfThenElse(inRange, ax0, O::Set(1.0));
    LaneV v;
    const auto ok = steps::Atan2Float<O>(steps::SplitAtan<O>(ay, ax), hn::Lt(x, O::Set(0.0)), &v);
    *a = hn::IfThenElse(hn::Lt(y, O::Set(0.0)), hn::Neg(v), v);
    return hn::And(inRange, ok);
}

#endif  // HWY_HAVE_FLOAT64

}  // namespace kivrel::core::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
