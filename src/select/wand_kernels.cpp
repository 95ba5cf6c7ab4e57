// The wand's brightness window over words of pixels and the marking of
// runs, compiled once per vector target, with the plain loops they must
// equal.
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

// Whole rows take 4 pixels per 128-bit block: the block's 12 bytes are
// gathered from three 32-bit lanes of a plain load, then spread into one
// 32-bit lane per pixel as 16-bit pairs (B, G) and (R, 0), whose weighted
// pair sums give the exact sum.
void BrightnessRowBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t readable,
                       int32_t first, int32_t span, uint64_t* open, uint64_t* inside,
                       uint64_t* edge) {
#if HWY_TARGET == HWY_SCALAR
    BrightnessRowBitsReference(src, des, n, readable, first, span, open, inside, edge);
#else
    const hn::ScalableTag<int32_t> d32;
    const hn::Repartition<uint8_t, decltype(d32)> d8;
    const hn::Repartition<int16_t, decltype(d32)> d16;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d32));
    if (lanes < 4 || lanes > 64 || 64 % lanes != 0)
        return BrightnessRowBitsReference(src, des, n, readable, first, span, open, inside, edge);
    for (int32_t k = 0; k * 64 < n; ++k) open[k] = inside[k] = edge[k] = 0;
    // Lane 4 j + m of a block takes 32-bit lane 3 j + m of the load (m < 3).
    alignas(64) int32_t gather[64];
    for (int32_t i = 0; i < lanes; ++i) gather[i] = (i / 4) * 3 + (i % 4 < 3 ? i % 4 : 2);
    const auto blocks = hn::SetTableIndices(d32, gather);
    // Per block: pixel m's bytes 3m, 3m + 1, 3m + 2; 0x80 gives a zero byte.
    alignas(64) uint8_t bgIndex[256], rIndex[256], zIndex[256];
    for (int32_t i = 0; i < 4 * lanes; ++i) {
        const int32_t m = (i % 16) / 4, b = i % 4;
        bgIndex[i] = static_cast<uint8_t>(b == 0 ? 3 * m : b == 2 ? 3 * m + 1 : 0x80);
        rIndex[i] = static_cast<uint8_t>(b == 0 ? 3 * m + 2 : 0x80);
        zIndex[i] = static_cast<uint8_t>(b == 0 ? 3 * m : 0x80);
    }
    const auto bg = hn::Load(d8, bgIndex), rr = hn::Load(d8, rIndex), zz = hn::Load(d8, zIndex);
    constexpr core::PerMille w = core::kBrightnessPerMille;
    alignas(64) int16_t weights[128], rWeights[128];
    for (int32_t i = 0; i < 2 * lanes; ++i) {
        weights[i] = static_cast<int16_t>(i % 2 == 0 ? w.b : w.g);
        rWeights[i] = static_cast<int16_t>(i % 2 == 0 ? w.r : 0);
    }
    const auto wBG = hn::Load(d16, weights), wR = hn::Load(d16, rWeights);
    const hn::RebindToUnsigned<decltype(d32)> du;
    const auto lo = hn::Set(d32, first);
    const auto width = hn::Set(du, static_cast<uint32_t>(span));
    const auto zero32 = hn::Zero(d32);
    const auto zeroU = hn::Zero(du);
    // Pixels i .. i + lanes - 1. The sum lies in [first, first + span) when
    // off = sum - first, as unsigned, is below span; it is at an end when
    // the smaller of off and off - span, as unsigned, is 0 (the value
    // returned). The open and inside bits go to *isOpen and *in.
    auto step = [&](int32_t i, uint64_t* isOpen, uint64_t* in) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i) * 3;
        const auto px = hn::BitCast(
            d8, hn::TableLookupLanes(hn::BitCast(d32, hn::LoadU(d8, src + o)), blocks));
        const auto sel = hn::BitCast(
            d8, hn::TableLookupLanes(hn::BitCast(d32, hn::LoadU(d8, des + o)), blocks));
        auto sum1 = zero32;
        auto sum = hn::ReorderWidenMulAccumulate(
            d32, hn::BitCast(d16, hn::TableLookupBytesOr0(px, bg)), wBG, zero32, sum1);
        sum = hn::ReorderWidenMulAccumulate(
            d32, hn::BitCast(d16, hn::TableLookupBytesOr0(px, rr)), wR, sum, sum1);
        sum = hn::RearrangeToOddPlusEven(sum, sum1);
        const auto off = hn::BitCast(du, hn::Sub(sum, lo));
        *isOpen = Bits(d32, hn::Eq(hn::BitCast(d32, hn::TableLookupBytesOr0(sel, zz)), zero32));
        *in = Bits(du, hn::Lt(off, width));
        return hn::Min(off, hn::Sub(off, width));
    };
    // A load takes 4 bytes per pixel: stay within what may be read.
    const int64_t bytes = 3 * static_cast<int64_t>(readable);
    int32_t i = 0;
    for (; i + 64 <= n && 3 * static_cast<int64_t>(i) + 192 + lanes <= bytes; i += 64) {
        uint64_t o = 0, in = 0, e = 0;
        auto nearest = hn::Set(du, ~0u);
        for (int32_t j = 0; j < 64; j += lanes) {
            uint64_t so, si;
            nearest = hn::Min(nearest, step(i + j, &so, &si));
            o |= so << j;
            in |= si << j;
        }
        // Sums at the window's ends are rare apart from grey pictures: their
        // bits are worked out only for words that have some.
        uint64_t unused = 0;
        if (!hn::AllFalse(du, hn::Eq(nearest, zeroU)))
            for (int32_t j = 0; j < 64; j += lanes)
                e |= Bits(du, hn::Eq(step(i + j, &unused, &unused), zeroU)) << j;
        open[i >> 6] = o;
        inside[i >> 6] = in;
        edge[i >> 6] = e;
    }
    for (; i + lanes <= n && 3 * static_cast<int64_t>(i) + 4 * lanes <= bytes; i += lanes) {
        uint64_t so, si;
        const auto near = step(i, &so, &si);
        open[i >> 6] |= so << (i & 63);
        inside[i >> 6] |= si << (i & 63);
        edge[i >> 6] |= Bits(du, hn::Eq(near, zeroU)) << (i & 63);
    }
    for (; i < n; ++i) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i) * 3;
        const int32_t sum = w.b * src[o] + w.g * src[o + 1] + w.r * src[o + 2];
        const uint64_t bit = uint64_t{1} << (i & 63);
        if (des[o] == 0) open[i >> 6] |= bit;
        if (sum >= first && sum < first + span) inside[i >> 6] |= bit;
        if (sum == first || sum == first + span) edge[i >> 6] |= bit;
    }
