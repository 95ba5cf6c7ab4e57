// Vector forms of the elementary functions over arrays (see math_rows.h),
// compiled once per target and chosen at run time. The lanes run the steps
// of core/math_steps.h (core/math_lanes-inl.h); a vector with any lane that
// fails its range check or rounding test is done again by the scalar
// functions.
#include "core/math_rows.h"

#include "core/math.h"

// (Highway compiles this file once per target; the plain forms once.)
#ifndef KIVREL_MATH_ROWS_REFERENCE
#define KIVREL_MATH_ROWS_REFERENCE
namespace kivrel::core::reference {

// Each reference form computes element i of every output from element i of the inputs with the
// scalar function, going up from 0. With n = 0 nothing is read or written. The vector forms below
// also call these loops for their tail and for any block that a lane rejects, so these loops fix
// the bits that every form must give.
void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) SinCosF(x[i], &s[i], &c[i]);
}
// The scalar exp for each element. ExpFRowV falls back to this loop.
void ExpFRow(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = ExpF(x[i]);
}
void LogFRow(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = LogF(x[i]);
}
// The first input array is y and the second is x, in the same order as Atan2F(y, x).
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) a[i] = Atan2F(y[i], x[i]);
}
// The double forms need no widening: each element goes straight to SinCos or Log.
void SinCosRow(const double* x, double* s, double* c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) SinCos(x[i], &s[i], &c[i]);
}
void LogRow(const double* x, double* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Log(x[i]);
}

}  // namespace kivrel::core::reference
#endif

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again, under this name, once for each target. That is why
// the reference functions above sit behind their own include guard: without it, each pass would
// define them again.
#define HWY_TARGET_INCLUDE "core/math_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/math_lanes-inl.h"

// Code between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled for the target of the
// current pass, inside HWY_NAMESPACE.
HWY_BEFORE_NAMESPACE();
namespace kivrel::core::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Targets without double lanes, and Highway's one-lane target (whose
// narrowing stops at the largest float), take the element-by-element forms.
#if HWY_TARGET == HWY_SCALAR || !HWY_HAVE_FLOAT64
void SinCosFRowV(const float* x, float* s, float* c, std::size_t n) {
    // On these targets each vector entry point just forwards to its reference loop, so the exports
    // below still have a function for every target.
    reference::SinCosFRow(x, s, c, n);
}
void ExpFRowV(const float* x, float* y, std::size_t n) { reference::ExpFRow(x, y, n); }
void LogFRowV(const float* x, float* y, std::size_t n) { reference::LogFRow(x, y, n); }
void Atan2FRowV(const float* y, const float* x, float* a, std::size_t n) {
    reference::Atan2FRow(y, x, a, n);
}
void SinCosRowV(const double* x, double* s, double* c, std::size_t n) {
    reference::SinCosRow(x, s, c, n);
}
void LogRowV(const double* x, double* y, std::size_t n) { reference::LogRow(x, y, n); }
#else

using DF = LaneOps::D;
using DS = hn::Rebind<float, DF>;

// Works in blocks of N elements. N floats are loaded, widened to N double lanes (DS is a float
// descriptor with the lane count of DF), run through the lane steps, narrowed back to floats and
// stored. ok marks the lanes whose range check and rounding test passed.
void SinCosFRowV(const float* x, float* s, float* c, std::size_t n) {
    const DF df;
    const DS ds;
    // N is the lane count of DF, and DS shares it. For n = 10 and N = 4, the loop handles elements
    // 0..3 and 4..7, and the tail call takes elements 8 and 9.
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    // The test i + N <= n keeps every full-vector load and store inside the n elements.
    for (; i + N <= n; i += N) {
        LaneV sv, cv;
        const LaneM ok = SinCosFloatLanes(hn::PromoteTo(df, hn::LoadU(ds, x + i)), &sv, &cv);
        hn::StoreU(hn::DemoteTo(ds, sv), ds, s + i);
        hn::StoreU(hn::DemoteTo(ds, cv), ds, c + i);
        // Results are stored before the check. If any lane failed, the whole block is recomputed
        // by the scalar form, passing lanes included, and all N outputs in s and c are
        // overwritten.
        if (!hn::AllTrue(df, ok)) reference::SinCosFRow(x + i, s + i, c + i, N);
    }
    // The last n - i elements, fewer than N, are done one by one. When N divides n, this call gets
    // a count of zero.
    reference::SinCosFRow(x + i, s + i, c + i, n - i);
}

// The same pattern of block, store, recheck and tail as SinCosFRowV, here for exp.
void ExpFRowV(const float* x, float* y, std::size_t n) {
    const DF df;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        LaneV v;
        const LaneM ok = ExpFloatLanes(hn::PromoteTo(df, hn::LoadU(ds, x + i)), &v);
        hn::StoreU(hn::DemoteTo(ds, v), ds, y + i);
        if (!hn::AllTrue(df, ok)) reference::ExpFRow(x + i, y + i, N);
    }
    reference::ExpFRow(x + i, y + i, n - i);
}

