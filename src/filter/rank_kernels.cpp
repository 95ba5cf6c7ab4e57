// Vector forms of the rank-filter kernels (see rank_kernels.h), compiled once
// per target and chosen at run time.
#include "filter/rank_kernels.h"

#include <algorithm>
#include <cstring>

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filter/rank_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "filter/rank_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The whole network runs over one chunk of the planes' bytes before the
// next, so that the chunk's bytes of every plane stay in the core's first
// cache (the planes of a large window together do not); every byte
// position is independent of the others, so the order changes nothing.
constexpr std::size_t kNetworkChunk = 128;

void ApplyNetworkU8(const ExchangePair* pairs, int32_t count, uint8_t* planes,
                    std::size_t stride, std::size_t len) {
    const hn::ScalableTag<uint8_t> d;
    const std::size_t lanes = hn::Lanes(d);
    const std::size_t whole = len - len % lanes;
    const std::size_t chunk = std::max(lanes, kNetworkChunk - kNetworkChunk % lanes);
    for (std::size_t e0 = 0; e0 < whole; e0 += chunk) {
        const std::size_t e1 = std::min(whole, e0 + chunk);
        for (int32_t c = 0; c < count; ++c) {
            uint8_t* lo = planes + stride * pairs[c][0];
            uint8_t* hi = planes + stride * pairs[c][1];
            for (std::size_t e = e0; e < e1; e += lanes) {
                const auto a = hn::LoadU(d, lo + e);
                const auto b = hn::LoadU(d, hi + e);
                hn::StoreU(hn::Min(a, b), d, lo + e);
                hn::StoreU(hn::Max(a, b), d, hi + e);
            }
        }
    }
    for (int32_t c = 0; c < count; ++c)
        reference::Exchange(planes + stride * pairs[c][0] + whole,
                            planes + stride * pairs[c][1] + whole, len - whole);
}

// The float exchange keeps the plain form's choice where a < b does not
// hold (equal values, signed zeros): lo takes b and hi takes a.
void ApplyNetworkF32(const ExchangePair* pairs, int32_t count, float* planes, std::size_t stride,
                     std::size_t len) {
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes(d);
    const std::size_t whole = len - len % lanes;
    for (int32_t c = 0; c < count; ++c) {
        float* lo = planes + stride * pairs[c][0];
        float* hi = planes + stride * pairs[c][1];
        for (std::size_t e = 0; e < whole; e += lanes) {
            const auto a = hn::LoadU(d, lo + e);
            const auto b = hn::LoadU(d, hi + e);
            const auto less = hn::Lt(a, b);
            hn::StoreU(hn::IfThenElse(less, a, b), d, lo + e);
            hn::StoreU(hn::IfThenElse(less, b, a), d, hi + e);
        }
        reference::Exchange(lo + whole, hi + whole, len - whole);
    }
}

template <Exchange3 E, class V>
HWY_INLINE void Step(V* v) {
    const V a = v[E.lo], b = v[E.hi];
    if constexpr ((E.keep & 1) != 0) v[E.lo] = hn::Min(a, b);
    if constexpr ((E.keep & 2) != 0) v[E.hi] = hn::Max(a, b);
}

#if !HWY_HAVE_SCALABLE
template <int32_t FW, int32_t FH>
struct Presort {
    using Plain = reference::Presort<FW, FH>;
    static constexpr auto& kNet = Plain::kNet;
    static constexpr int32_t kN = FW * FH;
    using D = hn::ScalableTag<uint8_t>;
    using V = hn::Vec<D>;
    static constexpr auto kRows = std::make_index_sequence<static_cast<std::size_t>(FH)>();
    static constexpr auto kCells = std::make_index_sequence<static_cast<std::size_t>(kN)>();

    template <std::size_t... I>
    static HWY_INLINE void Column(V* v, std::index_sequence<I...>) {
        (Step<kNet.column[I]>(v), ...);
    }
    template <std::size_t... I>
    static HWY_INLINE void Window(V* v, std::index_sequence<I...>) {
        (Step<kNet.window[I]>(v), ...);
    }

