// Byte-wise minima and maxima of rows, once per vector target.
//
// Minimum and maximum are associative, commutative and idempotent, so every
// grouping and order of the same bytes gives the same byte: the lanes take
// them in whatever order suits the registers.
#include "filter/min_max_rows.h"
#include "filter/window.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filter/min_max_rows.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

// The vector kernels and the row engine: once per target with Highway, once
// with plain loops without it.
#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
#define KIVREL_MIN_MAX_INLINE HWY_INLINE
#else
namespace kivrel::filter::portable {
#define KIVREL_MIN_MAX_INLINE inline
#endif

namespace {

template <bool Max>
KIVREL_MIN_MAX_INLINE uint8_t PickByte(uint8_t a, uint8_t b) {
    return Max ? (a < b ? b : a) : (b < a ? b : a);
}

// Asks for the lines of p .. p + len - 1 in the second-level cache, for the
// next row: fetched while this row is worked, they are at hand when needed.
KIVREL_MIN_MAX_INLINE void PrefetchBytes(const uint8_t* p, std::size_t len) {
#if defined(__GNUC__) || defined(__clang__)
    if (p == nullptr) return;
    for (std::size_t e = 0; e < len; e += 64) __builtin_prefetch(p + e, 0, 2);
#else
    (void)p;
    (void)len;
#endif
}

#ifdef KIVREL_HAVE_HIGHWAY
using D8 = hn::ScalableTag<uint8_t>;

template <bool Max, class V>
HWY_INLINE V Pick(V a, V b) {
    if constexpr (Max) {
        return hn::Max(a, b);
    } else {
        return hn::Min(a, b);
    }
}

// out = extreme of in[0 .. K - 1] (and of out itself when Acc), each input
// read from byte `at` on, every pointer held in a register. A length that is
// not a whole number of vectors ends with one vector overlapping the one
// before: the bytes it writes again get the same values, even when out is
// in[0] (extremes are idempotent).
template <bool Max, int K, bool Acc>
HWY_INLINE void Combine(const uint8_t* const* in, std::size_t at, uint8_t* out, std::size_t len) {
    const D8 d;
    const std::size_t n = hn::Lanes(d);
    const uint8_t* p[static_cast<std::size_t>(K)];
    for (int k = 0; k < K; ++k) p[k] = in[k] + at;
    auto one = [&](std::size_t e) HWY_ATTR {
        auto m = Acc ? hn::LoadU(d, out + e) : hn::LoadU(d, p[0] + e);
        for (int k = Acc ? 0 : 1; k < K; ++k) m = Pick<Max>(m, hn::LoadU(d, p[k] + e));
        hn::StoreU(m, d, out + e);
    };
    if (len >= n) {
        std::size_t e = 0;
        for (; e + n <= len; e += n) one(e);
        if (e < len) one(len - n);
        return;
    }
    for (std::size_t e = 0; e < len; ++e) {
        uint8_t m = Acc ? out[e] : p[0][e];
        for (int k = Acc ? 0 : 1; k < K; ++k) m = PickByte<Max>(m, p[k][e]);
        out[e] = m;
    }
}

template <bool Max>
HWY_INLINE void Two(const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    const uint8_t* in[2] = {a, b};
    Combine<Max, 2, false>(in, 0, out, len);
}

// In passes of up to eight inputs, the first pass writing, the others
// accumulating into out.
template <bool Max>
HWY_INLINE void Rows(const uint8_t* const* in, int32_t count, std::size_t at, uint8_t* out,
                     std::size_t len) {
    for (int32_t k = 0; k < count; k += 8) {
        const int32_t group = count - k < 8 ? count - k : 8;
        const uint8_t* const* g = in + k;
        switch (group * 2 + (k == 0 ? 0 : 1)) {
            case 2: Combine<Max, 1, false>(g, at, out, len); break;
            case 3: Combine<Max, 1, true>(g, at, out, len); break;
            case 4: Combine<Max, 2, false>(g, at, out, len); break;
            case 5: Combine<Max, 2, true>(g, at, out, len); break;
            case 6: Combine<Max, 3, false>(g, at, out, len); break;
            case 7: Combine<Max, 3, true>(g, at, out, len); break;
            case 8: Combine<Max, 4, false>(g, at, out, len); break;
            case 9: Combine<Max, 4, true>(g, at, out, len); break;
            case 10: Combine<Max, 5, false>(g, at, out, len); break;
            case 11: Combine<Max, 5, true>(g, at, out, len); break;
            case 12: Combine<Max, 6, false>(g, at, out, len); break;
            case 13: Combine<Max, 6, true>(g, at, out, len); break;
            case 14: Combine<Max, 7, false>(g, at, out, len); break;
            case 15: Combine<Max, 7, true>(g, at, out, len); break;
            case 16: Combine<Max, 8, false>(g, at, out, len); break;
            default: Combine<Max, 8, true>(g, at, out, len); break;
        }
    }
}
#else
template <bool Max>
inline void Two(const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) out[e] = PickByte<Max>(a[e], b[e]);
}

template <bool Max>
inline void Rows(const uint8_t* const* in, int32_t count, std::size_t at, uint8_t* out,
                 std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        uint8_t m = in[0][at + e];
        for (int32_t k = 1; k < count; ++k) m = PickByte<Max>(m, in[k][at + e]);
        out[e] = m;
    }
}

template <bool Max, int K, bool Acc>
inline void Combine(const uint8_t* const* in, std::size_t at, uint8_t* out, std::size_t len) {
    static_assert(!Acc, "writes only");
    Rows<Max>(in, K, at, out, len);
}
#endif

// Output pixels per chunk (a whole number of 64-byte lines).
constexpr int32_t kChunkPixels = 384;

