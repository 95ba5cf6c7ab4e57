// The blend modes of the zoomed masked blit: the per-pixel rules (small
// functors, each constructed from the call's opacity), the table of modes
// that names every mode value with its rule, and the dispatch made from that
// table, which picks a mode's rule once per call.
//
// A rule is called as rule(d, s, a, bg) for every visited pixel: d the
// destination pixel, s the sprite pixel, a the mask's coverage byte and bg
// the background pixel (only for rules with kBackground set; null
// otherwise). Every rule writes the channels blue, green, red in that order.
// Quantities of the whole pixel (brightness, HSL) are taken before the first
// write; otherwise each channel is read just before it is written, so images
// that share memory see the same sequence of reads and writes as a plain
// loop would.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/hsl.h"
#include "color/hsl_tables.h"
#include "compose/blend_functions.h"
#include "core/brightness.h"
#include "frame/numeric.h"

namespace kivrel::compose::blend {

// Coverage and opacity weights shared by the modes.
struct Strength {
    int32_t opacity;  // 0..255
    // Full strength: full coverage at full opacity.
    bool Full(uint32_t a) const { return a == 255 && opacity > 254; }
    // Weight of the mode's result at partial strength.
    int32_t Weight(uint32_t a) const { return static_cast<int32_t>(a) * opacity / 255; }
};

// The common mix of a channel result F with the destination value D.
inline uint8_t Mix(int32_t f, int32_t d, int32_t w, int32_t iw) {
    return frame::LowByte((f * w + d * iw) / 255);
}

// A per-channel mode given by its full-strength result F(S, D), mixed with
// the destination by the common weights at partial strength.
template <class F>
struct Framed {
    static uint8_t Full(int32_t s, int32_t d) { return F::Apply(s, d); }
    static uint8_t Partial(int32_t s, int32_t d, int32_t w, int32_t iw) {
        return Mix(F::Apply(s, d), d, w, iw);
    }
};

// Applies a per-channel policy to the three channels of every covered pixel.
// Modes that write only where a channel condition holds (darken, lighten,
// the complement fills) return D where it does not: the common mix of D with
// D is D again, so the channel is left as it was.
template <class Policy>
struct ChannelRule {
    static constexpr bool kBackground = false;
    Strength st;
    explicit ChannelRule(int32_t opacity) : st{opacity} {}
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        if (st.Full(a)) {
            for (int k = 0; k < 3; ++k) d[k] = Policy::Full(s[k], d[k]);
            return;
        }
        const int32_t w = st.Weight(a), iw = 255 - w;
        for (int k = 0; k < 3; ++k) d[k] = Policy::Partial(s[k], d[k], w, iw);
    }
};

// Full-strength results of the per-channel modes.
struct CopyF {
    static uint8_t Apply(int32_t s, int32_t) { return frame::LowByte(s); }
};
struct DarkenF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d > s ? s : d); }
};
struct LightenF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d < s ? s : d); }
};
struct MultiplyF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d * s / 255); }
};
struct AndF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d & s); }
};
struct OrF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d | s); }
};
struct XorF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d ^ s); }
};
struct FillBelowComplementF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d < 255 - s ? s : d); }
};
struct FillAboveComplementF {
    static uint8_t Apply(int32_t s, int32_t d) { return frame::LowByte(d > 255 - s ? s : d); }
};
// A channel blend function called with the sprite value first.
template <uint8_t (*Fn)(int32_t, int32_t)>
struct BlendF {
    static uint8_t Apply(int32_t s, int32_t d) { return Fn(s, d); }
};

