// The quick paths of the single-precision elementary functions, inline so
// that they compile into the loops that call them. Each one runs the steps of
// core/math_steps.h the full function in math.cpp runs first, with the same
// rounding test; when the test cannot decide (or the argument needs special
// handling), it returns false and the caller runs the full function, which
// gives the same bits for every input the quick path decides.
#pragma once

#include <bit>
#include <cstdint>

#include "core/math_steps.h"
#include "core/math_tables.h"

namespace kivrel::core::detail {

using S = steps::ScalarOps;

// The float nearest a double that passed a rounding test (exact).
inline float Float(double v) { return static_cast<float>(v); }

// What the single-precision sine and cosine compute (want: 0 sine, 1 cosine,
// 2 both).
enum WantBits { kWantSin = 0, kWantCos = 1, kWantBoth = 2 };

// The quick path of sine and cosine for 0 < |x| < 2^20.
inline bool SinCosFloatQuick(float xf, int want, float* s, float* c) {
    const uint32_t ax = std::bit_cast<uint32_t>(xf) & 0x7FFFFFFFu;
    if (ax - 1u >= 0x49800000u - 1u) return false;  // zero, |x| >= 2^20, inf, NaN
    double k, sv, cv;
    bool sOk, cOk;
    const double rf = steps::ReduceFloat<S>(xf, &k);
    steps::SinCosFloatFromReduced<S>(rf, k, &sv, &cv, &sOk, &cOk);
    if ((want != kWantCos && !sOk) || (want != kWantSin && !cOk)) return false;
    *s = Float(sv);
    *c = Float(cv);
    return true;
}

// The quick path of exp for -104 <= x < 89.
inline bool ExpFloatQuick(float xf, float* out) {
    const double x = xf;
    if (!(x < 89.0) || x < -104.0) return false;
    double y;
    steps::ExpFloatParts<S> parts;
    if (!steps::ExpFloat<S>(x, &y, &parts)) return false;
    *out = Float(y);
    return true;
}

// log x = e ln2 - log c + log(1 + r) with x = 2^e m, m in [3/4, 3/2), for a
// float or double x that is positive and normal: the parts of that split
// (e, m, and the table entry of the slice m lies in).
struct LogParts {
    double e, m;
    const tables::LogEntry* t;
};

inline LogParts LogSplit(double x) {
    const uint64_t b = std::bit_cast<uint64_t>(x);
    const int i = static_cast<int>((b >> 45) & 127);
    // The upper half of the slices counts m / 2 and one more in e.
    const double m = std::bit_cast<double>((b & ((uint64_t{1} << 52) - 1)) | 0x3FF0000000000000ull) *
                     (i >= 64 ? 0.5 : 1.0);
    const int e = static_cast<int>(b >> 52) - 1023 + (i >> 6);
    return {static_cast<double>(e), m, &tables::kLog[i]};
}

// The quick path of log for positive normal x.
inline bool LogFloatQuick(float xf, float* out) {
    const uint32_t ix = std::bit_cast<uint32_t>(xf);
    if (ix - 0x00800000u >= 0x7F800000u - 0x00800000u) return false;
    const LogParts p = LogSplit(xf);
    double y, r;
    if (!steps::LogFloat<S>(p.e, p.m, p.t->c, {p.t->minusLog.hi, p.t->minusLog.lo}, &y, &r))
        return false;
    *out = Float(y);
    return true;
}

// The quick path of atan2 for finite nonzero y and x.
inline bool Atan2FloatQuick(float yf, float xf, float* out) {
    const uint32_t by = std::bit_cast<uint32_t>(yf), bx = std::bit_cast<uint32_t>(xf);
    if ((by & 0x7FFFFFFFu) - 1u >= 0x7F800000u - 1u) return false;
    if ((bx & 0x7FFFFFFFu) - 1u >= 0x7F800000u - 1u) return false;
    const double y = yf, x = xf;
    double a;
    if (!steps::Atan2Float<S>(steps::SplitAtan<S>(steps::Abs<S>(y), steps::Abs<S>(x)),
                              (bx >> 31) != 0, &a))
        return false;
    *out = (by >> 31) != 0 ? -Float(a) : Float(a);
    return true;
}

// The full functions (math.cpp), for what the quick paths leave.
void SinCosFloatFull(float x, int want, float* s, float* c);
float ExpFloatFull(float x);
float LogFloatFull(float x);
float Atan2FloatFull(float y, float x);

}  // namespace kivrel::core::detail