// The same pattern again, for log. Lanes holding zero, negative, subnormal or non-finite inputs
// fail ok, so their blocks go to LogF.
void LogFRowV(const float* x, float* y, std::size_t n) {
    const DF df;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        LaneV v;
        const LaneM ok = LogFloatLanes(hn::PromoteTo(df, hn::LoadU(ds, x + i)), &v);
        hn::StoreU(hn::DemoteTo(ds, v), ds, y + i);
        if (!hn::AllTrue(df, ok)) reference::LogFRow(x + i, y + i, N);
    }
    reference::LogFRow(x + i, y + i, n - i);
}

void Atan2FRowV(const float* y, const float* x, float* a, std::size_t n) {
    const DF df;
    const DS ds;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        LaneV v;
        // y and x are loaded from the same offset and widened separately before the lane steps see
        // them.
        const LaneM ok = Atan2FloatLanes(hn::PromoteTo(df, hn::LoadU(ds, y + i)),
                                         hn::PromoteTo(df, hn::LoadU(ds, x + i)), &v);
        hn::StoreU(hn::DemoteTo(ds, v), ds, a + i);
        if (!hn::AllTrue(df, ok)) reference::Atan2FRow(y + i, x + i, a + i, N);
    }
    reference::Atan2FRow(y + i, x + i, a + i, n - i);
}

// Double input needs no widening: lanes are loaded, computed and stored directly. A failed block
// is redone by SinCos element by element.
void SinCosRowV(const double* x, double* s, double* c, std::size_t n) {
    const DF df;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        LaneV sv, cv;
        const LaneM ok = SinCosLanes(hn::LoadU(df, x + i), &sv, &cv);
        hn::StoreU(sv, df, s + i);
        hn::StoreU(cv, df, c + i);
        if (!hn::AllTrue(df, ok)) reference::SinCosRow(x + i, s + i, c + i, N);
    }
    reference::SinCosRow(x + i, s + i, c + i, n - i);
}

void LogRowV(const double* x, double* y, std::size_t n) {
    const DF df;
    const std::size_t N = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + N <= n; i += N) {
        LaneV v;
        const LaneM ok = LogLanes(hn::LoadU(df, x + i), &v);
        hn::StoreU(v, df, y + i);
        if (!hn::AllTrue(df, ok)) reference::LogRow(x + i, y + i, N);
    }
    reference::LogRow(x + i, y + i, n - i);
}

#endif  // double lanes

}  // namespace kivrel::core::HWY_NAMESPACE
// This closes the per-target region opened by HWY_BEFORE_NAMESPACE.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::core {

// HWY_EXPORT builds, for each function, a table of its per-target versions. This block is compiled
// only once, after all the target passes.
HWY_EXPORT(SinCosFRowV);
HWY_EXPORT(ExpFRowV);
HWY_EXPORT(LogFRowV);
HWY_EXPORT(Atan2FRowV);
HWY_EXPORT(SinCosRowV);
HWY_EXPORT(LogRowV);

void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    // KIVREL_DISPATCH from core/simd.h picks among the exported versions at run time.
    KIVREL_DISPATCH(SinCosFRowV)(x, s, c, n);
}
void ExpFRow(const float* x, float* y, std::size_t n) { KIVREL_DISPATCH(ExpFRowV)(x, y, n); }
void LogFRow(const float* x, float* y, std::size_t n) { KIVREL_DISPATCH(LogFRowV)(x, y, n); }
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    KIVREL_DISPATCH(Atan2FRowV)(y, x, a, n);
}
void SinCosRow(const double* x, double* s, double* c, std::size_t n) {
    KIVREL_DISPATCH(SinCosRowV)(x, s, c, n);
}
void LogRow(const double* x, double* y, std::size_t n) { KIVREL_DISPATCH(LogRowV)(x, y, n); }

}  // namespace kivrel::core
#endif  // HWY_ONCE

#else  // without Highway: the element-by-element forms

namespace kivrel::core {

// Without Highway, the public forms are simply the reference loops.
void SinCosFRow(const float* x, float* s, float* c, std::size_t n) {
    reference::SinCosFRow(x, s, c, n);
}
void ExpFRow(const float* x, float* y, std::size_t n) { reference::ExpFRow(x, y, n); }
void LogFRow(const float* x, float* y, std::size_t n) { reference::LogFRow(x, y, n); }
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n) {
    reference::Atan2FRow(y, x, a, n);
}
void SinCosRow(const double* x, double* s, double* c, std::size_t n) {
    reference::SinCosRow(x, s, c, n);
}
void LogRow(const double* x, double* y, std::size_t n) { reference::LogRow(x, y, n); }

}  // namespace kivrel::core
#endif
