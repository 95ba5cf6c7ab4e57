// The blend-mode row kernels of the zoomed blit, compiled once per vector
// target, with the plain rule they must equal.
#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "compose/kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "color/quotient-inl.h"
#include "color/hsl_lanes-inl.h"
#endif

#include "core/simd.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "compose/blend_modes.h"
#include "compose/kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::compose::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using color::HWY_NAMESPACE::ByQuotient;

using D16 = hn::ScalableTag<uint16_t>;
using V16 = hn::Vec<D16>;

// x / 255 for 0 <= x <= 255 * 255, exactly.
HWY_INLINE V16 Div255(D16 d, V16 x) {
    return hn::ShiftRight<8>(hn::Add(hn::Add(x, hn::Set(d, 1)), hn::ShiftRight<8>(x)));
}

// Lane-wise selections on byte values held in 16-bit lanes.
HWY_INLINE V16 SelectLess(D16 d, V16 a, V16 b, V16 yes, V16 no) {
    const hn::RebindToSigned<D16> di;
    return hn::IfThenElse(hn::RebindMask(d, hn::Lt(hn::BitCast(di, a), hn::BitCast(di, b))), yes,
                          no);
}

// Full-strength results F(S, D) of the per-channel modes, on bytes in 16-bit
// lanes; each gives what the matching scalar function keeps as its low byte.
struct CopyOp {
    V16 operator()(D16, V16 s, V16) const { return s; }
};
struct DarkenOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::Min(s, d); }
};
struct LightenOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::Max(s, d); }
};
struct MultiplyOp {
    V16 operator()(D16 t, V16 s, V16 d) const { return Div255(t, hn::Mul(d, s)); }
};
struct AndOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::And(d, s); }
};
struct OrOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::Or(d, s); }
};
struct XorOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::Xor(d, s); }
};
struct FillBelowOp {
    V16 operator()(D16 t, V16 s, V16 d) const {
        return SelectLess(t, d, hn::Sub(hn::Set(t, 255), s), s, d);
    }
};
struct FillAboveOp {
    V16 operator()(D16 t, V16 s, V16 d) const {
        return SelectLess(t, hn::Sub(hn::Set(t, 255), s), d, s, d);
    }
};
struct SoftAddOp {
    V16 operator()(D16 t, V16 s, V16 d) const {
        const V16 k = hn::Set(t, 255);
        return hn::Sub(k, hn::ShiftRight<8>(hn::Mul(hn::Sub(k, s), hn::Sub(k, d))));
    }
};
struct ChangeOp {
    V16 operator()(D16, V16 s, V16 d) const { return hn::Sub(hn::Max(s, d), hn::Min(s, d)); }
};
struct NegativeOp {
    V16 operator()(D16 t, V16 s, V16 d) const {
        return hn::Sub(hn::Set(t, 255), hn::Sub(hn::Max(s, d), hn::Min(s, d)));
    }
};
struct ExceptionalOp {
    // (s - (s * d >> 7)) + d, wrapping, low byte.
    V16 operator()(D16 t, V16 s, V16 d) const {
        const V16 v = hn::Add(hn::Sub(s, hn::ShiftRight<7>(hn::Mul(s, d))), d);
        return hn::And(v, hn::Set(t, 255));
    }
};
// s < 128 (kOnSprite) or d < 128 picks the product, otherwise the screen.
template <bool kOnSprite>
struct ComboOp {
    V16 operator()(D16 t, V16 s, V16 d) const {
        const V16 k = hn::Set(t, 255);
        const V16 low = hn::ShiftRight<7>(hn::Mul(s, d));
        const V16 high = hn::Sub(k, hn::ShiftRight<7>(hn::Mul(hn::Sub(k, s), hn::Sub(k, d))));
        return SelectLess(t, kOnSprite ? s : d, hn::Set(t, 128), low, high);
    }
};

// Add: the mix of the unsaturated sum with D is D + S w / 255 exactly (the
// weights add up to 255), saturated; at full strength that is min(D + S, 255)
// and at zero coverage D, as the scalar rule's shortcuts give.
struct AddOp {
    static constexpr bool kDirect = true;
    V16 operator()(D16 t, V16 s, V16 d, V16 w) const {
        return hn::Min(hn::Add(d, Div255(t, hn::Mul(s, w))), hn::Set(t, 255));
    }
};

