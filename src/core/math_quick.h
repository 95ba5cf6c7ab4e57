// The quick paths of the elementary functions, inline so that they compile
// into the loops that call them. Each one evaluates in double precision with
// the same operations in the same order as the full function in math.cpp and
// applies the same rounding test; when the test cannot decide (or the
// argument needs special handling), it returns false and the caller runs the
// full function, which gives the same bits for every input the quick path
// decides.
#pragma once

#include <bit>
#include <cstdint>

#include "core/math_tables.h"

namespace kivrel::core::detail {

// Relative error bounds of the fast evaluations (with a safety factor).
// (A build for checking the accurate paths on their own sets them to 1.)
// kFloatErr serves atan2, kShortErr the shorter series of sin, cos, exp and
// log (their truncation is below 2^-44.5, the rest of the error far less).
#ifdef KIVREL_MATH_ACCURATE_ONLY
inline constexpr double kFloatErr = 1.0;
inline constexpr double kShortErr = 1.0;
inline constexpr double kDoubleErr = 1.0;
#else
inline constexpr double kFloatErr = 0x1p-46;
inline constexpr double kShortErr = 0x1p-42;
inline constexpr double kDoubleErr = 0x1p-62;
#endif

inline constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
inline constexpr double kPiOver2Hi = 0x1.921fb54442d18p+0, kPiOver2Lo = 0x1.1a62633145c07p-54;
inline constexpr double kLn2Hi = 0x1.62e42fefa39efp-1, kLn2Lo = 0x1.abc9e3b39803fp-56;
// ln2 / 64 as a 38-bit head (exact times any k below 2^15) and a tail.
inline constexpr double kLn2Over64Head = 0x1.62e42fefap-7;
inline constexpr double kLn2Over64TailHi = 0x1.cf79abc9e3b3ap-46;
inline constexpr double k64OverLn2 = 0x1.71547652b82fep+6;

// Sign of sin and cos in each quadrant, by index q (sine) or q + 1 (cosine).
inline constexpr double kQuadrantSign[4] = {1.0, 1.0, -1.0, -1.0};

inline double QAbs(double x) { return x < 0.0 ? -x : x; }

// v rounded to an integer (ties to even), for |v| < 2^51.
inline double QRoundNearest(double v) { return (v + 0x1.8p52) - 0x1.8p52; }

// 2^e for e in the normal double range.
inline double QPow2(int e) {
    return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// The rounding test for a float result: every value within err of y rounds
// to the same float.
inline bool QRoundsSame(double y, double err, float* out) {
    const float a = static_cast<float>(y - err);
    const float b = static_cast<float>(y + err);
    if (a != b) return false;
    *out = a;
    return true;
}

// Single-precision sine and cosine of a reduced argument |r| <= pi/4, in
// double: Taylor series to r^13 and r^14 (truncation below 2^-45 and 2^-50
// relative), evaluated in Estrin's scheme for a short dependency chain.
struct SinCosPair {
    double s, c;
};

inline SinCosPair SinCosFast(double r) {
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double ps = (-0x1.5555555555555p-3 + z * 0x1.1111111111111p-7) +
                      z2 * (-0x1.a01a01a01a01ap-13 + z * 0x1.71de3a556c734p-19) +
                      z4 * (-0x1.ae64567f544e4p-26 + z * 0x1.6124613a86d09p-33);
    const double pc = (-0.5 + z * 0x1.5555555555555p-5) +
                      z2 * (-0x1.6c16c16c16c17p-10 + z * 0x1.a01a01a01a01ap-16) +
                      z4 * ((-0x1.27e4fb7789f5cp-22 + z * 0x1.1eed8eff8d898p-29) +
                            z2 * -0x1.93974a8c07c9dp-37);
    return {r + (r * z) * ps, 1.0 + z * pc};
}

// Reduction of a moderate argument |x| < 2^20 by pi/2 in three pieces, the
// first two of 33 bits so that k times them is exact (k < 2^20).
inline double ReduceFloatQuick(double x, int* q) {
    const double k = QRoundNearest(x * 0x1.45f306dc9c883p-1);
    *q = static_cast<int>(k) & 3;
    return ((x - k * 0x1.921fb544p+0) - k * 0x1.0b4611a6p-34) - k * 0x1.3198a2e037073p-69;
}

// What the single-precision sine and cosine compute (want: 0 sine, 1 cosine,
// 2 both).
enum WantBits { kWantSin = 0, kWantCos = 1, kWantBoth = 2 };

// The quick path of sine and cosine for 0 < |x| < 2^20.
inline bool SinCosFloatQuick(float xf, int want, float* s, float* c) {
    const uint32_t ax = std::bit_cast<uint32_t>(xf) & 0x7FFFFFFFu;
    if (ax - 1u >= 0x49800000u - 1u) return false;  // zero, |x| >= 2^20, inf, NaN
    int q;
    const double rf = ReduceFloatQuick(xf, &q);
    const SinCosPair sc = SinCosFast(rf);
    // Odd quadrants swap the roles of sine and cosine.
    const bool odd = (q & 1) != 0;
    const double sv = odd ? sc.c : sc.s;
    const double cv = odd ? sc.s : sc.c;
    if (want != kWantCos) {
        const double sy = sv * kQuadrantSign[q];
        if (!QRoundsSame(sy, QAbs(sy) * kShortErr, s)) return false;
    }
    if (want != kWantSin) {
        const double cy = cv * kQuadrantSign[(q + 1) & 3];
        if (!QRoundsSame(cy, QAbs(cy) * kShortErr, c)) return false;
    }
    return true;
}

// The quick path of exp for -104 <= x < 89.
inline bool ExpFloatQuick(float xf, float* out) {
    const double x = xf;
    if (!(x < 89.0) || x < -104.0) return false;
    // x = (64 e + j) ln2/64 + r, |r| <= ln2/128; exp x = 2^e 2^(j/64) exp r.
    const double kk = QRoundNearest(x * k64OverLn2);
    const int k = static_cast<int>(kk);
    const double r1 = x - kk * kLn2Over64Head;  // exact
    const double r = r1 - kk * kLn2Over64TailHi;
    const int j = k & 63;
    const double scale = QPow2(k >> 6);
    const tables::DoubleDouble& t = tables::kExp2Frac[j];
    const double r2 = r * r;
    const double p = (r + r2 * (0.5 + r * 0x1.5555555555555p-3)) + r2 * r2 * 0x1.5555555555555p-5;
    const double y = (t.hi + (t.hi * p + t.lo)) * scale;
    return QRoundsSame(y, y * kShortErr, out);
}

// The quick path of log for positive normal x.
inline bool LogFloatQuick(float xf, float* out) {
    const uint32_t ix = std::bit_cast<uint32_t>(xf);
    if (ix - 0x00800000u >= 0x7F800000u - 0x00800000u) return false;
    int e = static_cast<int>(ix >> 23) - 127;
    const int i = static_cast<int>((ix >> 16) & 127);
    // The upper half of the slices counts m / 2 and one more in e.
    const double m =
        static_cast<double>(std::bit_cast<float>((ix & 0x007FFFFFu) | 0x3F800000u)) *
        (i >= 64 ? 0.5 : 1.0);
    e += i >> 6;
    const tables::LogEntry& t = tables::kLog[i];
    const double r = m * t.c - 1.0;  // exact: 24 by 10 bits, near 1
    const double r2 = r * r;
    const double p = (r + r2 * (-0.5 + r * 0x1.5555555555555p-2)) +
                     r2 * r2 * ((-0.25 + r * 0x1.999999999999ap-3) + r2 * -0x1.5555555555555p-3);
    const double ed = e;
    const double y = (ed * kLn2Hi + t.minusLog.hi) + (p + (ed * kLn2Lo + t.minusLog.lo));
    return QRoundsSame(y, QAbs(y) * kShortErr, out);
}

inline double AtanFastSmall(double u) {
    const double z = u * u;
    return u + u * z *
                   (-0x1.5555555555555p-2 +
                    z * (0x1.999999999999ap-3 + z * (-0x1.2492492492492p-3 + z * 0x1.c71c71c71c71cp-4)));
}

// The quick path of atan2 for finite nonzero y and x.
inline bool Atan2FloatQuick(float yf, float xf, float* out) {
    const uint32_t by = std::bit_cast<uint32_t>(yf), bx = std::bit_cast<uint32_t>(xf);
    if ((by & 0x7FFFFFFFu) - 1u >= 0x7F800000u - 1u) return false;
    if ((bx & 0x7FFFFFFFu) - 1u >= 0x7F800000u - 1u) return false;
    const double y = yf, x = xf;
    const bool xNeg = (bx >> 31) != 0;
    const double ay = QAbs(y), ax = QAbs(x);
    // atan(ay/ax), or pi/2 - atan(ax/ay) past the diagonal; then pi minus
    // that for negative x.
    const bool swap = ay > ax;
    const double num = swap ? ax : ay;
    const double den = swap ? ay : ax;
    const double t = num / den;
    const int i = static_cast<int>(t * 64.0 + 0.5);
    const double c = static_cast<double>(i) * 0x1p-6;
    const tables::DoubleDouble& A = tables::kAtan[i];
    const double u = (t - c) / (1.0 + t * c);
    double a = A.hi + (A.lo + AtanFastSmall(u));
    if (swap) a = kPiOver2Hi - a + kPiOver2Lo;
    if (xNeg) a = kPiHi - a + kPiLo;
    float f;
    if (!QRoundsSame(a, a * kFloatErr, &f)) return false;
    *out = (by >> 31) != 0 ? -f : f;
    return true;
}

// The full functions (math.cpp), for what the quick paths leave.
void SinCosFloatFull(float x, int want, float* s, float* c);
float ExpFloatFull(float x);
float LogFloatFull(float x);
float Atan2FloatFull(float y, float x);

}  // namespace kivrel::core::detail
