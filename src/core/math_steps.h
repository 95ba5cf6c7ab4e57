// The evaluation steps of the elementary functions, written once for any
// lane type: plain doubles (the scalar functions of math.h and math.cpp,
// through ScalarOps below) and vectors of doubles (core/math_lanes-inl.h,
// once per vector target). Both run the same IEEE basic operations in the
// same order, without fused multiply-add, so a lane gives the bits the
// scalar function gives.
//
// An operations class O supplies, for its value type O::V, mask type O::M
// and index type O::I:
//   Set(double)                         a constant
//   Add Sub Mul Div Neg                 IEEE double arithmetic
//   Lt Le Gt Eq (-> M), And Or Not      comparisons and mask logic
//   Select(M, V, V)                     per lane, the first where M holds
//   Narrow(V)                           rounded to float and back (exact)
//   ClearLow27(V)                       the low 27 bits of the pattern cleared
//   Index(V)                            a small non-negative whole value as an index
//   IndexValue(I)                       the index as a value
//   Gather(const double* base, I, int stride)   base[i * stride] (stride 1, 2 or 4)
//   Quadrant(V k, M* odd, M* sinNeg, M* cosNeg) for k an integer: k mod 4
//       odd, (k mod 4) >= 2, ((k + 1) mod 4) >= 2
//   Exp2Parts(V kk, V* thi, V* tlo, V* scale)   2^(j/64) from the table and
//       2^e for kk = 64 e + j
#pragma once

#include <bit>
#include <cstdint>

#include "core/math_tables.h"

// Every step compiles into the loop that uses it.
#if defined(__GNUC__) || defined(__clang__)
#define KIVREL_MATH_STEP inline __attribute__((always_inline))
#else
#define KIVREL_MATH_STEP inline
#endif

namespace kivrel::core::constants {

// Relative error bounds of the fast evaluations (with a safety factor).
// (A build for checking the accurate paths on their own sets them to 1.)
// kFloatErr serves atan2, kShortErr the shorter series of sin, cos, exp and
// log (their truncation is below 2^-44.5, the rest of the error far less),
// kDoubleErr the double-precision sine, cosine and logarithm.
#ifdef KIVREL_MATH_ACCURATE_ONLY
inline constexpr double kFloatErr = 1.0;
inline constexpr double kShortErr = 1.0;
inline constexpr double kDoubleErr = 1.0;
#else
inline constexpr double kFloatErr = 0x1p-46;
inline constexpr double kShortErr = 0x1p-42;
inline constexpr double kDoubleErr = 0x1p-62;
#endif

using DD = tables::DoubleDouble;

inline constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
inline constexpr DD kPiOver2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
inline constexpr DD kPiOver4 = {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55};
inline constexpr DD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 as a 42-bit head (exact times any exponent) and a double-double tail.
inline constexpr double kLn2Head = 0x1.62e42fefa38p-1;
inline constexpr DD kLn2Tail = {0x1.ef35793c7673p-45, 0x1.f97b57a079a19p-103};
// ln2 / 64 as a 38-bit head (exact times any k below 2^15) and a
// double-double tail; 64 / ln2.
inline constexpr double kLn2Over64Head = 0x1.62e42fefap-7;
inline constexpr DD kLn2Over64Tail = {0x1.cf79abc9e3b3ap-46, -0x1.ff0342542fc33p-100};
inline constexpr double k64OverLn2 = 0x1.71547652b82fep+6;
// 2 / pi, and pi / 2 in three pieces, the first two of 33 bits so that k
// times them is exact for k < 2^20.
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kPiOver2Piece1 = 0x1.921fb544p+0;
inline constexpr double kPiOver2Piece2 = 0x1.0b4611a6p-34;
inline constexpr double kPiOver2Piece3 = 0x1.3198a2e037073p-69;

}  // namespace kivrel::core::constants

namespace kivrel::core::steps {

using DD = tables::DoubleDouble;

// The operations on plain doubles.
struct ScalarOps {
    using V = double;
    using M = bool;
    using I = int;
    KIVREL_MATH_STEP static V Set(double v) { return v; }
    KIVREL_MATH_STEP static V Add(V a, V b) { return a + b; }
    KIVREL_MATH_STEP static V Sub(V a, V b) { return a - b; }
    KIVREL_MATH_STEP static V Mul(V a, V b) { return a * b; }
    KIVREL_MATH_STEP static V Div(V a, V b) { return a / b; }
    KIVREL_MATH_STEP static V Neg(V a) { return -a; }
    KIVREL_MATH_STEP static M Lt(V a, V b) { return a < b; }
    KIVREL_MATH_STEP static M Le(V a, V b) { return a <= b; }
    KIVREL_MATH_STEP static M Gt(V a, V b) { return a > b; }
    KIVREL_MATH_STEP static M Eq(V a, V b) { return a == b; }
    KIVREL_MATH_STEP static M And(M a, M b) { return a && b; }
    KIVREL_MATH_STEP static M Or(M a, M b) { return a || b; }
    KIVREL_MATH_STEP static M Not(M a) { return !a; }
    KIVREL_MATH_STEP static V Select(M m, V a, V b) { return m ? a : b; }
    KIVREL_MATH_STEP static V Narrow(V v) { return static_cast<double>(static_cast<float>(v)); }
    KIVREL_MATH_STEP static V ClearLow27(V v) {
        return std::bit_cast<double>(std::bit_cast<uint64_t>(v) & 0xFFFFFFFFF8000000ull);
    }
    KIVREL_MATH_STEP static I Index(V v) { return static_cast<int>(v); }
    KIVREL_MATH_STEP static V IndexValue(I i) { return static_cast<double>(i); }
    KIVREL_MATH_STEP static V Gather(const double* base, I i, int stride) { return base[i * stride]; }
    KIVREL_MATH_STEP static void Quadrant(V k, M* odd, M* sinNeg, M* cosNeg) {
        const int q = static_cast<int>(k) & 3;
        *odd = (q & 1) != 0;
        *sinNeg = (q & 2) != 0;
        *cosNeg = ((q + 1) & 2) != 0;
    }
    KIVREL_MATH_STEP static void Exp2Parts(V kk, V* thi, V* tlo, V* scale) {
        const int k = static_cast<int>(kk);
        const DD& t = tables::kExp2Frac[k & 63];
        *thi = t.hi;
        *tlo = t.lo;
        *scale = std::bit_cast<double>(static_cast<uint64_t>((k >> 6) + 1023) << 52);
    }
};

// The steps themselves, also included per vector target by
// core/math_lanes-inl.h.
#include "core/math_steps.inc"  // IWYU pragma: keep

}  // namespace kivrel::core::steps