// Subtract: the mix of the signed difference S - D with D is
// (S w + D (255 - w) - D w) / 255, floored at 0 (a negative numerator
// truncates to 0 or below): the two non-negative parts are subtracted with
// saturation. At full strength that is max(S - D, 0), at zero coverage D.
struct SubtractOp {
    static constexpr bool kDirect = true;
    V16 operator()(D16 t, V16 s, V16 d, V16 w) const {
        const V16 up = hn::Add(hn::Mul(s, w), hn::Mul(d, hn::Sub(hn::Set(t, 255), w)));
        return Div255(t, hn::SaturatedSub(up, hn::Mul(d, w)));
    }
};

// Every lane's result is Mix(F, D, w, 255 - w) with w = a * opacity / 255:
// zero coverage gives D back and full strength gives F, as the scalar rule's
// shortcuts do. Coverage is byte 0 of every kCovStep bytes of cov (mask
// pixels, or one byte per pixel). Whole vectors are worked in place; the
// last partial vector through copies on the stack.
template <int kCovStep, class Op>
HWY_INLINE void MixRun(const Op& op, uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s,
                       const uint8_t* HWY_RESTRICT cov, int64_t n, int32_t opacity) {
    const D16 t;
    const hn::Rebind<uint8_t, D16> t8;
    const hn::RebindToSigned<D16> ti;
    using V8 = hn::Vec<decltype(t8)>;
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / 2;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t));
    const V16 op16 = hn::Set(t, static_cast<uint16_t>(opacity));
    const V16 k255 = hn::Set(t, 255);
    auto vector = [&](uint8_t* dv, const uint8_t* sv, const uint8_t* cv) {
        V8 d0, d1, d2, s0, s1, s2, m0;
        hn::LoadInterleaved3(t8, dv, d0, d1, d2);
        hn::LoadInterleaved3(t8, sv, s0, s1, s2);
        if constexpr (kCovStep == 3) {
            V8 m1, m2;
            hn::LoadInterleaved3(t8, cv, m0, m1, m2);
        } else {
            m0 = hn::LoadU(t8, cv);
        }
        const V16 w = Div255(t, hn::Mul(hn::PromoteTo(t, m0), op16));
        const V16 iw = hn::Sub(k255, w);
        auto channel = [&](V8 dc, V8 sc) {
            const V16 dw = hn::PromoteTo(t, dc);
            V16 r;
            if constexpr (requires { Op::kDirect; }) {
                r = op(t, hn::PromoteTo(t, sc), dw, w);
            } else {
                const V16 f = op(t, hn::PromoteTo(t, sc), dw);
                r = Div255(t, hn::Add(hn::Mul(f, w), hn::Mul(dw, iw)));
            }
            return hn::DemoteTo(t8, hn::BitCast(ti, r));
        };
        const V8 r0 = channel(d0, s0);
        const V8 r1 = channel(d1, s1);
        const V8 r2 = channel(d2, s2);
        hn::StoreInterleaved3(r0, r1, r2, t8, dv);
    };
    int64_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        vector(d + o, s + o, cov + static_cast<std::ptrdiff_t>(i * kCovStep));
    }
    if (i < n) {
        const size_t rest = static_cast<size_t>(n - i);
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(i * 3);
        alignas(64) uint8_t dt[kMaxLanes * 3] = {}, st[kMaxLanes * 3] = {},
                            ct[kMaxLanes * kCovStep] = {};
        std::memcpy(dt, d + o, rest * 3);
        std::memcpy(st, s + o, rest * 3);
        std::memcpy(ct, cov + static_cast<std::ptrdiff_t>(i * kCovStep),
                    (rest - 1) * kCovStep + 1);
        vector(dt, st, ct);
        std::memcpy(d + o, dt, rest * 3);
    }
}

// The vector op of each scalar per-channel policy that has one.
template <class Policy>
struct VectorOpOf {};
#define KIVREL_VECTOR_OP(Policy, Op) \
    template <>                      \
    struct VectorOpOf<Policy> {      \
        using type = Op;             \
    }
KIVREL_VECTOR_OP(blend::Framed<blend::CopyF>, CopyOp);
KIVREL_VECTOR_OP(blend::Framed<blend::DarkenF>, DarkenOp);
KIVREL_VECTOR_OP(blend::Framed<blend::LightenF>, LightenOp);
KIVREL_VECTOR_OP(blend::Framed<blend::MultiplyF>, MultiplyOp);
KIVREL_VECTOR_OP(blend::AddPolicy, AddOp);
KIVREL_VECTOR_OP(blend::SubtractPolicy, SubtractOp);
KIVREL_VECTOR_OP(blend::Framed<blend::AndF>, AndOp);
KIVREL_VECTOR_OP(blend::Framed<blend::OrF>, OrOp);
KIVREL_VECTOR_OP(blend::Framed<blend::XorF>, XorOp);
KIVREL_VECTOR_OP(blend::Framed<blend::FillBelowComplementF>, FillBelowOp);
KIVREL_VECTOR_OP(blend::Framed<blend::FillAboveComplementF>, FillAboveOp);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<SoftAdd>>, SoftAddOp);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<ChangeBlendMode>>, ChangeOp);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<NegativeBlendMode>>, NegativeOp);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<ExceptionalBlendMode>>, ExceptionalOp);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<Combo1BlendMode>>, ComboOp<true>);
KIVREL_VECTOR_OP(blend::Framed<blend::BlendF<Combo2BlendMode>>, ComboOp<false>);
#undef KIVREL_VECTOR_OP