#endif
}

// Byte i is 255 where i is a multiple of 3: the first bytes of 64 pixels.
struct FirstBytePattern {
    alignas(64) uint8_t bytes[192];
    constexpr FirstBytePattern() : bytes() {
        for (int i = 0; i < 192; ++i) bytes[i] = i % 3 == 0 ? 255 : 0;
    }
};
constexpr FirstBytePattern kFirstBytes;

void MarkFirstBytes(uint8_t* des, int32_t n) {
    const hn::ScalableTag<uint8_t> d8;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d8));
    if (3 * lanes > 192) return MarkFirstBytesReference(des, n);
    // Three vectors hold `lanes` whole pixels; each has its own phase.
    const auto p0 = hn::LoadU(d8, kFirstBytes.bytes);
    const auto p1 = hn::LoadU(d8, kFirstBytes.bytes + lanes);
    const auto p2 = hn::LoadU(d8, kFirstBytes.bytes + 2 * lanes);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        uint8_t* p = des + static_cast<std::ptrdiff_t>(i) * 3;
        hn::StoreU(hn::Or(hn::LoadU(d8, p), p0), d8, p);
        hn::StoreU(hn::Or(hn::LoadU(d8, p + lanes), p1), d8, p + lanes);
        hn::StoreU(hn::Or(hn::LoadU(d8, p + 2 * lanes), p2), d8, p + 2 * lanes);
    }
    MarkFirstBytesReference(des + static_cast<std::ptrdiff_t>(i) * 3, n - i);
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

void BrightnessRowBitsReference(const uint8_t* src, const uint8_t* des, int32_t n, int32_t,
                                int32_t first, int32_t span, uint64_t* open, uint64_t* inside,
                                uint64_t* edge) {
    for (int32_t x = 0, k = 0; x < n; x += 64, ++k) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(x) * 3;
        const WindowBits bits =
            BrightnessBitsReference(src + o, des + o, n - x < 64 ? n - x : 64, first, span);
        open[k] = bits.open;
        inside[k] = bits.inside;
        edge[k] = bits.edge;
    }
}

void MarkFirstBytesReference(uint8_t* des, int32_t n) {
    for (int32_t i = 0; i < n; ++i, des += 3) *des = 255;
}

#ifdef KIVREL_HAVE_HIGHWAY
HWY_EXPORT(BrightnessBits);
HWY_EXPORT(BrightnessRowBits);
HWY_EXPORT(MarkFirstBytes);
void BrightnessRowBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t readable,
                       int32_t first, int32_t span, uint64_t* open, uint64_t* inside,
                       uint64_t* edge) {
    KIVREL_DISPATCH(BrightnessRowBits)(src, des, n, readable, first, span, open, inside, edge);
}
void MarkFirstBytes(uint8_t* des, int32_t n) { KIVREL_DISPATCH(MarkFirstBytes)(des, n); }
WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span) {
    return KIVREL_DISPATCH(BrightnessBits)(src, des, n, first, span);
}
#else
WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span) {
    return BrightnessBitsReference(src, des, n, first, span);
}
void BrightnessRowBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t readable,
                       int32_t first, int32_t span, uint64_t* open, uint64_t* inside,
                       uint64_t* edge) {
    BrightnessRowBitsReference(src, des, n, readable, first, span, open, inside, edge);
}
void MarkFirstBytes(uint8_t* des, int32_t n) { MarkFirstBytesReference(des, n); }
#endif

}  // namespace kivrel::select
#endif