    // Every index below is a constant, so that the values stay in registers
    // whatever the optimisation level.
    template <std::size_t... J>
    static HWY_INLINE void SortAt(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                                  std::size_t e, std::index_sequence<J...>) {
        const D d;
        V v[static_cast<std::size_t>(FH)] = {hn::LoadU(d, rows[J] + e)...};
        Column(v, std::make_index_sequence<static_cast<std::size_t>(kNet.columnCount)>());
        (hn::StoreU(v[J], d, planes + J * stride + e), ...);
    }
    template <std::size_t... Q>
    static HWY_INLINE void RankAt(const uint8_t* planes, std::size_t stride, uint8_t* out,
                                  std::size_t e, std::index_sequence<Q...>) {
        const D d;
        V v[static_cast<std::size_t>(kN)] = {
            hn::LoadU(d, planes + (Q % FH) * stride + 3 * (Q / FH) + e)...};
        Window(v, std::make_index_sequence<static_cast<std::size_t>(kNet.windowCount)>());
        hn::StoreU(v[kNet.out], d, out + e);
    }

    // Whole vectors, the last one overlapping the one before (each value
    // depends on its own inputs only); the plain form below a vector.
    static void SortColumns(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                            std::size_t len, const uint8_t* ahead) {
        const std::size_t lanes = hn::Lanes(D());
        if (len < lanes) return Plain::SortColumns(rows, planes, stride, len);
        if (ahead == nullptr) ahead = rows[0];
        for (std::size_t e = 0;; e += lanes) {
            if (e + lanes > len) e = len - lanes;
            hwy::Prefetch(ahead + e);
            SortAt(rows, planes, stride, e, kRows);
            if (e + lanes == len) break;
        }
    }

    static void Rank(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
        const std::size_t lanes = hn::Lanes(D());
        if (len < lanes) return Plain::Rank(planes, stride, out, len);
        for (std::size_t e = 0;; e += lanes) {
            if (e + lanes > len) e = len - lanes;
            RankAt(planes, stride, out, e, kCells);
            if (e + lanes == len) break;
        }
    }
};
#endif

// The network keeps its values in an array of vectors, which the sizeless
// vectors of SVE cannot be: those targets take the plain network. So do clang
// builds (the fuzz targets, WebAssembly) above 5 x 5: the 9 x 9 network's 519
// exchanges exceed clang's fold-expression nesting limit, and the larger
// written-out lanes take it many minutes to compile. The same bytes either way.
#if defined(__clang__)
template <int32_t FW, int32_t FH>
inline constexpr bool kPresortLanes = FW * FH <= 25;
#else
template <int32_t FW, int32_t FH>
inline constexpr bool kPresortLanes = true;
#endif
template <int32_t FW, int32_t FH>
void SortColumnsOf(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len, const uint8_t* ahead) {
#if HWY_HAVE_SCALABLE
    static_cast<void>(ahead);
    reference::Presort<FW, FH>::SortColumns(rows, planes, stride, len);
#else
    if constexpr (kPresortLanes<FW, FH>) {
        Presort<FW, FH>::SortColumns(rows, planes, stride, len, ahead);
    } else {
        static_cast<void>(ahead);
        reference::Presort<FW, FH>::SortColumns(rows, planes, stride, len);
    }
#endif
}
template <int32_t FW, int32_t FH>
void RankOf(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
#if HWY_HAVE_SCALABLE
    reference::Presort<FW, FH>::Rank(planes, stride, out, len);
#else
    if constexpr (kPresortLanes<FW, FH>) {
        Presort<FW, FH>::Rank(planes, stride, out, len);
    } else {
        reference::Presort<FW, FH>::Rank(planes, stride, out, len);
    }
#endif
}

void SortColumns5V(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len, const uint8_t* ahead) {
    SortColumnsOf<5, 5>(rows, planes, stride, len, ahead);
}
void Rank5V(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    RankOf<5, 5>(planes, stride, out, len);
}
void SortColumns7V(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len, const uint8_t* ahead) {
    SortColumnsOf<7, 7>(rows, planes, stride, len, ahead);
}
void Rank7V(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    RankOf<7, 7>(planes, stride, out, len);
}
void SortColumns9V(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len, const uint8_t* ahead) {
    SortColumnsOf<9, 9>(rows, planes, stride, len, ahead);
}
void Rank9V(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    RankOf<9, 9>(planes, stride, out, len);
}