// How a rule's row is worked in vectors. Every vector kind ends in MixRun:
// a per-channel rule with its own op; a pair-table rule as the copy of its
// looked-up results F (the copy's mix of F with D is the rule's mix); the
// brightness rules as the copy of the sprite with the coverage of pixels
// their test turns away set to 0 (no coverage leaves D).
enum class RowKind {
    kScalar,
    kChannel,
    kTable,
    kBrightnessCopy,
    kBrightnessPaint,
    kGreenKey,
    kSaturationTransfer
};
template <class Rule>
struct RowPlan {
    static constexpr RowKind kKind = RowKind::kScalar;
};
template <class Policy>
struct RowPlan<blend::ChannelRule<Policy>> {
    using Op = VectorOpOf<Policy>;
    static constexpr RowKind kKind =
        requires { typename Op::type; } ? RowKind::kChannel : RowKind::kScalar;
};
template <uint8_t (*Fn)(int32_t, int32_t)>
struct RowPlan<blend::TableRule<Fn>> {
    static constexpr RowKind kKind = RowKind::kTable;
};
// The brightness rules' tests (their Passes) on byte lanes: a < b is
// SaturatedSub(b, a) != 0.
template <int32_t kLow, int32_t kHigh>
struct RowPlan<blend::BrightnessCopyRule<kLow, kHigh>> {
    static constexpr RowKind kKind = RowKind::kBrightnessCopy;
    template <class D, class V>
    static auto Passes(D t, V ls, V) {
        const V lo = hn::Set(t, static_cast<uint8_t>(kLow));
        const V hi = hn::Set(t, static_cast<uint8_t>(kHigh));
        return hn::Eq(hn::Min(hn::Max(ls, lo), hi), ls);
    }
};
template <bool kDarker>
struct RowPlan<blend::BrightnessPaintRule<kDarker>> {
    static constexpr RowKind kKind = RowKind::kBrightnessPaint;
    template <class D, class V>
    static auto Passes(D t, V ls, V ld, int32_t opacity) {
        const V zero = hn::Zero(t);
        if constexpr (kDarker) {
            const V floor = hn::Set(t, static_cast<uint8_t>(255 - opacity));
            ld = hn::IfThenZeroElse(hn::Ne(hn::SaturatedSub(floor, ld), zero), ld);
            return hn::Ne(hn::SaturatedSub(ld, ls), zero);
        } else {
            const V ceiling = hn::Set(t, static_cast<uint8_t>(opacity));
            ld = hn::IfThenElse(hn::Ne(hn::SaturatedSub(ld, ceiling), zero), hn::Set(t, 255), ld);
            return hn::Ne(hn::SaturatedSub(ls, ld), zero);
        }
    }
};

// The green key: the copy at full opacity with the coverage the key leaves
// (none for keyed pixels, the spill weight for reduced ones).
template <>
struct RowPlan<blend::GreenKeyRule> {
    static constexpr RowKind kKind = RowKind::kGreenKey;
};

// The saturation transfer: the copy of its new colours at the rule's
// opacity (the rule's mix of the new colour with D is the copy's).
template <>
struct RowPlan<blend::SaturationTransferRule> {
    static constexpr RowKind kKind = RowKind::kSaturationTransfer;
};

// Pixels worked at a time when a row is prepared in buffers first.
constexpr int64_t kChunk = 256;

