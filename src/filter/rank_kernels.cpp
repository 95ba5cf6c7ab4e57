// Vector forms of the rank-filter kernels (see rank_kernels.h), compiled once
// per target and chosen at run time.
#include "filter/rank_kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filter/rank_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filter/rank_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace kivrel::filter::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void ApplyNetworkU8(const ExchangePair* pairs, int32_t count, uint8_t* planes,
                    std::size_t stride, std::size_t len) {
    const hn::ScalableTag<uint8_t> d;
    const std::size_t lanes = hn::Lanes(d);
    const std::size_t whole = len - len % lanes;
    for (int32_t c = 0; c < count; ++c) {
        uint8_t* lo = planes + stride * pairs[c][0];
        uint8_t* hi = planes + stride * pairs[c][1];
        for (std::size_t e = 0; e < whole; e += lanes) {
            const auto a = hn::LoadU(d, lo + e);
            const auto b = hn::LoadU(d, hi + e);
            hn::StoreU(hn::Min(a, b), d, lo + e);
            hn::StoreU(hn::Max(a, b), d, hi + e);
        }
        reference::Exchange(lo + whole, hi + whole, len - whole);
    }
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

template <int32_t FW, int32_t FH>
struct Presort {
    using Plain = reference::Presort<FW, FH>;
    static constexpr auto& kNet = Plain::kNet;
    static constexpr int32_t kN = FW * FH;
    using D = hn::ScalableTag<uint8_t>;
    using V = hn::Vec<D>;

    template <std::size_t... I>
    static HWY_INLINE void Column(V* v, std::index_sequence<I...>) {
        (Step<kNet.column[I]>(v), ...);
    }
    template <std::size_t... I>
    static HWY_INLINE void Window(V* v, std::index_sequence<I...>) {
        (Step<kNet.window[I]>(v), ...);
    }

    static void SortColumns(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                            std::size_t len) {
        const D d;
        const std::size_t lanes = hn::Lanes(d);
        const std::size_t whole = len - len % lanes;
        for (std::size_t e = 0; e < whole; e += lanes) {
            V v[static_cast<std::size_t>(FH)];
            for (int32_t j = 0; j < FH; ++j) v[j] = hn::LoadU(d, rows[j] + e);
            Column(v, std::make_index_sequence<static_cast<std::size_t>(kNet.columnCount)>());
            for (int32_t j = 0; j < FH; ++j)
                hn::StoreU(v[j], d, planes + static_cast<std::size_t>(j) * stride + e);
        }
        const uint8_t* rest[static_cast<std::size_t>(FH)];
        for (int32_t j = 0; j < FH; ++j) rest[j] = rows[j] + whole;
        Plain::SortColumns(rest, planes + whole, stride, len - whole);
    }

    static void Rank(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
        const D d;
        const std::size_t lanes = hn::Lanes(d);
        const std::size_t whole = len - len % lanes;
        for (std::size_t e = 0; e < whole; e += lanes) {
            V v[static_cast<std::size_t>(kN)];
            for (int32_t q = 0; q < kN; ++q)
                v[q] = hn::LoadU(d, planes + static_cast<std::size_t>(q % FH) * stride +
                                        3 * static_cast<std::size_t>(q / FH) + e);
            Window(v, std::make_index_sequence<static_cast<std::size_t>(kNet.windowCount)>());
            hn::StoreU(v[kNet.out], d, out + e);
        }
        Plain::Rank(planes + whole, stride, out + whole, len - whole);
    }
};

void SortColumns3V(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len) {
    Presort<3, 3>::SortColumns(rows, planes, stride, len);
}
void Rank3V(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    Presort<3, 3>::Rank(planes, stride, out, len);
}
void SortColumns5V(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                   std::size_t len) {
    Presort<5, 5>::SortColumns(rows, planes, stride, len);
}
void Rank5V(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    Presort<5, 5>::Rank(planes, stride, out, len);
}

void PickNearV(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
               int32_t high) {
#if HWY_TARGET == HWY_SCALAR
    reference::PickNear(m, c, d, len, low, high);
#else
    const hn::ScalableTag<int16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const std::size_t lanes = hn::Lanes(d16);
    const std::size_t whole = len - len % lanes;
    const auto lowV = hn::Set(d16, static_cast<int16_t>(low));
    const auto highV = hn::Set(d16, static_cast<int16_t>(high));
    for (std::size_t e = 0; e < whole; e += lanes) {
        const auto ranked = hn::PromoteTo(d16, hn::LoadU(d8, m + e));
        const auto own = hn::PromoteTo(d16, hn::LoadU(d8, c + e));
        const auto near = hn::And(hn::Gt(ranked, hn::Sub(own, lowV)), hn::Lt(ranked, hn::Add(own, highV)));
        hn::StoreU(hn::DemoteTo(d8, hn::IfThenElse(near, ranked, own)), d8, d + e);
    }
    reference::PickNear(m + whole, c + whole, d + whole, len - whole, low, high);
#endif
}

}  // namespace kivrel::filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "core/simd.h"

namespace kivrel::filter {

HWY_EXPORT(ApplyNetworkU8);
HWY_EXPORT(ApplyNetworkF32);
HWY_EXPORT(SortColumns3V);
HWY_EXPORT(Rank3V);
HWY_EXPORT(SortColumns5V);
HWY_EXPORT(Rank5V);
HWY_EXPORT(PickNearV);

void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high) {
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
void SortColumns3(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    KIVREL_DISPATCH(SortColumns3V)(rows, planes, stride, len);
}
void Rank3(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    KIVREL_DISPATCH(Rank3V)(planes, stride, out, len);
}
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    KIVREL_DISPATCH(SortColumns5V)(rows, planes, stride, len);
}
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    KIVREL_DISPATCH(Rank5V)(planes, stride, out, len);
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
void SortColumns3(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    reference::Presort<3, 3>::SortColumns(rows, planes, stride, len);
}
void Rank3(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    reference::Presort<3, 3>::Rank(planes, stride, out, len);
}
void SortColumns5(const uint8_t* const* rows, uint8_t* planes, std::size_t stride,
                  std::size_t len) {
    reference::Presort<5, 5>::SortColumns(rows, planes, stride, len);
}
void Rank5(const uint8_t* planes, std::size_t stride, uint8_t* out, std::size_t len) {
    reference::Presort<5, 5>::Rank(planes, stride, out, len);
}
void PickNear(const uint8_t* m, const uint8_t* c, uint8_t* d, std::size_t len, int32_t low,
              int32_t high) {
    reference::PickNear(m, c, d, len, low, high);
}

}  // namespace kivrel::filter
#endif