// The threshold choice (see NearBounds) of ranked bytes against own bytes.
// The bounds are kept as bytes and set into vectors where they are used:
// the sizeless vectors of SVE cannot be members of a struct.
template <class D>
struct Near {
    D d;
    NearBounds b;
    Near(D tag, const NearBounds& bounds) : d(tag), b(bounds) {}
    HWY_INLINE hn::Vec<D> Choose(hn::Vec<D> ranked, hn::Vec<D> own) const {
        const auto upMin = hn::Set(d, b.upMin), upMax = hn::Set(d, b.upMax);
        const auto downMin = hn::Set(d, b.downMin), downMax = hn::Set(d, b.downMax);
        const auto up = hn::SaturatedSub(ranked, own);
        const auto down = hn::SaturatedSub(own, ranked);
        const auto near = hn::And(hn::Eq(hn::Min(hn::Max(up, upMin), upMax), up),
                                  hn::Eq(hn::Min(hn::Max(down, downMin), downMax), down));
        return hn::IfThenElse(near, ranked, own);
    }
};

// The 3 x 3 windows from sorted columns. With each column sorted into
// low <= mid <= high, the sixth smallest of the nine values is
//   max(med(mids), min(min(highs), max(mids)), min(max(lows), med(highs))):
// on values of 0 and 1 (where a network of minima and maxima is right for
// every input when it is right for these), with k ones in a column, the
// window has at least four ones exactly when two columns have k >= 2, or
// one has k >= 2 and the other two k >= 1, or one has k = 3 and another
// k >= 1, the three terms in turn.
constexpr std::size_t kPlane3 = kRank3x3Run + 8;  // bytes per plane of sorted columns

// Sorts the column of a and the sorted pair s <= t into planes lo, mid, hi.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void SortInto(D d, V a, V s, V t, uint8_t* lo, uint8_t* mid, uint8_t* hi) {
    hn::StoreU(hn::Min(a, s), d, lo);
    hn::StoreU(hn::Max(s, hn::Min(a, t)), d, mid);
    hn::StoreU(hn::Max(a, t), d, hi);
}

// Sorts the columns of byte e of a run: planes 0-2 for the first output
// row, 3-5 for the second.
template <class D>
HWY_INLINE void SortColumnsAt(D d, const uint8_t* const* in, bool two, uint8_t* planes,
                              std::size_t e) {
    const auto b = hn::LoadU(d, in[1] + e);
    const auto c = hn::LoadU(d, in[2] + e);
    const auto s = hn::Min(b, c);
    const auto t = hn::Max(b, c);
    SortInto(d, hn::LoadU(d, in[0] + e), s, t, planes + e, planes + kPlane3 + e,
             planes + 2 * kPlane3 + e);
    if (two)
        SortInto(d, hn::LoadU(d, in[3] + e), s, t, planes + 3 * kPlane3 + e,
                 planes + 4 * kPlane3 + e, planes + 5 * kPlane3 + e);
}

// The picked value of the windows at byte e of planes lo, mid, hi.
template <class D>
HWY_INLINE hn::Vec<D> PickAt(D d, const uint8_t* lo, std::size_t e) {
    const uint8_t* mid = lo + kPlane3;
    const uint8_t* hi = mid + kPlane3;
    const auto maxLow = hn::Max(hn::Max(hn::LoadU(d, lo + e), hn::LoadU(d, lo + e + 3)),
                                hn::LoadU(d, lo + e + 6));
    const auto ma = hn::LoadU(d, mid + e), mb = hn::LoadU(d, mid + e + 3);
    const auto mc = hn::LoadU(d, mid + e + 6);
    const auto midMin = hn::Min(ma, mb), midMax = hn::Max(ma, mb);
    const auto medMid = hn::Max(midMin, hn::Min(midMax, mc));
    const auto maxMid = hn::Max(midMax, mc);
    const auto ha = hn::LoadU(d, hi + e), hb = hn::LoadU(d, hi + e + 3);
    const auto hc = hn::LoadU(d, hi + e + 6);
    const auto highMin = hn::Min(ha, hb), highMax = hn::Max(ha, hb);
    const auto medHigh = hn::Max(highMin, hn::Min(highMax, hc));
    const auto minHigh = hn::Min(highMin, hc);
    return hn::Max(medMid, hn::Max(hn::Min(minHigh, maxMid), hn::Min(maxLow, medHigh)));
}

