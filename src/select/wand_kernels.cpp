// The wand's brightness window over a word of pixels, compiled once per
// vector target, with the plain loop it must equal.
#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "select/wand_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/brightness.h"
#include "select/wand_kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::select::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The mask's lanes as the low bits of an integer.
template <class D, class M>
HWY_INLINE uint64_t Bits(D d, M mask) {
    uint8_t bytes[16] = {};
    hn::StoreMaskBits(d, mask, bytes);
    uint64_t v = 0;
    std::memcpy(&v, bytes, (hn::Lanes(d) + 7) / 8 > 8 ? 8 : (hn::Lanes(d) + 7) / 8);
    return v;
}

WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span) {
    const hn::ScalableTag<uint8_t> d8;
    const hn::ScalableTag<int32_t> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8q;  // as many bytes as 32-bit lanes
    constexpr size_t kMaxLanes = 64;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d8));
    const int32_t lanes32 = static_cast<int32_t>(hn::Lanes(d32));
    WindowBits out;
    if (lanes > static_cast<int32_t>(kMaxLanes) || 64 % lanes != 0)
        return BrightnessBitsReference(src, des, n, first, span);
    alignas(64) uint8_t b[kMaxLanes], g[kMaxLanes], r[kMaxLanes];
    const auto lo = hn::Set(d32, first);
    const auto hi = hn::Set(d32, first + span);
    constexpr core::PerMille w = core::kBrightnessPerMille;
    const auto kB = hn::Set(d32, w.b), kG = hn::Set(d32, w.g), kR = hn::Set(d32, w.r);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i) * 3;
        hn::Vec<decltype(d8)> vb, vg, vr, z0, z1, z2;
        hn::LoadInterleaved3(d8, src + o, vb, vg, vr);
        hn::LoadInterleaved3(d8, des + o, z0, z1, z2);
        out.open |= Bits(d8, hn::Eq(z0, hn::Zero(d8))) << i;
        hn::Store(vb, d8, b);
        hn::Store(vg, d8, g);
        hn::Store(vr, d8, r);
        for (int32_t c = 0; c < lanes; c += lanes32) {
            const auto B = hn::PromoteTo(d32, hn::LoadU(d8q, b + c));
            const auto G = hn::PromoteTo(d32, hn::LoadU(d8q, g + c));
            const auto R = hn::PromoteTo(d32, hn::LoadU(d8q, r + c));
            const auto sum = hn::Add(hn::Add(hn::Mul(B, kB), hn::Mul(G, kG)), hn::Mul(R, kR));
            const auto inside = hn::AndNot(hn::Lt(sum, lo), hn::Lt(sum, hi));
            const auto edge = hn::Or(hn::Eq(sum, lo), hn::Eq(sum, hi));
            out.inside |= Bits(d32, inside) << (i + c);
            out.edge |= Bits(d32, edge) << (i + c);
        }
    }
    if (i < n) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i) * 3;
        const WindowBits rest = BrightnessBitsReference(src + o, des + o, n - i, first, span);
        out.open |= rest.open << i;
        out.inside |= rest.inside << i;
        out.edge |= rest.edge << i;
    }
    return out;
}

}  // namespace kivrel::select::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif  // KIVREL_HAVE_HIGHWAY

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
#include "core/simd.h"

namespace kivrel::select {

WindowBits BrightnessBitsReference(const uint8_t* src, const uint8_t* des, int32_t n,
                                   int32_t first, int32_t span) {
    WindowBits out;
    for (int32_t i = 0; i < n; ++i, src += 3, des += 3) {
        constexpr core::PerMille w = core::kBrightnessPerMille;
        const int32_t sum = w.b * src[0] + w.g * src[1] + w.r * src[2];
        const uint64_t bit = uint64_t{1} << i;
        if (des[0] == 0) out.open |= bit;
        if (sum >= first && sum < first + span) out.inside |= bit;
        if (sum == first || sum == first + span) out.edge |= bit;
    }
    return out;
}

#ifdef KIVREL_HAVE_HIGHWAY
HWY_EXPORT(BrightnessBits);
WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span) {
    return KIVREL_DISPATCH(BrightnessBits)(src, des, n, first, span);
}
#else
WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span) {
    return BrightnessBitsReference(src, des, n, first, span);
}
#endif

}  // namespace kivrel::select
#endif
