// Byte-wise minima and maxima of rows, once per vector target.
//
// Minimum and maximum are associative, commutative and idempotent, so every
// grouping and order of the same bytes gives the same byte: the lanes take
// them in whatever order suits the registers.
#include "filter/min_max_rows.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filter/min_max_rows.cpp"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#ifndef KIVREL_MIN_MAX_ROWS_PLAIN
#define KIVREL_MIN_MAX_ROWS_PLAIN
namespace kivrel::filter::plain {
namespace {

inline uint8_t Pick(bool max, uint8_t a, uint8_t b) {
    return max ? (a < b ? b : a) : (a < b ? a : b);
}

}  // namespace

void ExtremeOfRows(bool max, const uint8_t* const* in, int32_t count, uint8_t* out,
                   std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        uint8_t m = in[0][e];
        for (int32_t k = 1; k < count; ++k) m = Pick(max, m, in[k][e]);
        out[e] = m;
    }
}

void ExtremeSplit(bool max, const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
                  uint8_t* a, uint8_t* b, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        const uint8_t s = shared[e];
        a[e] = Pick(max, s, top[e]);
        b[e] = Pick(max, s, bottom[e]);
    }
}

void ExtremeOfTwo(bool max, const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) out[e] = Pick(max, a[e], b[e]);
}

}  // namespace kivrel::filter::plain
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace {

using D8 = hn::ScalableTag<uint8_t>;

template <bool Max, class V>
HWY_INLINE V Pick(V a, V b) {
    if constexpr (Max) {
        return hn::Max(a, b);
    } else {
        return hn::Min(a, b);
    }
}

// out = extreme of in[0 .. K - 1] (and of out itself when Acc), every input
// pointer held in a register.
template <bool Max, int K, bool Acc>
void Combine(const uint8_t* const* in, uint8_t* HWY_RESTRICT out, std::size_t len) {
    const D8 d;
    const std::size_t n = hn::Lanes(d);
    const uint8_t* p[static_cast<std::size_t>(K)];
    for (int k = 0; k < K; ++k) p[k] = in[k];
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        auto m = Acc ? hn::LoadU(d, out + e) : hn::LoadU(d, p[0] + e);
        for (int k = Acc ? 0 : 1; k < K; ++k) m = Pick<Max>(m, hn::LoadU(d, p[k] + e));
        hn::StoreU(m, d, out + e);
    }
    for (; e < len; ++e) {
        uint8_t m = Acc ? out[e] : p[0][e];
        for (int k = Acc ? 0 : 1; k < K; ++k)
            m = Max ? (m < p[k][e] ? p[k][e] : m) : (p[k][e] < m ? p[k][e] : m);
        out[e] = m;
    }
}

// In passes of up to eight inputs, the first pass writing, the others
// accumulating into out.
template <bool Max>
void CombineAll(const uint8_t* const* in, int32_t count, uint8_t* out, std::size_t len) {
    for (int32_t k = 0; k < count; k += 8) {
        const int32_t group = count - k < 8 ? count - k : 8;
        const uint8_t* const* g = in + k;
        switch (group * 2 + (k == 0 ? 0 : 1)) {
            case 2: Combine<Max, 1, false>(g, out, len); break;
            case 3: Combine<Max, 1, true>(g, out, len); break;
            case 4: Combine<Max, 2, false>(g, out, len); break;
            case 5: Combine<Max, 2, true>(g, out, len); break;
            case 6: Combine<Max, 3, false>(g, out, len); break;
            case 7: Combine<Max, 3, true>(g, out, len); break;
            case 8: Combine<Max, 4, false>(g, out, len); break;
            case 9: Combine<Max, 4, true>(g, out, len); break;
            case 10: Combine<Max, 5, false>(g, out, len); break;
            case 11: Combine<Max, 5, true>(g, out, len); break;
            case 12: Combine<Max, 6, false>(g, out, len); break;
            case 13: Combine<Max, 6, true>(g, out, len); break;
            case 14: Combine<Max, 7, false>(g, out, len); break;
            case 15: Combine<Max, 7, true>(g, out, len); break;
            case 16: Combine<Max, 8, false>(g, out, len); break;
            default: Combine<Max, 8, true>(g, out, len); break;
        }
    }
}

template <bool Max>
void Split(const uint8_t* shared, const uint8_t* top, const uint8_t* bottom, uint8_t* a,
           uint8_t* b, std::size_t len) {
    const D8 d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n) {
        const auto s = hn::LoadU(d, shared + e);
        hn::StoreU(Pick<Max>(s, hn::LoadU(d, top + e)), d, a + e);
        hn::StoreU(Pick<Max>(s, hn::LoadU(d, bottom + e)), d, b + e);
    }
    if (e < len) plain::ExtremeSplit(Max, shared + e, top + e, bottom + e, a + e, b + e, len - e);
}

template <bool Max>
void Two(const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    const D8 d;
    const std::size_t n = hn::Lanes(d);
    std::size_t e = 0;
    for (; e + n <= len; e += n)
        hn::StoreU(Pick<Max>(hn::LoadU(d, a + e), hn::LoadU(d, b + e)), d, out + e);
    if (e < len) plain::ExtremeOfTwo(Max, a + e, b + e, out + e, len - e);
}

}  // namespace

void ExtremeOfRows(bool max, const uint8_t* const* in, int32_t count, uint8_t* out,
                   std::size_t len) {
    if (max) {
        CombineAll<true>(in, count, out, len);
    } else {
        CombineAll<false>(in, count, out, len);
    }
}

void ExtremeSplit(bool max, const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
                  uint8_t* a, uint8_t* b, std::size_t len) {
    if (max) {
        Split<true>(shared, top, bottom, a, b, len);
    } else {
        Split<false>(shared, top, bottom, a, b, len);
    }
}

void ExtremeOfTwo(bool max, const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    if (max) {
        Two<true>(a, b, out, len);
    } else {
        Two<false>(a, b, out, len);
    }
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::filter {

#ifdef KIVREL_HAVE_HIGHWAY
HWY_EXPORT(ExtremeOfRows);
HWY_EXPORT(ExtremeSplit);
HWY_EXPORT(ExtremeOfTwo);
#define KIVREL_MIN_MAX_CALL(name) KIVREL_DISPATCH(name)
#else
#define KIVREL_MIN_MAX_CALL(name) plain::name
#endif

void ExtremeOfRows(bool max, const uint8_t* const* in, int32_t count, uint8_t* out,
                   std::size_t len) {
    KIVREL_MIN_MAX_CALL(ExtremeOfRows)(max, in, count, out, len);
}

void ExtremeSplit(bool max, const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
                  uint8_t* a, uint8_t* b, std::size_t len) {
    KIVREL_MIN_MAX_CALL(ExtremeSplit)(max, shared, top, bottom, a, b, len);
}

void ExtremeOfTwo(bool max, const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len) {
    KIVREL_MIN_MAX_CALL(ExtremeOfTwo)(max, a, b, out, len);
}

}  // namespace kivrel::filter
#endif