// The floating channel functions are costly per call (divisions, double
// arithmetic); as pure functions of two bytes they are tabulated once per
// process on first use, 256 x 256 results indexed by sprite * 256 + D.
// Three bytes more, so 4-byte vector gathers at any entry stay inside.
template <uint8_t (*Fn)(int32_t, int32_t)>
const uint8_t* PairTable() {
    static const std::array<uint8_t, 65536 + 3> table = [] {
        std::array<uint8_t, 65536 + 3> t{};
        for (int32_t s = 0; s < 256; ++s)
            for (int32_t d = 0; d < 256; ++d) t[static_cast<size_t>(s * 256 + d)] = Fn(s, d);
        return t;
    }();
    return table.data();
}

// A per-channel mode whose result F(S, D) = Fn(S, D) is looked up in its
// pair table.
template <uint8_t (*Fn)(int32_t, int32_t)>
struct TableRule {
    static constexpr bool kBackground = false;
    Strength st;
    const uint8_t* table;
    explicit TableRule(int32_t opacity) : st{opacity}, table(PairTable<Fn>()) {}
    uint8_t F(uint8_t s, uint8_t d) const { return table[s * 256 + d]; }
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        if (st.Full(a)) {
            for (int k = 0; k < 3; ++k) d[k] = F(s[k], d[k]);
            return;
        }
        const int32_t w = st.Weight(a), iw = 255 - w;
        for (int k = 0; k < 3; ++k) {
            const uint8_t dk = d[k];
            d[k] = Mix(F(s[k], dk), dk, w, iw);
        }
    }
};

// Add: the sum saturates at 255; at partial strength the mix is formed from
// the unsaturated sum and saturated afterwards.
struct AddPolicy {
    static uint8_t Full(int32_t s, int32_t d) { return frame::LowByte(std::min(d + s, 255)); }
    static uint8_t Partial(int32_t s, int32_t d, int32_t w, int32_t iw) {
        return frame::LowByte(std::min(((d + s) * w + d * iw) / 255, 255));
    }
};

// Subtract: sprite minus destination floored at 0; at partial strength the
// mix is formed from the signed difference and floored afterwards.
struct SubtractPolicy {
    static uint8_t Full(int32_t s, int32_t d) { return frame::LowByte(std::max(s - d, 0)); }
    static uint8_t Partial(int32_t s, int32_t d, int32_t w, int32_t iw) {
        return frame::LowByte(std::max(((s - d) * w + d * iw) / 255, 0));
    }
};

// Brightness of a sprite or destination pixel: the brightness weighting,
// truncated, low byte.
inline uint32_t Brightness(const uint8_t* p) {
    return frame::TruncUInt32(core::BrightnessWeightedSum(p)) & 255u;
}

// Copies only sprite pixels whose brightness passes a test; the rest are left.
template <int32_t kLow, int32_t kHigh>
struct BrightnessCopyRule {
    static constexpr bool kBackground = false;
    ChannelRule<Framed<CopyF>> copy;
    explicit BrightnessCopyRule(int32_t opacity) : copy(opacity) {}
    // Whether a sprite pixel of brightness ls is copied.
    static bool Passes(int32_t ls) { return ls >= kLow && ls <= kHigh; }
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t* bg) const {
        if (a == 0) return;
        if (!Passes(static_cast<int32_t>(Brightness(s)))) return;
        copy(d, s, a, bg);
    }
};

// Paints a sprite pixel over a destination pixel only where the sprite is
// darker (kDarker) or lighter than the destination; opacity is a threshold
// on the destination's brightness, the weight is the coverage alone.
template <bool kDarker>
struct BrightnessPaintRule {
    static constexpr bool kBackground = false;
    int32_t opacity;
    explicit BrightnessPaintRule(int32_t opacity_) : opacity(opacity_) {}
    // Whether a sprite pixel of brightness ls paints over a destination
    // pixel of brightness ld.
    bool Passes(int32_t ls, int32_t ld) const {
        if (kDarker) {
            if (ld < 255 - opacity) ld = 0;
            return ls < ld;
        }
        if (ld > opacity) ld = 255;
        return ls > ld;
    }
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        if (!Passes(static_cast<int32_t>(Brightness(s)), static_cast<int32_t>(Brightness(d))))
            return;
        if (a == 255) {
            for (int k = 0; k < 3; ++k) d[k] = s[k];
            return;
        }
        const int32_t ia = 255 - static_cast<int32_t>(a);
        for (int k = 0; k < 3; ++k)
            d[k] = frame::LowByte((d[k] * ia + s[k] * static_cast<int32_t>(a)) / 255);
    }
};

