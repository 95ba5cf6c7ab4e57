// Row kernels of the rank filters: compare-exchange networks applied to whole
// planes of values at once. Each kernel has a vector form chosen at run time
// and the plain form below, which is the reference the vector forms are
// checked against (they give the same values: minimum and maximum of bytes
// are exact, and the float exchange keeps the plain form's choice on ties).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "filter/rank_network.h"

namespace kivrel::filter {

// Applies the general network to planes `stride` values apart, `len` values
// each: exchange (a, b) leaves the smaller value of every position in plane
// a and the larger in plane b.
void ApplyNetwork(const ExchangePair* pairs, int32_t count, uint8_t* planes, std::size_t stride,
                  std::size_t len);
void ApplyNetwork(const ExchangePair* pairs, int32_t count, float* planes, std::size_t stride,
                  std::size_t len);

// The 3 x 3 windows of one or two output rows of 3-byte pixels. Output byte
// e of row r (0 or 1) ranks bytes e, e + 3, e + 6 of in[r], in[r + 1] and
// in[r + 2]: `len` bytes are written to out[r], len + 6 read from each row.
// Two output rows share the sorted pair of their two common rows. out[1] is
// null for one output row (in[3] is then not read). The rows of `ahead`
// (where not null) are brought into the cache over the same bytes, for the
// next call. With `threshold` set, a ranked byte m is written only where
// c - low < m < c + high for the window's centre byte c (thresholds as for
// PickNear), c elsewhere. The bytes are ranked in runs of kRank3x3Run: each
// run reads all its source bytes before it writes any.
struct Rows3x3 {
    const uint8_t* in[4] = {};
    uint8_t* out[2] = {};
    const uint8_t* ahead[2] = {};
    bool threshold = false;
    int32_t low = 0, high = 0;
};
constexpr std::size_t kRank3x3Run = 1536;
void Rank3x3(const Rows3x3& rows, std::size_t len);

// The presorted 5 x 5 windows. SortColumns5 sorts, for `len` bytes, the 5
// values of `rows` at each byte into planes `stride` apart (plane j holds the
// j-th smallest) and brings the same bytes of `ahead` (where not null) into
// the cache. Rank5 picks, for `len` bytes, the ranked value of the window
// whose sorted columns start at byte e of the planes (column i at e + 3 i)
// into `out`.
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride, std::size_t len,
                  const uint8_t* ahead);
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len);
// The same for 7 x 7 and 9 x 9 windows (N rows, N planes, column i at
// e + 3 i).
void SortColumns7(const uint8_t* const* rows, uint8_t* planes, std::size_t stride, std::size_t len,
                  const uint8_t* ahead);
void Rank7(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len);
void SortColumns9(const uint8_t* const* rows, uint8_t* planes, std::size_t stride, std::size_t len,
                  const uint8_t* ahead);
void Rank9(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len);

// The threshold form's choice for `len` bytes: d[e] = m[e] where
// c[e] - low < m[e] < c[e] + high, else c[e], for thresholds with
// |low|, |high| <= 512 (wider ones decide the same as the nearest of these
// unless c - low or c + high leaves 32 bits; callers handle those). A
// destination overlapping the own bytes other than in place takes them in
// order, each byte written before the next is read.
void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high);

// The same choice in byte lanes: m is kept where d = m - c lies in
// from .. to (from = 1 - low, to = high - 1, brought into -255 .. 255), that
// is where the saturated differences up = m -sat c and down = c -sat m lie
// within upMin .. upMax and downMin .. downMax (for from > 0, down = 0 follows
// from up >= from; for to < 0, up = 0 from down >= -to). An empty range keeps
// every c: up and down cannot both be 1.
struct NearBounds {
    uint8_t upMin, upMax, downMin, downMax;
};
inline NearBounds MakeNearBounds(int32_t low, int32_t high) {
    const int32_t from = std::max(1 - low, -255), to = std::min(high - 1, 255);
    if (from > to) return {1, 1, 1, 1};
    const auto bound = [](int32_t v) { return static_cast<uint8_t>(std::max(v, 0)); };
    return {bound(from), bound(to), bound(-to), bound(-from)};
}