void Rank3x3V(const Rows3x3& rows, std::size_t len) {
    const hn::ScalableTag<uint8_t> d;
    const hn::CappedTag<uint8_t, 1> d1;  // single bytes, for runs shorter than a vector
    const std::size_t lanes = hn::Lanes(d);
    const bool two = rows.out[1] != nullptr;
    HWY_ALIGN uint8_t planes[6 * kPlane3];
    const NearBounds bounds = MakeNearBounds(rows.low, rows.high);
    const Near<decltype(d)> near(d, bounds);
    const Near<decltype(d1)> near1(d1, bounds);
    const uint8_t* ahead0 = rows.ahead[0] != nullptr ? rows.ahead[0] : rows.in[1];
    const uint8_t* ahead1 = rows.ahead[1] != nullptr ? rows.ahead[1] : rows.in[2];
    for (std::size_t p = 0; p < len; p += kRank3x3Run) {
        const std::size_t run = std::min(kRank3x3Run, len - p);
        const std::size_t cols = run + 6;
        const uint8_t* in[4] = {rows.in[0] + p, rows.in[1] + p, rows.in[2] + p,
                                two ? rows.in[3] + p : nullptr};
        // Whole vectors, the last one overlapping the one before; single
        // bytes when the run is shorter than a vector.
        if (cols >= lanes) {
            for (std::size_t e = 0;; e += lanes) {
                if (e + lanes > cols) e = cols - lanes;
                hwy::Prefetch(ahead0 + p + e);
                hwy::Prefetch(ahead1 + p + e);
                SortColumnsAt(d, in, two, planes, e);
                if (e + lanes == cols) break;
            }
        } else {
            for (std::size_t e = 0; e < cols; ++e) SortColumnsAt(d1, in, two, planes, e);
        }
        uint8_t* out0 = rows.out[0] + p;
        uint8_t* out1 = two ? rows.out[1] + p : nullptr;
        // The pixel's own bytes: the windows' centres.
        const uint8_t* own0 = in[1] + 3;
        const uint8_t* own1 = in[2] + 3;
        if (run >= lanes) {
            for (std::size_t e = 0;; e += lanes) {
                if (e + lanes > run) e = run - lanes;
                auto v0 = PickAt(d, planes, e);
                if (rows.threshold) v0 = near.Choose(v0, hn::LoadU(d, own0 + e));
                hn::StoreU(v0, d, out0 + e);
                if (two) {
                    auto v1 = PickAt(d, planes + 3 * kPlane3, e);
                    if (rows.threshold) v1 = near.Choose(v1, hn::LoadU(d, own1 + e));
                    hn::StoreU(v1, d, out1 + e);
                }
                if (e + lanes == run) break;
            }
        } else {
            for (std::size_t e = 0; e < run; ++e) {
                auto v0 = PickAt(d1, planes, e);
                if (rows.threshold) v0 = near1.Choose(v0, hn::LoadU(d1, own0 + e));
                hn::StoreU(v0, d1, out0 + e);
                if (two) {
                    auto v1 = PickAt(d1, planes + 3 * kPlane3, e);
                    if (rows.threshold) v1 = near1.Choose(v1, hn::LoadU(d1, own1 + e));
                    hn::StoreU(v1, d1, out1 + e);
                }
            }
        }
    }
}