// The conversion tables in degrees and percent: the shared tables' values
// scaled as color::RgbToHsl scales them, once per process on first use.
struct HslDegreeTables {
    std::vector<float> hue, sat, light;  // by hue slot, range slot, range slot
    HslDegreeTables() {
        const color::HslTables& t = color::SharedHslTables();
        hue.resize(t.hue.size());
        sat.resize(t.sat.size());
        light.resize(t.light.size());
        for (size_t i = 0; i < hue.size(); ++i) hue[i] = color::FromInternal(t.hue[i], 360.0);
        for (size_t i = 0; i < sat.size(); ++i) {
            sat[i] = color::FromInternal(t.sat[i], 100.0);
            light[i] = color::FromInternal(t.light[i], 100.0);
        }
    }
    static const HslDegreeTables& Shared() {
        static const HslDegreeTables tables;
        return tables;
    }
};

// color::RgbToHsl(r, g, b) looked up: the same values without the
// divisions of a conversion per colour.
inline color::Hsl HslOf(const HslDegreeTables& tables, int32_t r, int32_t g, int32_t b) {
    const uint32_t range = color::RangeSlot(r, g, b);
    return color::Hsl{tables.hue[color::HueSlot(r, g, b)], tables.sat[range], tables.light[range]};
}

// The blue, green, red bytes of a pixel as one key.
inline uint32_t PixelKey(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16;
}

// Green key: sprite pixels close to pure green hue (the tolerance set by
// opacity) are keyed out; pixels near it have their green spill reduced by
// lowering their weight. Brush sprites repeat colours, so the verdict for
// the last sprite colour is kept.
struct GreenKeyRule {
    static constexpr bool kBackground = false;
    // The weight of coverage a over a pixel of green g when its spill is
    // reduced.
    static uint8_t SpillWeight(int32_t g, int32_t a) {
        const double spill = static_cast<float>(255 - g);
        return static_cast<uint8_t>(frame::TruncUInt32(spill / 255.0 * a) & 255u);
    }
    float t;   // hue tolerance, float(258 - opacity)
    float t2;  // spill tolerance, float(t + 20)
    struct Verdict {
        bool keyed = false;
        bool reduce = false;
    };
    mutable uint32_t lastKey = UINT32_MAX;  // no colour yet
    mutable Verdict last;

    const HslDegreeTables* tables;
    const uint8_t* spillWeights;  // SpillWeight by g * 256 + a

    explicit GreenKeyRule(int32_t opacity)
        : t(static_cast<float>(258 - opacity)),
          t2(static_cast<float>(t + 20.0f)),
          tables(&HslDegreeTables::Shared()),
          spillWeights(PairTable<SpillWeight>()) {}

    Verdict Classify(const uint8_t* s) const {
        const color::Hsl hsl = HslOf(*tables, s[2], s[1], s[0]);
        const double h = hsl.h;
        Verdict v;
        v.keyed = h < static_cast<double>(t) + 120.0 && h > 120.0 - static_cast<double>(t) &&
                  hsl.s > 30.0f && hsl.l > 20.0f;
        float dist = frame::Narrow(h - 120.0);
        if (dist < 0.0f) dist = frame::Narrow(static_cast<double>(dist) * -1.0);
        v.reduce = dist < t2 && hsl.s > 20.0f && hsl.l > 15.0f;
        return v;
    }

    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        const uint32_t key = PixelKey(s);
        if (key != lastKey) {
            last = Classify(s);
            lastKey = key;
        }
        if (last.keyed) return;
        int32_t m = static_cast<int32_t>(a);
        if (last.reduce) m = spillWeights[s[1] * 256 + m];
        if (m > 254) {
            for (int k = 0; k < 3; ++k) d[k] = s[k];
            return;
        }
        const int32_t im = 255 - m;
        for (int k = 0; k < 3; ++k) d[k] = frame::LowByte((d[k] * im + m * s[k]) / 255);
    }
};

