// Row kernels of the rank filters: compare-exchange networks applied to whole
// planes of values at once. Each kernel has a vector form chosen at run time
// and the plain form below, which is the reference the vector forms are
// checked against (they give the same values: minimum and maximum of bytes
// are exact, and the float exchange keeps the plain form's choice on ties).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "filter/rank_network.h"

namespace kivrel::filter {

// Applies the general network to planes `stride` values apart, `len` values
// each: exchange (a, b) leaves the smaller value of every position in plane
// a and the larger in plane b.
void ApplyNetwork(const ExchangePair* pairs, int32_t count, uint8_t* planes, std::size_t stride,
                  std::size_t len);
void ApplyNetwork(const ExchangePair* pairs, int32_t count, float* planes, std::size_t stride,
                  std::size_t len);

// The presorted 3 x 3 and 5 x 5 windows. SortColumns sorts, for `len` bytes,
// the FH values of `rows` at each byte into planes `stride` apart (plane j
// holds the j-th smallest). Rank picks, for `len` bytes, the ranked value of
// the window whose sorted columns start at byte e of the planes (column i at
// e + 3 i) into `out`.
void SortColumns3(const uint8_t* const* rows, uint8_t* planes, std::size_t stride, std::size_t len);
void Rank3(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len);
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride, std::size_t len);
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len);

// The threshold form's choice for `len` bytes: d[e] = m[e] where
// c[e] - low < m[e] < c[e] + high, else c[e], for thresholds with
// |low|, |high| <= 512 (wider ones decide the same as the nearest of these
// unless c - low or c + high leaves 32 bits; callers handle those).
void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high);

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

// One exchange of a presorted network on values v[], computing only the
// sides used later.
template <Exchange3 E, class T>
inline void Step(T* v) {
    const T a = v[E.lo], b = v[E.hi];
    if constexpr ((E.keep & 1) != 0) v[E.lo] = a < b ? a : b;
    if constexpr ((E.keep & 2) != 0) v[E.hi] = a < b ? b : a;
}

template <int32_t FW, int32_t FH>
struct Presort {
    static constexpr auto& kNet = PresortNetwork<FW, FH>::kNet;
    static constexpr int32_t kN = FW * FH;

    template <std::size_t... I>
    static void Column(uint8_t* v, std::index_sequence<I...>) {
        (Step<kNet.column[I]>(v), ...);
    }
    template <std::size_t... I>
    static void Window(uint8_t* v, std::index_sequence<I...>) {
        (Step<kNet.window[I]>(v), ...);
    }

    static void SortColumns(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                            std::size_t len) {
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[static_cast<std::size_t>(FH)];
            for (int32_t j = 0; j < FH; ++j) v[j] = rows[j][e];
            Column(v, std::make_index_sequence<static_cast<std::size_t>(kNet.columnCount)>());
            for (int32_t j = 0; j < FH; ++j) planes[static_cast<std::size_t>(j) * stride + e] = v[j];
        }
    }

    static void Rank(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[static_cast<std::size_t>(kN)];
            for (int32_t q = 0; q < kN; ++q)
                v[q] = planes[static_cast<std::size_t>(q % FH) * stride +
                              3 * static_cast<std::size_t>(q / FH) + e];
            Window(v, std::make_index_sequence<static_cast<std::size_t>(kNet.windowCount)>());
            out[e] = v[kNet.out];
        }
    }
};

}  // namespace reference
}  // namespace kivrel::filter