namespace reference {

inline void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len,
                     int32_t low, int32_t high) {
    for (std::size_t e = 0; e < len; ++e) {
        const int32_t own = c[e], ranked = m[e];
        d[e] = static_cast<uint8_t>(ranked > own - low && ranked < own + high ? ranked : own);
    }
}

// Compare-exchange of two planes, element by element.
template <class T>
void Exchange(T* __restrict lo, T* __restrict hi, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        const T a = lo[e], b = hi[e];
        lo[e] = a < b ? a : b;
        hi[e] = a < b ? b : a;
    }
}

template <class T>
void ApplyNetwork(const ExchangePair* pairs, int32_t count, T* planes, std::size_t stride,
                  std::size_t len) {
    for (int32_t c = 0; c < count; ++c)
        Exchange(planes + stride * pairs[c][0], planes + stride * pairs[c][1], len);
}

// The 3 x 3 windows the long way: the nine bytes of each window sorted.
inline void Rank3x3(const Rows3x3& rows, std::size_t len) {
    const std::size_t outputs = rows.out[1] != nullptr ? 2 : 1;
    for (std::size_t p = 0; p < len; p += kRank3x3Run) {
        const std::size_t run = std::min(kRank3x3Run, len - p);
        // Each run reads its source bytes before writing.
        std::vector<uint8_t> ranked(2 * run);
        for (std::size_t r = 0; r < outputs; ++r)
            for (std::size_t e = p; e < p + run; ++e) {
                uint8_t v[9];
                for (std::size_t q = 0; q < 9; ++q) v[q] = rows.in[r + q / 3][e + 3 * (q % 3)];
                std::sort(v, v + 9);
                const int32_t m = v[5], c = rows.in[r + 1][e + 3];
                const bool keep = !rows.threshold || (m > c - rows.low && m < c + rows.high);
                ranked[r * run + e - p] = static_cast<uint8_t>(keep ? m : c);
            }
        for (std::size_t r = 0; r < outputs; ++r)
            std::copy_n(ranked.data() + r * run, run, rows.out[r] + p);
    }
}

// One exchange of a presorted network on values v[], computing only the
// sides used later.
template <Exchange3 E, class T>
inline void Step(T* v) {
    const T a = v[E.lo], b = v[E.hi];
    if constexpr ((E.keep & 1) != 0) v[E.lo] = a < b ? a : b;
    if constexpr ((E.keep & 2) != 0) v[E.hi] = a < b ? b : a;
}

// The same exchange with the network's entry known only at run time.
inline void StepAt(uint8_t* v, const Exchange3& e) {
    const uint8_t a = v[e.lo], b = v[e.hi];
    if ((e.keep & 1) != 0) v[e.lo] = a < b ? a : b;
    if ((e.keep & 2) != 0) v[e.hi] = a < b ? b : a;
}

template <int32_t FW, int32_t FH>
struct Presort {
    static constexpr auto& kNet = PresortNetwork<FW, FH>::kNet;
    static constexpr int32_t kN = FW * FH;

    // The exchanges in order, as a loop: the larger networks (519 exchanges
    // for 9 x 9) are beyond the fold-expression nesting some compilers allow.
    static void Column(uint8_t* v) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(kNet.columnCount); ++i)
            StepAt(v, kNet.column[i]);
    }
    static void Window(uint8_t* v) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(kNet.windowCount); ++i)
            StepAt(v, kNet.window[i]);
    }

    static void SortColumns(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                            std::size_t len) {
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[static_cast<std::size_t>(FH)];
            for (int32_t j = 0; j < FH; ++j) v[j] = rows[j][e];
            Column(v);
            for (int32_t j = 0; j < FH; ++j) planes[static_cast<std::size_t>(j) * stride + e] = v[j];
        }
    }

    static void Rank(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[static_cast<std::size_t>(kN)];
            for (int32_t q = 0; q < kN; ++q)
                v[q] = planes[static_cast<std::size_t>(q % FH) * stride +
                              3 * static_cast<std::size_t>(q / FH) + e];
            Window(v);
            out[e] = v[kNet.out];
        }
    }
};

}  // namespace reference
}  // namespace kivrel::filter
