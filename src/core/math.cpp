// Elementary functions from IEEE basic operations only.
//
// Each function first evaluates in double precision (a table step, a short
// polynomial) with a known bound on the relative error, then checks that
// every value within that bound rounds to the same result (the rounding
// test). The rare arguments that fail the test are evaluated again in
// double-double arithmetic (about 2^-100 relative error) and rounded from
// there, watching for values that land exactly on a halfway point.
//
// Argument reduction for sine and cosine is exact: the argument (a 53-bit
// integer times a power of two) is multiplied by a 256-bit window of 2/pi
// in integer arithmetic, so huge arguments lose nothing.
//
// The code relies on strict IEEE double evaluation: no fused multiply-add
// (the build sets -ffp-contract=off) and no excess precision.
#include "core/math.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "core/math_quick.h"
#include "core/math_steps.h"
#include "core/math_tables.h"

namespace kivrel::core {

namespace {

using tables::DoubleDouble;
using DD = DoubleDouble;
using S = steps::ScalarOps;
using constants::kLn2Head;
using constants::kLn2Over64Head;
using constants::kLn2Over64Tail;
using constants::kLn2Tail;
using constants::kPi;
using constants::kPiOver2;
using constants::kPiOver4;
using detail::LogParts;
using detail::LogSplit;

inline DD Plain(steps::DDv<S> v) { return {v.hi, v.lo}; }

// ---------------------------------------------------------------------------
// Bits and error-free transformations.

inline uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
inline uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }
inline double DoubleFromBits(uint64_t b) { return std::bit_cast<double>(b); }
inline float FloatFromBits(uint32_t b) { return std::bit_cast<float>(b); }

// 2^e for e in the normal double range.
inline double Pow2(int e) { return DoubleFromBits(static_cast<uint64_t>(e + 1023) << 52); }

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kDoubleNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDoubleInf = std::numeric_limits<double>::infinity();

// The error-free transformations of math_steps.h on plain doubles.
inline DD TwoSum(double a, double b) { return Plain(steps::TwoSum<S>(a, b)); }
inline DD FastTwoSum(double a, double b) { return Plain(steps::FastTwoSum<S>(a, b)); }
inline DD TwoProd(double a, double b) { return Plain(steps::TwoProd<S>(a, b)); }

inline DD Neg(DD a) { return {-a.hi, -a.lo}; }

inline DD Add(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = FastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return FastTwoSum(s.hi, s.lo);
}

inline DD Add(DD a, double b) {
    DD s = TwoSum(a.hi, b);
    s.lo += a.lo;
    return FastTwoSum(s.hi, s.lo);
}

inline DD Mul(DD a, DD b) {
    DD p = TwoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return FastTwoSum(p.hi, p.lo);
}

inline DD Mul(DD a, double b) {
    DD p = TwoProd(a.hi, b);
    p.lo += a.lo * b;
    return FastTwoSum(p.hi, p.lo);
}

inline DD Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = Add(a, Neg(Mul(b, q1)));
    const double q2 = r.hi / b.hi;
    r = Add(r, Neg(Mul(b, q2)));
    const double q3 = r.hi / b.hi;
    return Add(FastTwoSum(q1, q2), q3);
}

inline DD Scale(DD a, double pow2) { return {a.hi * pow2, a.lo * pow2}; }


// ---------------------------------------------------------------------------
// Rounding.

// The float nearest to hi + lo (|lo| at most half an ulp of hi, as in a
// normalised double-double). Rounding hi alone is right unless hi sits
// exactly halfway between two floats; then the sign of lo decides.
float RoundToFloat(double hi, double lo) {
    const float f = static_cast<float>(hi);
    if (lo == 0.0 || static_cast<double>(f) == hi) return f;
    const double a = hi < 0.0 ? -hi : hi;
    if (!(a < 0x1p128)) return f;
    const uint32_t b = Bits(f) & 0x7FFFFFFFu;
    // The magnitude of f, with the infinity that hi rounded to counted as 2^128.
    const double fa = b == 0x7F800000u ? 0x1p128 : static_cast<double>(FloatFromBits(b));
    const uint32_t nb = a > fa ? b + 1 : b - 1;
    const double g = nb == 0x7F800000u ? 0x1p128 : static_cast<double>(FloatFromBits(nb));
    if (a != 0.5 * (fa + g)) return f;
    const double l = hi < 0.0 ? -lo : lo;  // beyond the halfway point when positive
    const double pick = (l > 0.0) == (g > fa) ? g : fa;
    const float m = pick == 0x1p128 ? kFloatInf : static_cast<float>(pick);
    return hi < 0.0 ? -m : m;
}