// The steps of the saturation transfer that depend on one colour alone,
// tabulated by the same slots as the degree tables: the destination's hue
// and lightness rescaled to 0..255 as color::HslToRgb rescales them, and a
// fifth of the sprite's saturation in double precision (the sum with the
// destination's saturation is formed in double before it is narrowed).
struct SaturationTransferTables {
    std::vector<float> hue255;  // by hue slot: float(hue / 360 * 255)
    // By range slot: the bits of float(light / 100 * 255) and, above them,
    // of the saturation (one read for both).
    std::vector<uint64_t> lightSat;
    std::vector<double> satFifth;  // by range slot: sat / 5
    SaturationTransferTables() {
        const HslDegreeTables& t = HslDegreeTables::Shared();
        hue255.resize(t.hue.size());
        lightSat.resize(t.light.size());
        satFifth.resize(t.sat.size());
        for (size_t i = 0; i < hue255.size(); ++i)
            hue255[i] = frame::Narrow(static_cast<double>(t.hue[i]) / 360.0 * 255.0);
        for (size_t i = 0; i < lightSat.size(); ++i) {
            const float light255 = frame::Narrow(static_cast<double>(t.light[i]) / 100.0 * 255.0);
            lightSat[i] = std::bit_cast<uint32_t>(light255) |
                          uint64_t{std::bit_cast<uint32_t>(t.sat[i])} << 32;
            satFifth[i] = static_cast<double>(t.sat[i]) / 5.0;
        }
    }
    static const SaturationTransferTables& Shared() {
        static const SaturationTransferTables tables;
        return tables;
    }
};

// Saturation transfer: the destination's hue and lightness with its
// saturation raised by a fifth of the sprite's, averaged with the sprite.
// The colour for the last pair of destination and sprite colours is kept.
struct SaturationTransferRule {
    static constexpr bool kBackground = false;
    Strength st;
    const HslDegreeTables* tables;
    explicit SaturationTransferRule(int32_t opacity)
        : st{opacity}, tables(&HslDegreeTables::Shared()) {}
    mutable uint64_t lastKey = UINT64_MAX;  // no pair yet
    mutable int32_t nb = 0, ng = 0, nr = 0;

    void Compute(const uint8_t* d, const uint8_t* s) const {
        const int32_t sb = s[0], sg = s[1], sr = s[2];
        const color::Hsl dh = HslOf(*tables, d[2], d[1], d[0]);
        const color::Hsl sh = HslOf(*tables, sr, sg, sb);
        const float sat =
            frame::Narrow(static_cast<double>(sh.s) / 5.0 + static_cast<double>(dh.s));
        const color::Rgb c = color::HslToRgb(dh.h, sat, dh.l);
        nb = (sb + c.b) / 2;
        ng = (sg + c.g) / 2;
        nr = (sr + c.r) / 2;
    }

    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        const uint64_t key = static_cast<uint64_t>(PixelKey(d)) << 24 | PixelKey(s);
        if (key != lastKey) {
            Compute(d, s);
            lastKey = key;
        }
        if (st.Full(a)) {
            d[0] = frame::LowByte(nb);
            d[1] = frame::LowByte(ng);
            d[2] = frame::LowByte(nr);
            return;
        }
        const int32_t w = st.Weight(a), iw = 255 - w;
        d[0] = frame::LowByte((d[0] * iw + w * nb) / 255);
        d[1] = frame::LowByte((d[1] * iw + w * ng) / 255);
        d[2] = frame::LowByte((d[2] * iw + w * nr) / 255);
    }
};

