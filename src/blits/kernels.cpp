// Row kernels of the masked sprite blit and the bitmap arithmetic, compiled
// once per vector target, with the plain loops they must equal.
#include "blits/kernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
// foreach_target re-includes the file at this path once per vector target, so the path must match
// how this file is included.
#define HWY_TARGET_INCLUDE "blits/kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#endif

#include "core/simd.h"

#ifdef KIVREL_HAVE_HIGHWAY
// Code between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled separately for each
// target.
HWY_BEFORE_NAMESPACE();
namespace kivrel::blits::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D16 = hn::ScalableTag<uint16_t>;
using V16 = hn::Vec<D16>;

// Handles 3-byte pixels, with the first mask byte a as the weight. At a=0 d is kept, at a=255 s is
// copied, and otherwise the result is (s*a + b*(256-a))>>8, mixed from b rather than d. For
// example, a=128, s=200 and b=100 give 150.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n) {
    const D16 t;
    const hn::Rebind<uint8_t, D16> t8;
    const hn::RebindToSigned<D16> ti;
    // One 16-bit lane per pixel, so each step covers lanes pixels, or lanes*3 bytes.
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t));
    const V16 k256 = hn::Set(t, 256);
    const V16 zero = hn::Zero(t);
    const V16 full = hn::Set(t, 255);
    int64_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        hn::Vec<decltype(t8)> d0, d1, d2, b0, b1, b2, s0, s1, s2, m0, m1, m2;
        // LoadInterleaved3 splits the pixels into three byte planes. Only m0, the first mask byte,
        // is used.
        hn::LoadInterleaved3(t8, d + o, d0, d1, d2);
        hn::LoadInterleaved3(t8, b + o, b0, b1, b2);
        hn::LoadInterleaved3(t8, s + o, s0, s1, s2);
        hn::LoadInterleaved3(t8, m + o, m0, m1, m2);
        const V16 a = hn::PromoteTo(t, m0);
        const V16 ia = hn::Sub(k256, a);
        const auto none = hn::Eq(a, zero);
        const auto all = hn::Eq(a, full);
        auto channel = [&](hn::Vec<decltype(t8)> dc, hn::Vec<decltype(t8)> bc,
                           hn::Vec<decltype(t8)> sc) {
            const V16 sv = hn::PromoteTo(t, sc);
            // The sum is at most 255*256 = 65280, so it fits 16 bits. It only matters for 0<a<255.
            const V16 mix =
                hn::ShiftRight<8>(hn::Add(hn::Mul(sv, a), hn::Mul(hn::PromoteTo(t, bc), ia)));
            // The a==0 test comes first, so an empty mask keeps the destination exactly as the
            // reference loop does.
            const V16 r = hn::IfThenElse(none, hn::PromoteTo(t, dc), hn::IfThenElse(all, sv, mix));
            // Every result is at most 255, so the signed demotion to bytes is exact.
            return hn::DemoteTo(t8, hn::BitCast(ti, r));
        };
        const auto r0 = channel(d0, b0, s0);
        const auto r1 = channel(d1, b1, s1);
        const auto r2 = channel(d2, b2, s2);
        hn::StoreInterleaved3(r0, r1, r2, t8, d + o);
    }
    // Fewer than lanes pixels remain. They go through the reference loop, which uses the same
    // rule.
    if (i < n) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        reference::WeightedCopyRow(d + o, b + o, s + o, m + o, n - i);
    }
}

// Copies a pixel's three bytes from s only where its first mask byte is 255, using one byte lane
// per pixel.
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n) {
    const hn::ScalableTag<uint8_t> t;
    using V = hn::Vec<decltype(t)>;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t));
    const V full = hn::Set(t, 255);
    int64_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        V d0, d1, d2, s0, s1, s2, m0, m1, m2;
        hn::LoadInterleaved3(t, d + o, d0, d1, d2);
        hn::LoadInterleaved3(t, s + o, s0, s1, s2);
        hn::LoadInterleaved3(t, m + o, m0, m1, m2);
        const auto all = hn::Eq(m0, full);
        hn::StoreInterleaved3(hn::IfThenElse(all, s0, d0), hn::IfThenElse(all, s1, d1),
                              hn::IfThenElse(all, s2, d2), t, d + o);
    }
    if (i < n) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        reference::FullCoverageCopyRow(d + o, s + o, m + o, n - i);
    }
}