// out = extreme of in[0 .. count - 1] from byte `at` on, count <= 8.
template <bool Max>
KIVREL_MIN_MAX_INLINE void Few(const uint8_t* const* in, int32_t count, std::size_t at,
                               uint8_t* out, std::size_t len) {
    switch (count) {
        case 1: Combine<Max, 1, false>(in, at, out, len); break;
        case 2: Combine<Max, 2, false>(in, at, out, len); break;
        case 3: Combine<Max, 3, false>(in, at, out, len); break;
        case 4: Combine<Max, 4, false>(in, at, out, len); break;
        case 5: Combine<Max, 5, false>(in, at, out, len); break;
        case 6: Combine<Max, 6, false>(in, at, out, len); break;
        case 7: Combine<Max, 7, false>(in, at, out, len); break;
        default: Combine<Max, 8, false>(in, at, out, len); break;
    }
}

template <bool Max>
void Row(const ExtremeRowJob& job) {
    const int32_t len = job.length;
    const int32_t reachRight = len - 1 - job.reachLeft;
    uint8_t* col = job.padded + Px3(job.reachLeft);
    const int32_t passes = AcrossPasses(len);
    int32_t done[16] = {};  // pixels of each pass's runs already made
    // The last step: runs of `run` pixels starting at offsets 0, run, 2 run,
    // ... and len - run of the last level.
    int32_t run = 1;
    for (int32_t i = 0; i < passes; ++i) run *= 4;
    const int32_t last = (len + run - 1) / run;
    const uint8_t* lastLevel = passes == 0 ? job.padded : job.levels[passes - 1];
    const uint8_t* finalIn[kDirectAcross];
    for (int32_t t = 0; t < last; ++t)
        finalIn[t] = lastLevel + Px3(t + 1 < last ? t * run : len - run);
    int32_t colsDone = 0;  // source columns whose column extreme is in col
    for (int32_t x0 = 0; x0 < job.cols; x0 += kChunkPixels) {
        const int32_t x1 = job.cols - x0 > kChunkPixels ? x0 + kChunkPixels : job.cols;
        const int32_t need =
            len == 1 ? x1 : (job.needCols - x1 > reachRight ? x1 + reachRight : job.needCols);
        if (need > colsDone) {
            const std::size_t s0 = static_cast<std::size_t>(Px3(colsDone));
            const std::size_t n = static_cast<std::size_t>(Px3(need - colsDone));
            PrefetchBytes(job.prefetchSrc == nullptr ? nullptr : job.prefetchSrc + s0, n);
            if (job.runIn != nullptr) Two<Max>(job.runIn + s0, job.runRow + s0, job.runOut + s0, n);
            Rows<Max>(job.down, job.downCount, s0, col + s0, n);
            colsDone = need;
        }
        const std::size_t o0 = static_cast<std::size_t>(Px3(x0));
        const std::size_t on = static_cast<std::size_t>(Px3(x1 - x0));
        PrefetchBytes(job.prefetchDes == nullptr ? nullptr : job.prefetchDes + o0, on);
        if (len == 1) continue;
        const uint8_t* prev = job.padded;
        for (int32_t i = 0, q = 1; i < passes; ++i, q *= 4) {
            // Runs of 4 q pixels: 0 .. x1 + len - 4 q - 1 are needed.
            uint8_t* level = job.levels[i];
            const int32_t want = x1 + len - 4 * q;
            if (want > done[i]) {
                const std::size_t l0 = static_cast<std::size_t>(Px3(done[i]));
                const uint8_t* in[4] = {prev, prev + Px3(q), prev + Px3(2 * q), prev + Px3(3 * q)};
                Combine<Max, 4, false>(in, l0, level + l0,
                                       static_cast<std::size_t>(Px3(want - done[i])));
                done[i] = want;
            }
            prev = level;
        }
        Few<Max>(finalIn, last, o0, job.out + o0, on);
    }
}

constexpr std::size_t kPairStrip = 2048;

template <bool Max>
void Pairs(const ExtremePair* pairs, int32_t count, std::size_t len) {
    for (std::size_t s = 0; s < len; s += kPairStrip) {
        const std::size_t n = len - s < kPairStrip ? len - s : kPairStrip;
        for (int32_t k = 0; k < count; ++k) Two<Max>(pairs[k].a + s, pairs[k].b + s, pairs[k].out + s, n);
    }
}

}  // namespace

void ExtremeRow(const ExtremeRowJob& job) {
    if (job.max) {
        Row<true>(job);
    } else {
        Row<false>(job);
    }
}

void ExtremePairs(bool max, const ExtremePair* pairs, int32_t count, std::size_t len) {
    if (max) {
        Pairs<true>(pairs, count, len);
    } else {
        Pairs<false>(pairs, count, len);
    }
}

#undef KIVREL_MIN_MAX_INLINE
#ifdef KIVREL_HAVE_HIGHWAY
}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#else
}  // namespace kivrel::filter::portable
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
HWY_EXPORT(ExtremeRow);
HWY_EXPORT(ExtremePairs);
#define KIVREL_MIN_MAX_ENGINE(name) KIVREL_DISPATCH(name)
#else
#define KIVREL_MIN_MAX_ENGINE(name) portable::name
#endif

void ExtremeRow(const ExtremeRowJob& job) { KIVREL_MIN_MAX_ENGINE(ExtremeRow)(job); }

void ExtremePairs(bool max, const ExtremePair* pairs, int32_t count, std::size_t len) {
    KIVREL_MIN_MAX_ENGINE(ExtremePairs)(max, pairs, count, len);
}

}  // namespace kivrel::filter
#endif
