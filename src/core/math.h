// The library's own elementary functions. They are built from IEEE basic
// operations (+ - * / and conversions) in a fixed order, without fused
// multiply-add, so every machine, compiler and C library gives the same bits.
//
// The single-precision functions are correctly rounded (the exact value
// rounded once to nearest, ties to even) for every input, including zeros,
// subnormals, infinities, NaN and huge arguments of sine and cosine. The
// double-precision ones are correctly rounded except, possibly, where the
// exact value lies within about 2^-100 of a rounding boundary (their error is
// below one unit in the last place everywhere).
//
// Special values follow C99 Annex F (sin(+-inf) is NaN, log(-1) is NaN,
// log(+-0) is -inf, atan2 of signed zeros and infinities...). No errno, no
// floating-point exception flags are promised.
//
// The common arguments take an inline quick path (core/math_quick.h); the
// rest go to the full functions in math.cpp.
#pragma once

#include "core/math_quick.h"

namespace kivrel::core {

inline float SinF(float x) {
    float s, c;
    if (!detail::SinCosFloatQuick(x, detail::kWantSin, &s, &c))
        detail::SinCosFloatFull(x, detail::kWantSin, &s, &c);
    return s;
}

inline float CosF(float x) {
    float s, c;
    if (!detail::SinCosFloatQuick(x, detail::kWantCos, &s, &c))
        detail::SinCosFloatFull(x, detail::kWantCos, &s, &c);
    return c;
}

inline void SinCosF(float x, float* s, float* c) {
    if (!detail::SinCosFloatQuick(x, detail::kWantBoth, s, c))
        detail::SinCosFloatFull(x, detail::kWantBoth, s, c);
}

inline float ExpF(float x) {
    float y;
    return detail::ExpFloatQuick(x, &y) ? y : detail::ExpFloatFull(x);
}

inline float LogF(float x) {
    float y;
    return detail::LogFloatQuick(x, &y) ? y : detail::LogFloatFull(x);
}

inline float Atan2F(float y, float x) {
    float a;
    return detail::Atan2FloatQuick(y, x, &a) ? a : detail::Atan2FloatFull(y, x);
}

double Sin(double x);
double Cos(double x);
void SinCos(double x, double* s, double* c);
double Log(double x);

}  // namespace kivrel::core