// Saturating byte arithmetic over a row; on 4-byte pixels the fourth byte of
// every pixel keeps its value (vectors start on pixel boundaries).
template <bool kAdd>
void ArithmeticRowT(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    const hn::ScalableTag<uint8_t> t;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t));
    auto plain = kAdd ? reference::AddRow : reference::SubRow;
    if (pixelSize == 3) {
        // Every byte of the row's pixels is a colour byte.
        const int64_t bytes = pixels * 3;
        int64_t i = 0;
        for (; i + lanes <= bytes; i += lanes) {
            const auto a = hn::LoadU(t, p + i);
            const auto b = hn::LoadU(t, q + i);
            hn::StoreU(kAdd ? hn::SaturatedAdd(a, b) : hn::SaturatedSub(a, b), t, p + i);
        }
        for (; i < bytes; ++i)
            p[i] = kAdd ? static_cast<uint8_t>(std::min(p[i] + q[i], 255))
                        : static_cast<uint8_t>(std::max(p[i] - q[i], 0));
        return;
    }
    // Other pixel sizes, or lane counts that are not multiples of 4, take the plain loop. This
    // keeps every vector starting on a pixel boundary.
    if (pixelSize != 4 || lanes % 4 != 0) return plain(p, q, pixels, pixelSize);
    // 4-byte pixels: vectors start on pixel boundaries, the fourth byte of
    // every pixel keeps its value.
    const int64_t perVector = lanes / 4;
    // Offsets are multiples of 4, so lane index mod 4 is the byte within the pixel. keep marks
    // index mod 4 == 3, the fourth byte.
    const auto keep = hn::Eq(hn::And(hn::Iota(t, 0), hn::Set(t, 3)), hn::Set(t, 3));
    int64_t c = 0;
    for (; c + perVector <= pixels; c += perVector) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(c * 4);
        const auto a = hn::LoadU(t, p + o);
        const auto b = hn::LoadU(t, q + o);
        const auto r = kAdd ? hn::SaturatedAdd(a, b) : hn::SaturatedSub(a, b);
        // Fourth bytes take back their loaded value, and the other bytes take the saturated
        // result.
        hn::StoreU(hn::IfThenElse(keep, a, r), t, p + o);
    }
    // The leftover pixels, fewer than perVector, use the plain loop with 4-byte pixels.
    if (c < pixels) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(c * 4);
        plain(p + o, q + o, pixels - c, 4);
    }
}

void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    ArithmeticRowT<true>(p, q, pixels, pixelSize);
}
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    ArithmeticRowT<false>(p, q, pixels, pixelSize);
}

}  // namespace kivrel::blits::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif  // KIVREL_HAVE_HIGHWAY

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::blits {

namespace reference {

// Reads every step-th pixel, at byte offset j*step*3. With step 2, j=3 reads offset 18.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n, int64_t step) {
    for (int64_t j = 0; j < n; ++j) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j * step * 3);
        const uint32_t a = m[o];
        if (a == 0) continue;
        if (a == 255) {
            d[o] = s[o];
            d[o + 1] = s[o + 1];
            d[o + 2] = s[o + 2];
            continue;
        }
        // The weights a and 256-a sum to 256, so the shift by 8 divides by the total. Here a runs
        // from 1 to 254.
        const uint32_t ia = 256 - a;
        d[o] = static_cast<uint8_t>((s[o] * a + b[o] * ia) >> 8);
        d[o + 1] = static_cast<uint8_t>((b[o + 1] * ia + s[o + 1] * a) >> 8);
        d[o + 2] = static_cast<uint8_t>((b[o + 2] * ia + s[o + 2] * a) >> 8);
    }
}

// Pixels whose first mask byte is not exactly 255 are left untouched.
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
                         int64_t step) {
    for (int64_t j = 0; j < n; ++j) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j * step * 3);
        if (m[o] != 255) continue;
        d[o] = s[o];
        d[o + 1] = s[o + 1];
        d[o + 2] = s[o + 2];
    }
}

// Saturating add on the first three bytes of each pixel. Bytes beyond the third are never touched.
void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    for (int64_t c = 0; c < pixels; ++c, p += pixelSize, q += pixelSize)
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(p[k] + q[k], 255));
}

// Saturating subtract that clamps at 0, on the first three bytes of each pixel.
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    for (int64_t c = 0; c < pixels; ++c, p += pixelSize, q += pixelSize)
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::max(p[k] - q[k], 0));
}

}  // namespace reference

KIVREL_EXPORT(WeightedCopyRow);
KIVREL_EXPORT(FullCoverageCopyRow);
KIVREL_EXPORT(AddRow);
KIVREL_EXPORT(SubRow);

// The bitmap arithmetic passes these entry points as its fast kernels and the reference loops as
// the plain ones, so both must produce the same bytes.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n) {
    KIVREL_BEST(WeightedCopyRow)(d, b, s, m, n);
}
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n) {
    KIVREL_BEST(FullCoverageCopyRow)(d, s, m, n);
}
void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    KIVREL_BEST(AddRow)(p, q, pixels, pixelSize);
}
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize) {
    KIVREL_BEST(SubRow)(p, q, pixels, pixelSize);
}

}  // namespace kivrel::blits
#endif