// A checking build can count the calls that needed the accurate path.
#ifdef KIVREL_MATH_TRACE_ACCURATE
}  // namespace
thread_local long g_accurateCalls = 0;
namespace {
inline void NoteAccurate() { ++g_accurateCalls; }
#else
inline void NoteAccurate() {}
#endif

inline double Abs(double x) { return steps::Abs<S>(x); }

// ---------------------------------------------------------------------------
// Double-double series for the accurate paths.

// sin r for |r| <= pi/4 (terms to r^27).
DD SinSeries(DD r) {
    const DD z = Mul(r, r);
    // sin r / r = sum over k of (-1)^k z^k / (2k+1)!
    DD p = Neg(tables::kInvFact[27]);
    for (int n = 25; n >= 1; n -= 2) {
        const DD c = (n / 2) % 2 != 0 ? Neg(tables::kInvFact[n]) : tables::kInvFact[n];
        p = Add(Mul(p, z), c);
    }
    return Mul(p, r);
}

// cos r for |r| <= pi/4 (terms to r^28).
DD CosSeries(DD r) {
    const DD z = Mul(r, r);
    DD p = tables::kInvFact[28];
    bool negative = true;
    for (int n = 26; n >= 0; n -= 2) {
        const DD c = negative ? Neg(tables::kInvFact[n]) : tables::kInvFact[n];
        p = Add(Mul(p, z), c);
        negative = !negative;
    }
    return p;
}

// exp r for |r| <= ln2/128 (terms to r^12).
DD ExpSeries(DD r) {
    DD p = tables::kInvFact[12];
    for (int n = 11; n >= 0; --n) p = Add(Mul(p, r), tables::kInvFact[n]);
    return p;
}

// log(1 + r) for |r| < 1/128 (terms to r^17).
DD Log1pSeries(DD r) {
    DD p = tables::kInv[16];  // +1/17
    for (int n = 16; n >= 1; --n) {
        const DD c = (n % 2 == 0) ? Neg(tables::kInv[n - 1]) : tables::kInv[n - 1];
        p = Add(Mul(p, r), c);
    }
    return Mul(p, r);
}

// atan u for |u| <= 1/128 (terms to u^17).
DD AtanSeries(DD u) {
    const DD z = Mul(u, u);
    DD p = tables::kInv[16];  // +1/17
    bool negative = true;
    for (int n = 15; n >= 1; n -= 2) {
        const DD c = negative ? Neg(tables::kInv[n - 1]) : tables::kInv[n - 1];
        p = Add(Mul(p, z), c);
        negative = !negative;
    }
    return Mul(p, u);
}

// ---------------------------------------------------------------------------
// Argument reduction for sine and cosine.

// Bits pos .. pos+63 of 2/pi after the binary point (bit 0 is worth 1/2).
inline uint64_t TwoOverPiBits(int pos) {
    const int w = pos >> 6;
    const int s = pos & 63;
    const uint64_t hi = tables::kTwoOverPi[w];
    if (s == 0) return hi;
    return (hi << s) | (tables::kTwoOverPi[w + 1] >> (64 - s));
}

// Bits pos .. pos+63 of a 320-bit little-endian number.
inline uint64_t Get64(const uint64_t* p, int pos) {
    const int limb = pos >> 6;
    const int s = pos & 63;
    const uint64_t lo = limb < 5 ? p[limb] : 0;
    if (s == 0) return lo;
    const uint64_t hi = limb + 1 < 5 ? p[limb + 1] : 0;
    return (lo >> s) | (hi << (64 - s));
}

// For finite ax >= 1/2: ax * 2/pi = 4n + q + f with f in [-1/2, 1/2];
// returns q and sets f (relative error below 2^-104).
int ReduceQuadrant(double ax, DD* f) {
    using u128 = unsigned __int128;
    const uint64_t b = Bits(ax);
    const int E = static_cast<int>(b >> 52) - 1075;
    const uint64_t M = (b & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    // ax = M * 2^E. Bits of 2/pi worth 2^-3 and more give multiples of 4.
    const int skip = E > 2 ? E - 2 : 0;
    uint64_t w[4];
    for (int k = 0; k < 4; ++k) w[k] = TwoOverPiBits(skip + 64 * k);
    // P = M * window, worth P * 2^-s.
    uint64_t P[5];
    u128 t = static_cast<u128>(M) * w[3];
    P[0] = static_cast<uint64_t>(t);
    for (int k = 2; k >= 0; --k) {
        t = static_cast<u128>(M) * w[k] + (t >> 64);
        P[3 - k] = static_cast<uint64_t>(t);
    }
    P[4] = static_cast<uint64_t>(t >> 64);
    const int s = skip + 256 - E;
    int q = static_cast<int>(Get64(P, s) & 3);
    uint64_t f0 = Get64(P, s - 64), f1 = Get64(P, s - 128), f2 = Get64(P, s - 192);
    const bool negative = (f0 >> 63) != 0;
    if (negative) {  // f - 1: negate the 192-bit fraction
        q = (q + 1) & 3;
        f2 = ~f2 + 1;
        uint64_t carry = f2 == 0 ? 1 : 0;
        f1 = ~f1 + carry;
        carry = (carry != 0 && f1 == 0) ? 1 : 0;
        f0 = ~f0 + carry;
    }
    int lz = 0;
    if (f0 == 0) {
        f0 = f1;
        f1 = f2;
        f2 = 0;
        lz += 64;
        if (f0 == 0) {
            f0 = f1;
            f1 = 0;
            lz += 64;
            if (f0 == 0) {
                *f = {0.0, 0.0};
                return q;
            }
        }
    }
    const int z = std::countl_zero(f0);
    if (z != 0) {
        f0 = (f0 << z) | (f1 >> (64 - z));
        f1 = (f1 << z) | (f2 >> (64 - z));
    }
    lz += z;
    // (f0 * 2^64 + f1) * 2^-(128 + lz)
    const double head = static_cast<double>(f0 & ~uint64_t{0x7FF});
    const double tail = static_cast<double>(f0 & 0x7FF) + static_cast<double>(f1) * 0x1p-64;
    const DD v = FastTwoSum(head, tail);
    const double scale = Pow2(-64 - lz);
    *f = negative ? DD{-v.hi * scale, -v.lo * scale} : DD{v.hi * scale, v.lo * scale};
    return q;
}

// x = q * pi/2 + r (mod 2 pi) with |r| <= pi/4 (slightly more at the edge);
// r as a double-double. x is finite.
int Reduce(double x, DD* r) {
    const double ax = Abs(x);
    if (ax <= 0x1.921fb54442d18p-1) {
        *r = {x, 0.0};
        return 0;
    }
    DD f;
    int q = ReduceQuadrant(ax, &f);
    *r = Mul(f, kPiOver2);
    if (x < 0.0) {
        *r = Neg(*r);
        q = (4 - q) & 3;
    }
    return q;
}

// sin and cos of x from those of the reduced argument in quadrant q.
inline void QuadrantDD(int q, DD sr, DD cr, DD* s, DD* c) {
    switch (q) {
        case 0:
            *s = sr;
            *c = cr;
            break;
        case 1:
            *s = cr;
            *c = Neg(sr);
            break;
        case 2:
            *s = Neg(sr);
            *c = Neg(cr);
            break;
        default:
            *s = Neg(cr);
            *c = sr;
            break;
    }
}


enum class Want { kSin, kCos, kBoth };

// ---------------------------------------------------------------------------
// Single-precision sine and cosine.

void SinCosFloat(float xf, Want want, float* s, float* c) {
    const uint32_t ax = Bits(xf) & 0x7FFFFFFFu;
    if (ax >= 0x7F800000u) {  // NaN stays NaN, infinities have none
        const float v = ax > 0x7F800000u ? xf + xf : kFloatNaN;
        *s = v;
        *c = v;
        return;
    }
    if (ax == 0) {
        *s = xf;
        *c = 1.0f;
        return;
    }
    // The quick reduction for moderate arguments (math_steps.h), the exact
    // one beyond.
    double rf, k;
    const double x = xf;
    if (ax < 0x49800000u) {  // |x| < 2^20
        rf = steps::ReduceFloat<S>(x, &k);
    } else {
        DD r;
        k = Reduce(x, &r);
        rf = r.hi;
    }
    double sy, cy;
    bool sOk, cOk;
    steps::SinCosFloatFromReduced<S>(rf, k, &sy, &cy, &sOk, &cOk);
    const bool sDone = want == Want::kCos || sOk;
    const bool cDone = want == Want::kSin || cOk;
    if (sOk) *s = static_cast<float>(sy);
    if (cOk) *c = static_cast<float>(cy);
    if (sDone && cDone) return;
    NoteAccurate();
    DD r;
    const int qa = Reduce(x, &r);
    DD sd, cd;
    QuadrantDD(qa, SinSeries(r), CosSeries(r), &sd, &cd);
    if (!sDone) *s = RoundToFloat(sd.hi, sd.lo);
    if (!cDone) *c = RoundToFloat(cd.hi, cd.lo);
}

// ---------------------------------------------------------------------------
// Double-precision sine and cosine.

void SinCosDouble(double x, Want want, double* s, double* c) {
    const double ax = Abs(x);
    if (!(ax < kDoubleInf)) {
        const double v = ax != ax ? x + x : kDoubleNaN;
        *s = v;
        *c = v;
        return;
    }
    if (ax < 0x1p-27) {  // sin x rounds to x, cos x to 1
        *s = x;
        *c = 1.0;
        return;
    }
    steps::DDv<S> rq;
    double k;
    DD r;
    if (steps::ReduceDouble<S>(x, &rq, &k)) {
        r = Plain(rq);
    } else {
        k = Reduce(x, &r);
    }
    double sv, cv;
    bool sOk, cOk;
    steps::SinCosDouble<S>({r.hi, r.lo}, k, &sv, &cv, &sOk, &cOk);
    const bool sDone = want == Want::kCos || sOk;
    const bool cDone = want == Want::kSin || cOk;
    if (sOk) *s = sv;
    if (cOk) *c = cv;
    if (sDone && cDone) return;
    NoteAccurate();
    const int q = Reduce(x, &r);
    DD sd, cd;
    QuadrantDD(q, SinSeries(r), CosSeries(r), &sd, &cd);
    if (!sDone) *s = sd.hi + sd.lo;
    if (!cDone) *c = cd.hi + cd.lo;
}

// ---------------------------------------------------------------------------
// Logarithm: x = 2^e * m with m in [3/4, 3/2), m * c = 1 + r with c from
// the table (exact), log x = e ln2 - log c + log(1 + r) (the split:
// detail::LogSplit).

// e ln2 - log c as a double-double.
inline DD LogBase(double e, const tables::LogEntry& t) {
    const DD tail = Add(TwoProd(e, kLn2Tail.hi), e * kLn2Tail.lo);
    return Add(Add(tail, e * kLn2Head), t.minusLog);
}

}  // namespace

// ---------------------------------------------------------------------------

namespace detail {

void SinCosFloatFull(float x, int want, float* s, float* c) {
    SinCosFloat(x, want == kWantSin ? Want::kSin : want == kWantCos ? Want::kCos : Want::kBoth, s, c);
}

}  // namespace detail

double Sin(double x) {
    double s, c;
    SinCosDouble(x, Want::kSin, &s, &c);
    return s;
}

double Cos(double x) {
    double s, c;
    SinCosDouble(x, Want::kCos, &s, &c);
    return c;
}

void SinCos(double x, double* s, double* c) { SinCosDouble(x, Want::kBoth, s, c); }

float detail::ExpFloatFull(float xf) {
    const double x = xf;
    if (!(x < 89.0)) return x != x ? xf + xf : kFloatInf;  // beyond the largest float
    if (x < -104.0) return 0.0f;                            // below half the smallest
    double y;
    steps::ExpFloatParts<S> p;
    if (steps::ExpFloat<S>(x, &y, &p)) return static_cast<float>(y);
    NoteAccurate();
    // r = r1 - k (tail): as a double-double.
    const DD kt = Add(TwoProd(p.kk, kLn2Over64Tail.hi), p.kk * kLn2Over64Tail.lo);
    const DD rr = Add(DD{p.r1, 0.0}, Neg(kt));
    const DD v = Scale(Mul(ExpSeries(rr), DD{p.thi, p.tlo}), p.scale);
    return RoundToFloat(v.hi, v.lo);
}

float detail::LogFloatFull(float xf) {
    const uint32_t ix = Bits(xf);
    if (ix >= 0x7F800000u) {
        if (xf != xf) return xf + xf;
        if (ix == 0x7F800000u) return xf;
        if (ix == 0x80000000u) return -kFloatInf;
        return kFloatNaN;
    }
    if (ix == 0) return -kFloatInf;
    double extra = 0.0;
    float xn = xf;
    if (ix < 0x00800000u) {  // subnormal: scale into the normal range
        xn = xf * 0x1p23f;
        extra = -23.0;
    }
    LogParts p = LogSplit(xn);
    p.e += extra;
    const tables::LogEntry& t = *p.t;
    double y, r;
    if (steps::LogFloat<S>(p.e, p.m, t.c, {t.minusLog.hi, t.minusLog.lo}, &y, &r))
        return static_cast<float>(y);
    NoteAccurate();
    const DD v = Add(LogBase(p.e, t), Log1pSeries(DD{r, 0.0}));
    return RoundToFloat(v.hi, v.lo);
}

float detail::Atan2FloatFull(float yf, float xf) {
    const double y = yf, x = xf;
    if (y != y || x != x) return yf + xf;
    const bool yNeg = (Bits(yf) >> 31) != 0;
    const bool xNeg = (Bits(xf) >> 31) != 0;
    const double ay = Abs(y), ax = Abs(x);
    auto sign = [&](float v) { return yNeg ? -v : v; };
    // Exact angles of the special cases, rounded once.
    const float pi = RoundToFloat(kPi.hi, kPi.lo);
    const float halfPi = RoundToFloat(kPiOver2.hi, kPiOver2.lo);
    if (ay == 0.0) return sign(xNeg ? pi : 0.0f);
    if (ax == 0.0) return sign(halfPi);
    if (ay == kDoubleInf) {
        if (ax == kDoubleInf) {
            const DD a = xNeg ? Add(kPiOver2, kPiOver4) : kPiOver4;
            return sign(RoundToFloat(a.hi, a.lo));
        }
        return sign(halfPi);
    }
    if (ax == kDoubleInf) return sign(xNeg ? pi : 0.0f);

    const steps::AtanSplit<S> sp = steps::SplitAtan<S>(ay, ax);
    double a0;
    if (steps::Atan2Float<S>(sp, xNeg, &a0)) return sign(static_cast<float>(a0));
    NoteAccurate();
    const DD td = Div(DD{sp.num, 0.0}, DD{sp.den, 0.0});
    const DD u = Div(Add(td, -sp.c), Add(Mul(td, sp.c), 1.0));
    DD a = Add(tables::kAtan[sp.i], AtanSeries(u));
    if (sp.swap) a = Add(kPiOver2, Neg(a));
    if (xNeg) a = Add(kPi, Neg(a));
    return sign(RoundToFloat(a.hi, a.lo));
}

double Log(double x) {
    if (!(x > 0.0) || x == kDoubleInf) {
        if (x != x) return x + x;
        if (x == 0.0) return -kDoubleInf;
        if (x == kDoubleInf) return x;
        return kDoubleNaN;
    }
    double extra = 0.0;
    if (x < 0x1p-1022) {  // subnormal
        x *= 0x1p54;
        extra = -54.0;
    }
    LogParts p = LogSplit(x);
    p.e += extra;
    const tables::LogEntry& t = *p.t;
    double y;
    steps::DDv<S> r;
    if (steps::LogDouble<S>(p.e, p.m, t.c, {t.minusLog.hi, t.minusLog.lo}, &y, &r)) return y;
    NoteAccurate();
    const DD v = Add(LogBase(p.e, t), Log1pSeries(Plain(r)));
    return v.hi + v.lo;
}

}  // namespace kivrel::core