// The brightness byte of each of n <= kChunk pixels (blend::Brightness),
// summed in double lanes in the scalar order: (b * 0.011 + g * 0.813) +
// r * 0.176, truncated.
HWY_INLINE void BrightnessBytes(const uint8_t* HWY_RESTRICT p, int64_t n,
                                uint8_t* HWY_RESTRICT out) {
    int64_t i = 0;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<uint8_t> t8;
    const hn::ScalableTag<double> tf;
    const hn::Rebind<int32_t, decltype(tf)> ti;
    const hn::Rebind<uint8_t, decltype(tf)> tq;  // as many bytes as double lanes
    const int64_t lanes8 = static_cast<int64_t>(hn::Lanes(t8));
    const int64_t lanesF = static_cast<int64_t>(hn::Lanes(tf));
    if (lanes8 <= kChunk && lanes8 % lanesF == 0) {
        alignas(64) uint8_t b[kChunk], g[kChunk], r[kChunk];
        for (; i + lanes8 <= n; i += lanes8) {
            hn::Vec<decltype(t8)> vb, vg, vr;
            hn::LoadInterleaved3(t8, p + i * 3, vb, vg, vr);
            hn::Store(vb, t8, b + i);
            hn::Store(vg, t8, g + i);
            hn::Store(vr, t8, r + i);
        }
        const auto wb = hn::Set(tf, 0.011), wg = hn::Set(tf, 0.813), wr = hn::Set(tf, 0.176);
        auto plane = [&](const uint8_t* v, int64_t j) {
            return hn::PromoteTo(tf, hn::PromoteTo(ti, hn::LoadU(tq, v + j)));
        };
        for (int64_t j = 0; j < i; j += lanesF) {
            const auto sum = hn::Add(hn::Add(hn::Mul(plane(b, j), wb), hn::Mul(plane(g, j), wg)),
                                     hn::Mul(plane(r, j), wr));
            // The sum lies in 0..255.x: truncation gives the low byte.
            hn::StoreU(hn::DemoteTo(tq, hn::DemoteTo(ti, sum)), tq, out + j);
        }
    }
#endif
    for (; i < n; ++i) out[i] = static_cast<uint8_t>(blend::Brightness(p + i * 3));
}

// f[b] = table[s[b] * 256 + d[b]] for n <= 3 * kChunk bytes, a pair table
// having three bytes after its last entry. On little-endian machines the
// entries are gathered 4 bytes at a time and the first byte kept.
HWY_INLINE void LookUpPairs(const uint8_t* HWY_RESTRICT table, const uint8_t* HWY_RESTRICT s,
                            const uint8_t* HWY_RESTRICT d, int64_t n, uint8_t* HWY_RESTRICT f) {
    int64_t b = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::ScalableTag<int32_t> t32;
    const hn::Rebind<uint8_t, decltype(t32)> tq;  // as many bytes as 32-bit lanes
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t32));
    const int32_t* base = reinterpret_cast<const int32_t*>(table);
    const auto low = hn::Set(t32, 255);
    for (; b + lanes <= n; b += lanes) {
        const auto sv = hn::PromoteTo(t32, hn::LoadU(tq, s + b));
        const auto dv = hn::PromoteTo(t32, hn::LoadU(tq, d + b));
        const auto entry = hn::GatherOffset(t32, base, hn::Or(hn::ShiftLeft<8>(sv), dv));
        hn::StoreU(hn::DemoteTo(tq, hn::And(entry, low)), tq, f + b);
    }
#endif
    for (; b < n; ++b) f[b] = table[s[b] * 256 + d[b]];
}

// out[j] = m[j * 3], the coverage bytes of n <= kChunk mask pixels.
HWY_INLINE void CoverageBytes(const uint8_t* HWY_RESTRICT m, int64_t n,
                              uint8_t* HWY_RESTRICT out) {
    const hn::ScalableTag<uint8_t> t8;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t8));
    int64_t j = 0;
    for (; j + lanes <= n; j += lanes) {
        hn::Vec<decltype(t8)> m0, m1, m2;
        hn::LoadInterleaved3(t8, m + j * 3, m0, m1, m2);
        hn::StoreU(m0, t8, out + j);
    }
    for (; j < n; ++j) out[j] = m[j * 3];
}

// Sets to 0 the coverage of the n pixels a brightness rule turns away, from
// their sprite (ls) and destination (ld) brightness bytes.
template <class Rule>
HWY_INLINE void TurnAway(const Rule& rule, const uint8_t* HWY_RESTRICT ls,
                         const uint8_t* HWY_RESTRICT ld, int64_t n, uint8_t* HWY_RESTRICT cov) {
    const hn::ScalableTag<uint8_t> t8;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t8));
    int64_t j = 0;
    for (; j + lanes <= n; j += lanes) {
        const auto s = hn::LoadU(t8, ls + j);
        const auto d = hn::LoadU(t8, ld + j);
        const auto c = hn::LoadU(t8, cov + j);
        if constexpr (RowPlan<Rule>::kKind == RowKind::kBrightnessCopy)
            hn::StoreU(hn::IfThenElseZero(RowPlan<Rule>::Passes(t8, s, d), c), t8, cov + j);
        else
            hn::StoreU(hn::IfThenElseZero(RowPlan<Rule>::Passes(t8, s, d, rule.opacity), c), t8,
                       cov + j);
    }
    for (; j < n; ++j) {
        bool passes;
        if constexpr (RowPlan<Rule>::kKind == RowKind::kBrightnessCopy)
            passes = Rule::Passes(ls[j]);
        else
            passes = rule.Passes(ls[j], ld[j]);
        if (!passes) cov[j] = 0;
    }
}