// Stroke record: the background's blue byte records per pixel whether the
// stroke has painted it. Unmarked pixels (below 40) take the sprite at full
// strength and are marked with their coverage; marked ones blend by coverage
// out of 256.
struct StrokeRecordRule {
    static constexpr bool kBackground = true;
    explicit StrokeRecordRule(int32_t) {}  // opacity is not used
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t* bg) const {
        if (a == 0) return;
        if (a <= 254 && bg[0] >= 40) {
            const int32_t ia = 256 - static_cast<int32_t>(a);
            for (int k = 0; k < 3; ++k)
                d[k] = frame::LowByte((static_cast<int32_t>(a) * s[k] + d[k] * ia) / 256);
            return;
        }
        for (int k = 0; k < 3; ++k) d[k] = s[k];
        // Read again: the background may be the destination just written.
        if (bg[0] < 40) bg[0] = static_cast<uint8_t>(a);
    }
};

// The highlight tint of covered pixels (coverage above 32): blue towards
// 255, green and red halved.
struct HighlightRule {
    static constexpr bool kBackground = false;
    void operator()(uint8_t* d, const uint8_t*, uint32_t a, uint8_t*) const {
        if (a <= 32) return;
        d[0] = frame::LowByte((d[0] + 510) / 3);
        d[1] = frame::LowByte(d[1] >> 1);
        d[2] = frame::LowByte(d[2] >> 1);
    }
};

