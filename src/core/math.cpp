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

#include "core/math_tables.h"
#include "core/math_quick.h"

namespace kivrel::core {

namespace {

using tables::DoubleDouble;
using DD = DoubleDouble;
using detail::kDoubleErr;
using detail::kFloatErr;
using detail::kQuadrantSign;
using detail::kShortErr;
using detail::SinCosFast;
using detail::SinCosPair;
using detail::AtanFastSmall;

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

// s + e == a + b exactly.
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// The same when |a| >= |b| (or a is zero).
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split into two halves of 26 bits.
inline void Split(double a, double* h, double* l) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    *h = c - (c - a);
    *l = a - *h;
}

// p + e == a * b exactly (Dekker), barring underflow.
inline DD TwoProd(double a, double b) {
    double ah, al, bh, bl;
    Split(a, &ah, &al);
    Split(b, &bh, &bl);
    const double p = a * b;
    const double e = (((ah * bh - p) + ah * bl) + al * bh) + al * bl;
    return {p, e};
}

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

constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr DD kPiOver2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPiOver4 = {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55};
constexpr DD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 as a 42-bit head (exact times any exponent) and a double-double tail.
constexpr double kLn2Head = 0x1.62e42fefa38p-1;
constexpr DD kLn2Tail = {0x1.ef35793c7673p-45, 0x1.f97b57a079a19p-103};
// ln2 / 64: the head and 64 / ln2 are shared with the quick paths
// (math_quick.h); the tail here is a double-double.
constexpr DD kLn2Over64Tail = {0x1.cf79abc9e3b3ap-46, -0x1.ff0342542fc33p-100};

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

// The rounding test for a float result: every value within err of y rounds
// to the same float.
inline bool RoundsSame(double y, double err, float* out) {
    const float a = static_cast<float>(y - err);
    const float b = static_cast<float>(y + err);
    if (a != b) return false;
    *out = a;
    return true;
}

// The same for a double result hi + lo.
inline bool RoundsSame(DD y, double err, double* out) {
    const double a = y.hi + (y.lo - err);
    const double b = y.hi + (y.lo + err);
    if (a != b) return false;
    *out = a;
    return true;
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

inline double Abs(double x) { return x < 0.0 ? -x : x; }

// v rounded to an integer (ties to even), for |v| < 2^51.
inline double RoundNearest(double v) { return (v + 0x1.8p52) - 0x1.8p52; }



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

// The same for |x| < 2^20 by pi/2 in three pieces (the first two of 33
// bits, exact times k < 2^20): r within 2^-99 absolute. Declines when r is
// small enough for that to matter (then Reduce decides).
bool ReduceQuick(double x, DD* r, int* q) {
    const double ax = Abs(x);
    if (ax <= 0x1.921fb54442d18p-1) {
        *r = {x, 0.0};
        *q = 0;
        return true;
    }
    if (!(ax < 0x1p20)) return false;
    const double kk = RoundNearest(x * 0x1.45f306dc9c883p-1);
    const int k = static_cast<int>(kk);
    const double t1 = x - kk * 0x1.921fb544p+0;  // exact
    const DD t2 = TwoSum(t1, -(kk * 0x1.0b4611a6p-34));
    const DD t3 = Add(t2, -(kk * 0x1.3198a2e037073p-69));
    if (Abs(t3.hi) < 0x1p-28) return false;
    *r = t3;
    *q = k & 3;
    return true;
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


// ---------------------------------------------------------------------------
// Double-precision sine and cosine of a reduced argument: a table of sin and
// cos at multiples of 1/64 and short series for the rest, with about 2^-65
// relative error.

enum class Want { kSin, kCos, kBoth };

struct SinCosDD {
    DD s, c;
};

SinCosDD SinCosTable(DD r, bool needSin, bool needCos) {
    const double a = RoundNearest(r.hi * 64.0);
    const DD b = TwoSum(r.hi - a * 0x1p-6, r.lo);
    const double bh = b.hi, bl = b.lo;
    const double z = bh * bh;
    // cos b - 1 and sin b - bh
    const double cm =
        z * z * (0x1.5555555555555p-5 + z * (-0x1.6c16c16c16c17p-10 + z * 0x1.a01a01a01a01ap-16)) -
        (z * 0.5 + bh * bl);
    const double sm =
        bl + bh * z *
                 (-0x1.5555555555555p-3 +
                  z * (0x1.1111111111111p-7 + z * (-0x1.a01a01a01a01ap-13 + z * 0x1.71de3a556c734p-19)));
    const tables::SinCosEntry& t = tables::kSinCos[static_cast<int>(Abs(a))];
    const DD S = a < 0.0 ? Neg(t.s) : t.s;
    const DD C = t.c;
    SinCosDD out = {{0.0, 0.0}, {0.0, 0.0}};
    if (needSin) {
        const DD p = TwoProd(C.hi, bh);
        const DD s = TwoSum(S.hi, p.hi);
        const double small =
            s.lo + p.lo + S.lo + S.hi * cm + C.hi * sm + C.lo * bh + S.lo * cm;
        out.s = FastTwoSum(s.hi, small);
    }
    if (needCos) {
        const DD p = TwoProd(S.hi, bh);
        const DD s = TwoSum(C.hi, -p.hi);
        const double small =
            s.lo - p.lo + C.lo + C.hi * cm - S.hi * sm - S.lo * bh + C.lo * cm;
        out.c = FastTwoSum(s.hi, small);
    }
    return out;
}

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
    // A quick reduction for moderate arguments: pi/2 in three pieces, the
    // first two of 33 bits so that k times them is exact (k < 2^20).
    double rf;
    int q;
    const double x = xf;
    if (ax < 0x49800000u) {  // |x| < 2^20
        const double k = RoundNearest(x * 0x1.45f306dc9c883p-1);
        rf = ((x - k * 0x1.921fb544p+0) - k * 0x1.0b4611a6p-34) - k * 0x1.3198a2e037073p-69;
        q = static_cast<int>(k) & 3;
    } else {
        DD r;
        q = Reduce(x, &r);
        rf = r.hi;
    }
    const SinCosPair sc = SinCosFast(rf);
    // Odd quadrants swap the roles of sine and cosine.
    const double v[2] = {sc.s, sc.c};
    const double sy = v[q & 1] * kQuadrantSign[q];
    const double cy = v[(q + 1) & 1] * kQuadrantSign[(q + 1) & 3];
    bool sDone = want == Want::kCos, cDone = want == Want::kSin;
    if (!sDone) sDone = RoundsSame(sy, Abs(sy) * kShortErr, s);
    if (!cDone) cDone = RoundsSame(cy, Abs(cy) * kShortErr, c);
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
    DD r;
    int q;
    if (!ReduceQuick(x, &r, &q)) q = Reduce(x, &r);
    const bool odd = (q & 1) != 0;
    const SinCosDD t = SinCosTable(r, want == Want::kBoth || (want == Want::kSin) != odd,
                                   want == Want::kBoth || (want == Want::kCos) != odd);
    DD sy, cy;
    QuadrantDD(q, t.s, t.c, &sy, &cy);
    bool sDone = want == Want::kCos, cDone = want == Want::kSin;
    if (!sDone) sDone = RoundsSame(sy, Abs(sy.hi) * kDoubleErr, s);
    if (!cDone) cDone = RoundsSame(cy, Abs(cy.hi) * kDoubleErr, c);
    if (sDone && cDone) return;
    NoteAccurate();
    q = Reduce(x, &r);
    DD sd, cd;
    QuadrantDD(q, SinSeries(r), CosSeries(r), &sd, &cd);
    if (!sDone) *s = sd.hi + sd.lo;
    if (!cDone) *c = cd.hi + cd.lo;
}

// ---------------------------------------------------------------------------
// Logarithm: x = 2^e * m with m in [3/4, 3/2), m * c = 1 + r with c from
// the table (exact), log x = e ln2 - log c + log(1 + r).

struct LogParts {
    int e;
    const tables::LogEntry* t;
    double m;  // in [3/4, 3/2)
};

// For a positive normal double.
inline LogParts LogSplit(double x) {
    const uint64_t b = Bits(x);
    LogParts p;
    p.e = static_cast<int>(b >> 52) - 1023;
    const int i = static_cast<int>((b >> 45) & 127);
    // The upper half of the slices counts m / 2 and one more in e.
    p.m = DoubleFromBits((b & ((uint64_t{1} << 52) - 1)) | 0x3FF0000000000000ull) *
          (i >= 64 ? 0.5 : 1.0);
    p.e += i >> 6;
    p.t = &tables::kLog[i];
    return p;
}

// e ln2 - log c as a double-double.
inline DD LogBase(const LogParts& p) {
    const double e = p.e;
    const DD tail = Add(TwoProd(e, kLn2Tail.hi), e * kLn2Tail.lo);
    return Add(Add(tail, e * kLn2Head), p.t->minusLog);
}

// ---------------------------------------------------------------------------
// Arctangent of t in [0, 1] through the table of atan(i/64).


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
    // x = (64 e + j) ln2/64 + r, |r| <= ln2/128; exp x = 2^e 2^(j/64) exp r.
    const double kk = RoundNearest(x * k64OverLn2);
    const int k = static_cast<int>(kk);
    const double r1 = x - kk * kLn2Over64Head;  // exact
    const double r = r1 - kk * kLn2Over64Tail.hi;
    const int j = k & 63;
    const double scale = Pow2(k >> 6);
    const DD& t = tables::kExp2Frac[j];
    const double r2 = r * r;
    const double p = (r + r2 * (0.5 + r * 0x1.5555555555555p-3)) + r2 * r2 * 0x1.5555555555555p-5;
    const double y = (t.hi + (t.hi * p + t.lo)) * scale;
    float out;
    if (RoundsSame(y, y * kShortErr, &out)) return out;
    NoteAccurate();
    // r = r1 - k (tail): as a double-double.
    const DD kt = Add(TwoProd(kk, kLn2Over64Tail.hi), kk * kLn2Over64Tail.lo);
    const DD rr = Add(DD{r1, 0.0}, Neg(kt));
    const DD v = Scale(Mul(ExpSeries(rr), t), scale);
    return RoundToFloat(v.hi, v.lo);
}

float detail::LogFloatFull(float xf) {
    uint32_t ix = Bits(xf);
    if (ix >= 0x7F800000u) {
        if (xf != xf) return xf + xf;
        if (ix == 0x7F800000u) return xf;
        if (ix == 0x80000000u) return -kFloatInf;
        return kFloatNaN;
    }
    if (ix == 0) return -kFloatInf;
    int e = 0;
    if (ix < 0x00800000u) {  // subnormal: scale into the normal range
        ix = Bits(xf * 0x1p23f);
        e = -23;
    }
    e += static_cast<int>(ix >> 23) - 127;
    const int i = static_cast<int>((ix >> 16) & 127);
    // The upper half of the slices counts m / 2 and one more in e.
    const double m = static_cast<double>(FloatFromBits((ix & 0x007FFFFFu) | 0x3F800000u)) *
                     (i >= 64 ? 0.5 : 1.0);
    e += i >> 6;
    const tables::LogEntry& t = tables::kLog[i];
    const double r = m * t.c - 1.0;  // exact: 24 by 10 bits, near 1
    const double r2 = r * r;
    const double p = (r + r2 * (-0.5 + r * 0x1.5555555555555p-2)) +
                     r2 * r2 * ((-0.25 + r * 0x1.999999999999ap-3) + r2 * -0x1.5555555555555p-3);
    const double ed = e;
    const double y = (ed * kLn2.hi + t.minusLog.hi) + (p + (ed * kLn2.lo + t.minusLog.lo));
    float out;
    if (RoundsSame(y, Abs(y) * kShortErr, &out)) return out;
    NoteAccurate();
    const DD base = LogBase(LogParts{e, &t, m});
    const DD v = Add(base, Log1pSeries(DD{r, 0.0}));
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

    // atan(ay/ax), or pi/2 - atan(ax/ay) past the diagonal; then pi minus
    // that for negative x.
    const bool swap = ay > ax;
    const double num = swap ? ax : ay;
    const double den = swap ? ay : ax;
    const double t = num / den;
    const int i = static_cast<int>(t * 64.0 + 0.5);
    const double c = static_cast<double>(i) * 0x1p-6;
    const DD& A = tables::kAtan[i];
    {
        const double u = (t - c) / (1.0 + t * c);
        double a = A.hi + (A.lo + AtanFastSmall(u));
        if (swap) a = kPiOver2.hi - a + kPiOver2.lo;
        if (xNeg) a = kPi.hi - a + kPi.lo;
        float out;
        if (RoundsSame(a, a * kFloatErr, &out)) return sign(out);
    }
    NoteAccurate();
    const DD td = Div(DD{num, 0.0}, DD{den, 0.0});
    const DD u = Div(Add(td, -c), Add(Mul(td, c), 1.0));
    DD a = Add(A, AtanSeries(u));
    if (swap) a = Add(kPiOver2, Neg(a));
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
    int extra = 0;
    if (x < 0x1p-1022) {  // subnormal
        x *= 0x1p54;
        extra = -54;
    }
    LogParts parts = LogSplit(x);
    parts.e += extra;
    const tables::LogEntry& t = *parts.t;
    // r = m c - 1 exactly, as a double-double: c has 10 bits, so the two
    // halves of m times c are exact, and the first minus 1 too.
    const double mHead = DoubleFromBits(Bits(parts.m) & 0xFFFFFFFFF8000000ull);
    const double mTail = parts.m - mHead;
    const DD r = TwoSum(mHead * t.c - 1.0, mTail * t.c);
    const double rh = r.hi, rl = r.lo;
    const DD sq = TwoProd(rh, rh);
    // log(1 + r) = r - r^2/2 + r^3 q(r)
    const double r2 = rh * rh;
    const double r4 = r2 * r2;
    const double q = (0x1.5555555555555p-2 - rh * 0.25) +
                     r2 * (0x1.999999999999ap-3 - rh * 0x1.5555555555555p-3) +
                     r4 * ((0x1.2492492492492p-3 - rh * 0.125) +
                           r2 * (0x1.c71c71c71c71cp-4 - rh * 0x1.999999999999ap-4));
    const double e = parts.e;
    const double A = e * kLn2Head;  // exact
    const DD s1 = TwoSum(A, t.minusLog.hi);
    const DD s2 = TwoSum(s1.hi, rh);
    const DD s3 = TwoSum(s2.hi, -0.5 * sq.hi);
    const double small = s1.lo + s2.lo + s3.lo + e * kLn2Tail.hi + t.minusLog.lo + rl -
                         0.5 * sq.lo - rh * rl + rh * sq.hi * q;
    const DD y = FastTwoSum(s3.hi, small);
    double out;
    if (RoundsSame(y, Abs(y.hi) * kDoubleErr, &out)) return out;
    NoteAccurate();
    const DD v = Add(LogBase(parts), Log1pSeries(r));
    return v.hi + v.lo;
}

}  // namespace kivrel::core