// The blue, green and red planes of n <= kChunk pixels; returns how many
// pixels were split (whole vectors), the rest is left to the caller.
HWY_INLINE int64_t SplitPlanes(const uint8_t* HWY_RESTRICT p, int64_t n, uint8_t* HWY_RESTRICT b,
                               uint8_t* HWY_RESTRICT g, uint8_t* HWY_RESTRICT r) {
    const hn::ScalableTag<uint8_t> t8;
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(t8));
    int64_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        hn::Vec<decltype(t8)> vb, vg, vr;
        hn::LoadInterleaved3(t8, p + i * 3, vb, vg, vr);
        hn::StoreU(vb, t8, b + i);
        hn::StoreU(vg, t8, g + i);
        hn::StoreU(vr, t8, r + i);
    }
    return i;
}

// The coverage the green key leaves to each of n <= kChunk sprite pixels
// (its Classify and spill weight in lanes): hue, saturation and lightness
// gathered from the rule's conversion tables by the same slots, compared in
// single precision (the rule's double comparisons are with whole numbers, and
// a float minus 120 is exact in double, so rounding it to float once is what
// the rule narrows).
HWY_INLINE void GreenKeyCoverage(const blend::GreenKeyRule& rule, const uint8_t* HWY_RESTRICT s,
                                 int64_t n, uint8_t* HWY_RESTRICT cov) {
    const hn::ScalableTag<int32_t> ti;
    const hn::RebindToFloat<decltype(ti)> tf;
    const hn::Rebind<uint8_t, decltype(ti)> tq;  // as many bytes as 32-bit lanes
    using VI = hn::Vec<decltype(ti)>;
    alignas(64) uint8_t b[kChunk], g[kChunk], r[kChunk];
    const int64_t split = SplitPlanes(s, n, b, g, r);
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(ti));
    const float* hue = rule.tables->hue.data();
    const float* sat = rule.tables->sat.data();
    const float* light = rule.tables->light.data();
    const int32_t* weights = reinterpret_cast<const int32_t*>(rule.spillWeights);
    const auto hiHue = hn::Set(tf, static_cast<float>(static_cast<double>(rule.t) + 120.0));
    const auto loHue = hn::Set(tf, static_cast<float>(120.0 - static_cast<double>(rule.t)));
    const auto t2 = hn::Set(tf, rule.t2), k120 = hn::Set(tf, 120.0f);
    const VI k255 = hn::Set(ti, 255);
    int64_t j = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; j + lanes <= split; j += lanes) {
        const VI vb = hn::PromoteTo(ti, hn::LoadU(tq, b + j));
        const VI vg = hn::PromoteTo(ti, hn::LoadU(tq, g + j));
        const VI vr = hn::PromoteTo(ti, hn::LoadU(tq, r + j));
        VI hueSlot, rangeSlot;
        color::HWY_NAMESPACE::SlotLanes(ti, vr, vg, vb, hueSlot, rangeSlot);
        const auto h = hn::GatherIndex(tf, hue, hueSlot);
        const auto sv = hn::GatherIndex(tf, sat, rangeSlot);
        const auto lv = hn::GatherIndex(tf, light, rangeSlot);
        const auto keyed = hn::And(hn::And(hn::Lt(h, hiHue), hn::Gt(h, loHue)),
                                   hn::And(hn::Gt(sv, hn::Set(tf, 30.0f)),
                                           hn::Gt(lv, hn::Set(tf, 20.0f))));
        const auto dist = hn::Abs(hn::Sub(h, k120));
        const auto reduce = hn::And(hn::Lt(dist, t2), hn::And(hn::Gt(sv, hn::Set(tf, 20.0f)),
                                                              hn::Gt(lv, hn::Set(tf, 15.0f))));
        const VI a = hn::PromoteTo(ti, hn::LoadU(tq, cov + j));
        const VI spill =
            hn::And(hn::GatherOffset(ti, weights, hn::Or(hn::ShiftLeft<8>(vg), a)), k255);
        VI m = hn::IfThenElse(hn::RebindMask(ti, reduce), spill, a);
        m = hn::IfThenZeroElse(hn::RebindMask(ti, keyed), m);
        hn::StoreU(hn::DemoteTo(tq, m), tq, cov + j);
    }
