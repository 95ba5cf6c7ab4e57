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
#pragma once

namespace kivrel::core {

float SinF(float x);
float CosF(float x);
void SinCosF(float x, float* s, float* c);
float ExpF(float x);
float LogF(float x);
float Atan2F(float y, float x);

double Sin(double x);
double Cos(double x);
void SinCos(double x, double* s, double* c);
double Log(double x);

}  // namespace kivrel::core