void PickNearV(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
               int32_t high) {
    const NearBounds bounds = MakeNearBounds(low, high);
    const hn::ScalableTag<uint8_t> du;
    const hn::CappedTag<uint8_t, 1> d1;
    const Near<decltype(du)> near(du, bounds);
    const Near<decltype(d1)> near1(d1, bounds);
    const std::size_t lanes = hn::Lanes(du);
    const std::size_t whole = len - len % lanes;
    for (std::size_t e = 0; e < whole; e += lanes)
        hn::StoreU(near.Choose(hn::LoadU(du, m + e), hn::LoadU(du, c + e)), du, d + e);
    for (std::size_t e = whole; e < len; ++e)
        hn::StoreU(near1.Choose(hn::LoadU(d1, m + e), hn::LoadU(d1, c + e)), d1, d + e);
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::filter {

HWY_EXPORT(ApplyNetworkU8);
HWY_EXPORT(ApplyNetworkF32);
HWY_EXPORT(Rank3x3V);
HWY_EXPORT(SortColumns5V);
HWY_EXPORT(Rank5V);
HWY_EXPORT(SortColumns7V);
HWY_EXPORT(Rank7V);
HWY_EXPORT(SortColumns9V);
HWY_EXPORT(Rank9V);
HWY_EXPORT(PickNearV);

void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high) {
    // A destination over the own bytes other than in place takes them in
    // order, as written before read.
    const auto at = [](const uint8_t* p) { return reinterpret_cast<std::uintptr_t>(p); };
    if (d != c && at(d) < at(c) + len && at(c) < at(d) + len)
        return reference::PickNear(m, c, d, len, low, high);
    KIVREL_DISPATCH(PickNearV)(m, c, d, len, low, high);
}

void ApplyNetwork(const ExchangePair* pairs, int32_t count, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    KIVREL_DISPATCH(ApplyNetworkU8)(pairs, count, planes, stride, len);
}
void ApplyNetwork(const ExchangePair* pairs, int32_t count, float* planes, std::size_t stride,
                  std::size_t len) {
    KIVREL_DISPATCH(ApplyNetworkF32)(pairs, count, planes, stride, len);
}
void Rank3x3(const Rows3x3& rows, std::size_t len) { KIVREL_DISPATCH(Rank3x3V)(rows, len); }
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t* ahead) {
    KIVREL_DISPATCH(SortColumns5V)(rows, planes, stride, len, ahead);
}
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    KIVREL_DISPATCH(Rank5V)(planes, stride, out, len);
}
void SortColumns7(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t* ahead) {
    KIVREL_DISPATCH(SortColumns7V)(rows, planes, stride, len, ahead);
}
void Rank7(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    KIVREL_DISPATCH(Rank7V)(planes, stride, out, len);
}
void SortColumns9(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t* ahead) {
    KIVREL_DISPATCH(SortColumns9V)(rows, planes, stride, len, ahead);
}
void Rank9(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    KIVREL_DISPATCH(Rank9V)(planes, stride, out, len);
}

}  // namespace kivrel::filter
#endif  // HWY_ONCE

#else  // without Highway: the plain forms

namespace kivrel::filter {

void ApplyNetwork(const ExchangePair* pairs, int32_t count, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    reference::ApplyNetwork(pairs, count, planes, stride, len);
}
void ApplyNetwork(const ExchangePair* pairs, int32_t count, float* planes, std::size_t stride,
                  std::size_t len) {
    reference::ApplyNetwork(pairs, count, planes, stride, len);
}
void Rank3x3(const Rows3x3& rows, std::size_t len) { reference::Rank3x3(rows, len); }
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t*) {
    reference::Presort<5, 5>::SortColumns(rows, planes, stride, len);
}
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    reference::Presort<5, 5>::Rank(planes, stride, out, len);
}
void SortColumns7(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t*) {
    reference::Presort<7, 7>::SortColumns(rows, planes, stride, len);
}
void Rank7(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    reference::Presort<7, 7>::Rank(planes, stride, out, len);
}
void SortColumns9(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len, const uint8_t*) {
    reference::Presort<9, 9>::SortColumns(rows, planes, stride, len);
}
void Rank9(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    reference::Presort<9, 9>::Rank(planes, stride, out, len);
}
void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high) {
    reference::PickNear(m, c, d, len, low, high);
}

}  // namespace kivrel::filter
#endif