#endif
    for (; j < n; ++j) {
        const uint8_t* p = s + j * 3;
        const blend::GreenKeyRule::Verdict v = rule.Classify(p);
        if (v.keyed)
            cov[j] = 0;
        else if (v.reduce)
            cov[j] = rule.spillWeights[p[1] * 256 + cov[j]];
    }
}

#if HWY_HAVE_FLOAT64
// The saturation transfer's new colour of each of n <= kChunk pixels (its
// Compute) into f, 3 bytes a pixel, in double lanes with the operations of
// color::HslToRgb in its order, each narrowing to single precision where it
// narrows. What depends on one colour alone comes from tables (the
// destination's hue and lightness on the 0..255 scale, a fifth of the
// sprite's saturation). Three steps are identities on the values they get:
// the grey level 255 l / 255 is l (255 l is exact in double and so is the
// quotient), and a channel (255 c + 127.5) / 255 of a whole c truncates to c
// (the quotient c + 0.5 is exact), both then clamped to 0..255. Of the two
// branches of the second magnitude and of the rise and fall of a channel,
// the operand is chosen first and divided once.
HWY_INLINE void SaturationTransferColors(const blend::SaturationTransferRule& rule,
                                          const uint8_t* HWY_RESTRICT d,
                                          const uint8_t* HWY_RESTRICT s, int64_t n,
                                          uint8_t* HWY_RESTRICT f) {
    const hn::ScalableTag<double> td;
    const hn::Rebind<int32_t, decltype(td)> ti;
    const hn::Rebind<int64_t, decltype(td)> tl;
    const hn::Rebind<uint64_t, decltype(td)> tu64;
    const hn::Rebind<uint32_t, decltype(td)> tu32;
    const hn::Rebind<float, decltype(td)> tf;
    const hn::Rebind<uint8_t, decltype(td)> tq;
    using VD = hn::Vec<decltype(td)>;
    using VI = hn::Vec<decltype(ti)>;
    alignas(64) uint8_t db[kChunk], dg[kChunk], dr[kChunk], sb[kChunk], sg[kChunk], sr[kChunk];
    alignas(64) uint8_t nb[kChunk], ng[kChunk], nr[kChunk];
    const int64_t split = std::min(SplitPlanes(d, n, db, dg, dr), SplitPlanes(s, n, sb, sg, sr));
    const int64_t lanes = static_cast<int64_t>(hn::Lanes(td));
    const blend::SaturationTransferTables& st = blend::SaturationTransferTables::Shared();
    const float* hue255 = st.hue255.data();
    const uint64_t* lightSat = st.lightSat.data();
    const double* satFifth = st.satFifth.data();
    const VI k255i = hn::Set(ti, 255);
    const VD k255 = hn::Set(td, 255.0);
    auto narrow = [&](VD v) { return hn::PromoteTo(td, hn::DemoteTo(tf, v)); };
    auto trunc = [&](VD v) { return hn::DemoteTo(ti, v); };
    auto toDouble = [&](VI v) { return hn::PromoteTo(td, v); };
    auto clamp = [&](VI v) { return hn::Min(hn::Max(v, hn::Zero(ti)), k255i); };
    auto load = [&](const uint8_t* plane, int64_t j) {
        return hn::PromoteTo(ti, hn::LoadU(tq, plane + j));
    };
    const VD half = hn::Set(td, 127.5);
    const VD sixth = hn::Set(td, 42.5), twelfth = hn::Set(td, 21.25);
    const VD bound = hn::Set(td, 510.0 / 3.0);
    const VD k85 = hn::Set(td, 85.0);
    const VD k100 = hn::Set(td, 100.0);
    const VD inv100 = hn::Set(td, 1.0 / 100.0), inv255 = hn::Set(td, 1.0 / 255.0);
    const VD inv42 = hn::Set(td, 1.0 / 42.5);
    int64_t j = 0;
    for (; j + lanes <= split; j += lanes) {
        const VI b = load(sb, j), g = load(sg, j), r = load(sr, j);
        const VI dR = load(dr, j), dG = load(dg, j), dB = load(db, j);
        VI dHue, dRange, sHue, sRange;
        color::HWY_NAMESPACE::SlotLanes(ti, dR, dG, dB, dHue, dRange);
        color::HWY_NAMESPACE::SlotLanes(ti, r, g, b, sHue, sRange);
        const VD h = hn::PromoteTo(td, hn::GatherIndex(tf, hue255, dHue));
        const auto ls = hn::GatherIndex(tu64, lightSat, hn::PromoteTo(tl, dRange));
        const VD l = hn::PromoteTo(td, hn::BitCast(tf, hn::TruncateTo(tu32, ls)));
        const VD dS =
            hn::PromoteTo(td, hn::BitCast(tf, hn::TruncateTo(tu32, hn::ShiftRight<32>(ls))));
        const VD sFifth = hn::GatherIndex(td, satFifth, hn::PromoteTo(tl, sRange));
        const VD satv = narrow(hn::Add(sFifth, dS));
        const VD sv = ByQuotient(td, satv, k100, inv100, hn::Set(td, 1.0), [&](VD q) {
            return narrow(hn::Mul(q, k255));
        });
        const VD grey = toDouble(clamp(trunc(l)));
        const auto isGrey = hn::Eq(sv, hn::Zero(td));
        // color::MagnitudesOf.
        const auto low = hn::Le(l, half);
        const VD top = hn::Add(hn::Mul(hn::IfThenElse(low, hn::Add(k255, sv), sv), l), half);
        const VD svl = hn::Add(sv, l);
        const VD m2 = ByQuotient(td, top, k255, inv255, hn::Set(td, 1.0), [&](VD q) {
            return toDouble(trunc(hn::IfThenElse(low, q, hn::Sub(svl, q))));
        });
        const VI mag2 = trunc(m2);
        const VI mag1 = trunc(hn::Sub(hn::Mul(hn::Set(td, 2.0), l), m2));
        const VD span = toDouble(hn::Sub(mag2, mag1));
        const VD m1 = toDouble(mag1);
        const VD notGrey = hn::IfThenZeroElse(isGrey, hn::Set(td, 1.0));
        auto channel = [&](VD hv) {
            // color::HueToRgb, then color::ChannelFromHueValue.
            hv = hn::IfThenElse(hn::Lt(hv, hn::Zero(td)), narrow(hn::Add(k255, hv)),
                                hn::IfThenElse(hn::Gt(hv, k255), narrow(hn::Sub(hv, k255)), hv));
            const auto rising = hn::Lt(hv, sixth);
            const auto falling = hn::AndNot(hn::Lt(hv, half), hn::Lt(hv, bound));
            const VD x = hn::IfThenElse(rising, hv, hn::Sub(bound, hv));
            const VD used = hn::IfThenElseZero(hn::Or(rising, falling), notGrey);
            const VD ramp = ByQuotient(
                td, hn::Add(hn::Mul(span, x), twelfth), sixth, inv42, used,
                [&](VD q) { return toDouble(clamp(trunc(narrow(hn::Add(q, m1))))); });
            const VD value = hn::IfThenElse(
                rising, ramp,
                hn::IfThenElse(hn::Lt(hv, half), toDouble(clamp(mag2)),
                               hn::IfThenElse(hn::Lt(hv, bound), ramp, toDouble(clamp(mag1)))));
            return value;
        };
        const VI cr = trunc(hn::IfThenElse(isGrey, grey, channel(narrow(hn::Add(k85, h)))));
        const VI cg = trunc(hn::IfThenElse(isGrey, grey, channel(h)));
        const VI cb = trunc(hn::IfThenElse(isGrey, grey, channel(narrow(hn::Sub(h, k85)))));
        hn::StoreU(hn::DemoteTo(tq, hn::ShiftRight<1>(hn::Add(b, cb))), tq, nb + j);
        hn::StoreU(hn::DemoteTo(tq, hn::ShiftRight<1>(hn::Add(g, cg))), tq, ng + j);
        hn::StoreU(hn::DemoteTo(tq, hn::ShiftRight<1>(hn::Add(r, cr))), tq, nr + j);
    }
    for (int64_t i = 0; i < j; ++i) {
        f[i * 3] = nb[i];
        f[i * 3 + 1] = ng[i];
        f[i * 3 + 2] = nr[i];
    }
    for (; j < n; ++j) {
        rule.Compute(d + j * 3, s + j * 3);
        f[j * 3] = frame::LowByte(rule.nb);
        f[j * 3 + 1] = frame::LowByte(rule.ng);
        f[j * 3 + 2] = frame::LowByte(rule.nr);
    }
}
#endif