// The blend modes: one row per mode value with its name in BlendMode, a
// short label, a one-line description and the rule that draws it. The public
// BlendMode constants, the table of labels and descriptions beside them and
// the dispatch below are all made from these rows, so a mode is added here
// (and in the golden rows of its test) and nowhere else. Each row is
//   X(Name, value, "label", "description", Rule)
// with Rule constructed from the call's opacity (0..255). Keep one string per
// field: the build reads the first four fields of every row.
// clang-format off
#define KIVREL_BLEND_MODE_TABLE(X) \
    X(Copy, 0, "copy", "the sprite", ChannelRule<Framed<CopyF>>) \
    X(Darken, 1, "darken", "per channel, the sprite where it is darker than the destination", ChannelRule<Framed<DarkenF>>) \
    X(Lighten, 2, "lighten", "per channel, the sprite where it is lighter than the destination", ChannelRule<Framed<LightenF>>) \
    X(Copy3, 3, "copy", "the sprite, as mode 0", ChannelRule<Framed<CopyF>>) \
    X(Copy4, 4, "copy", "the sprite, as mode 0", ChannelRule<Framed<CopyF>>) \
    X(Multiply, 5, "multiply", "destination times sprite / 255", ChannelRule<Framed<MultiplyF>>) \
    X(Add, 6, "add", "destination plus sprite, saturating at 255", ChannelRule<AddPolicy>) \
    X(Subtract, 7, "subtract", "sprite minus destination, floored at 0", ChannelRule<SubtractPolicy>) \
    X(LightPixelCopy, 8, "light-pixel copy", "the sprite's pixels of brightness 128 and above", BrightnessCopyRule<128, 255>) \
    X(DarkPixelCopy, 9, "dark-pixel copy", "the sprite's pixels of brightness 127 and below", BrightnessCopyRule<0, 127>) \
    X(MidToneCopy, 10, "mid-tone copy", "the sprite's pixels of brightness 65 to 191", BrightnessCopyRule<65, 191>) \
    X(And, 13, "AND", "destination AND sprite, bitwise", ChannelRule<Framed<AndF>>) \
    X(Or, 14, "OR", "destination OR sprite, bitwise", ChannelRule<Framed<OrF>>) \
    X(Xor, 15, "XOR", "destination XOR sprite, bitwise", ChannelRule<Framed<XorF>>) \
    X(FillBelowComplement, 16, "fill below complement", "per channel, the sprite where the destination is below 255 - sprite", ChannelRule<Framed<FillBelowComplementF>>) \
    X(FillAboveComplement, 17, "fill above complement", "per channel, the sprite where the destination is above 255 - sprite", ChannelRule<Framed<FillAboveComplementF>>) \
    X(SoftAdd, 20, "soft add", "SoftAdd(sprite, destination)", ChannelRule<Framed<BlendF<SoftAdd>>>) \
    X(Difference, 21, "difference", "ChangeBlendMode(sprite, destination)", ChannelRule<Framed<BlendF<ChangeBlendMode>>>) \
    X(Negation, 22, "negation", "NegativeBlendMode(sprite, destination)", ChannelRule<Framed<BlendF<NegativeBlendMode>>>) \
    X(Exclusion, 23, "exclusion", "ExceptionalBlendMode(sprite, destination)", ChannelRule<Framed<BlendF<ExceptionalBlendMode>>>) \
    X(ComboOnSprite, 24, "combination split on sprite", "Combo1BlendMode(sprite, destination)", ChannelRule<Framed<BlendF<Combo1BlendMode>>>) \
    X(ComboOnDestination, 25, "combination split on destination", "Combo2BlendMode(sprite, destination)", ChannelRule<Framed<BlendF<Combo2BlendMode>>>) \
    X(Divide, 26, "divide", "DivideBlendMode(sprite, destination)", TableRule<DivideBlendMode>) \
    X(Screen, 27, "screen", "ScreenBlendMode(sprite, destination)", TableRule<ScreenBlendMode>) \
    X(Overlay, 28, "overlay", "OverlayBlendMode(sprite, destination)", TableRule<OverlayBlendMode>) \
    X(Dodge, 29, "dodge", "DodgeBlendMode(sprite, destination)", TableRule<DodgeBlendMode>) \
    X(Burn, 30, "burn", "BurnBlendMode(sprite, destination)", TableRule<BurnBlendMode>) \
    X(HardLight, 31, "hard light", "HardLightBlendMode(sprite, destination)", TableRule<HardLightBlendMode>) \
    X(SoftLight, 32, "soft light", "SoftLightBlendMode(sprite, destination)", TableRule<SoftLightBlendMode>) \
    X(StrokeRecord, 200, "stroke record", "the sprite over pixels the stroke has not yet painted (recorded in the background's blue byte), blended by coverage out of 256 over the others; ignores opacity", StrokeRecordRule) \
    X(DarkerBrightnessPaint, 702, "darker-brightness paint", "the sprite where it is darker than the destination; destinations darker than 255 - opacity are not painted", BrightnessPaintRule<true>) \
    X(LighterBrightnessPaint, 703, "lighter-brightness paint", "the sprite where it is lighter than the destination; destinations lighter than opacity are not painted", BrightnessPaintRule<false>) \
    X(GreenKey, 704, "green key", "the sprite without its green-screen pixels (hue tolerance 258 - opacity), green spill reduced", GreenKeyRule) \
    X(SaturationTransfer, 1666, "saturation transfer", "the destination's hue and lightness with a fifth of the sprite's saturation added, averaged with the sprite", SaturationTransferRule)
// clang-format on

// Calls visit(rule) with the rule of blend mode `bmode`, or not at all for a
// mode that draws nothing. `opacity` must already lie in 0..255.
template <class Visit>
void DispatchMode(int32_t bmode, int32_t opacity, Visit&& visit) {
    switch (bmode) {
#define KIVREL_BLEND_MODE_CASE(name, value, label, description, ...) \
    case value: visit(__VA_ARGS__(opacity)); break;
        KIVREL_BLEND_MODE_TABLE(KIVREL_BLEND_MODE_CASE)
#undef KIVREL_BLEND_MODE_CASE
        default: break;  // draws nothing
    }
}

}  // namespace kivrel::compose::blend