// One rule over a row: per-channel rules at unit step straight through
// MixRun; otherwise chunk by chunk, sampled sprite pixels and coverage
// bytes gathered first and the rule's preparation made in buffers.
template <class Rule>
void BlendRowT(const Rule& rule, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
               int32_t opacity, int64_t zoom) {
    constexpr RowKind kKind = RowPlan<Rule>::kKind;
    static_assert(kKind != RowKind::kScalar);
    if constexpr (kKind == RowKind::kChannel) {
        if (zoom == 1)
            return MixRun<3>(typename RowPlan<Rule>::Op::type{}, d, s, m, n, opacity);
    }
    alignas(64) uint8_t sg[kChunk * 3], cg[kChunk], fb[kChunk * 3], ls[kChunk], ld[kChunk];
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(zoom * 3);
    for (int64_t i = 0; i < n; i += kChunk) {
        const int64_t len = std::min(kChunk, n - i);
        uint8_t* const dc = d + static_cast<std::ptrdiff_t>(i * 3);
        const uint8_t* sc = s + static_cast<std::ptrdiff_t>(i) * step;
        const uint8_t* mc = m + static_cast<std::ptrdiff_t>(i) * step;
        if (zoom != 1) {
            for (int64_t j = 0; j < len; ++j) {
                const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j) * step;
                std::memcpy(sg + j * 3, sc + o, 3);
                cg[j] = mc[o];
            }
            sc = sg;
        } else {
            CoverageBytes(mc, len, cg);
        }
        if constexpr (kKind == RowKind::kChannel) {
            MixRun<1>(typename RowPlan<Rule>::Op::type{}, dc, sc, cg, len, opacity);
        } else if constexpr (kKind == RowKind::kTable) {
            LookUpPairs(rule.table, sc, dc, len * 3, fb);
            MixRun<1>(CopyOp{}, dc, fb, cg, len, opacity);
        } else if constexpr (kKind == RowKind::kBrightnessCopy) {
            BrightnessBytes(sc, len, ls);
            TurnAway(rule, ls, ls, len, cg);
            MixRun<1>(CopyOp{}, dc, sc, cg, len, opacity);
        } else if constexpr (kKind == RowKind::kSaturationTransfer) {
#if HWY_HAVE_FLOAT64
            SaturationTransferColors(rule, dc, sc, len, fb);
#else
            for (int64_t j = 0; j < len; ++j) {
                rule.Compute(dc + j * 3, sc + j * 3);
                fb[j * 3] = frame::LowByte(rule.nb);
                fb[j * 3 + 1] = frame::LowByte(rule.ng);
                fb[j * 3 + 2] = frame::LowByte(rule.nr);
            }
#endif
            MixRun<1>(CopyOp{}, dc, fb, cg, len, opacity);
        } else if constexpr (kKind == RowKind::kGreenKey) {
            GreenKeyCoverage(rule, sc, len, cg);
            MixRun<1>(CopyOp{}, dc, sc, cg, len, 255);
        } else {
            // The paint's weight is the coverage alone: the copy at full opacity.
            BrightnessBytes(sc, len, ls);
            BrightnessBytes(dc, len, ld);
            TurnAway(rule, ls, ld, len, cg);
            MixRun<1>(CopyOp{}, dc, sc, cg, len, 255);
        }
    }
}

// The row of one rule type, called through BlendRowFn.
template <class Rule>
void RuleRow(const void* rule, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
             int32_t opacity, int64_t zoom) {
    BlendRowT(*static_cast<const Rule*>(rule), d, s, m, n, opacity, zoom);
}

// The mode's rule type (from the mode table) decides whether it has a
// vector row; the opacity does not change the type.
BlendRowFn ChooseBlendRow(int32_t bmode) {
    BlendRowFn row = nullptr;
    blend::DispatchMode(bmode, 255, [&](const auto& rule) {
        using Rule = std::decay_t<decltype(rule)>;
        if constexpr (RowPlan<Rule>::kKind != RowKind::kScalar) row = &RuleRow<Rule>;
    });
    return row;
}

}  // namespace kivrel::compose::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif  // KIVREL_HAVE_HIGHWAY

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::compose {

namespace reference {

void BlendRow(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
              int32_t opacity, int64_t zoom) {
    blend::DispatchMode(bmode, opacity, [&](const auto& rule) {
        using Rule = std::decay_t<decltype(rule)>;
        if constexpr (!Rule::kBackground) {
            for (int64_t j = 0; j < n; ++j) {
                const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j * 3 * zoom);
                rule(d + j * 3, s + o, m[o], nullptr);
            }
        }
    });
}

BlendRowFn ChooseBlendRow(int32_t) { return nullptr; }

}  // namespace reference

KIVREL_EXPORT(ChooseBlendRow);

BlendRowFn ChooseBlendRow(int32_t bmode) { return KIVREL_BEST(ChooseBlendRow)(bmode); }

void BlendRow(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
              int32_t opacity, int64_t zoom) {
    const BlendRowFn row = ChooseBlendRow(bmode);
    if (row == nullptr) return reference::BlendRow(bmode, d, s, m, n, opacity, zoom);
    blend::DispatchMode(bmode, opacity,
                        [&](const auto& rule) { row(&rule, d, s, m, n, opacity, zoom); });
}

}  // namespace kivrel::compose
#endif
