// The per-pixel rules of the zoomed masked blit, one small functor per blend
// mode, and the dispatch that picks a mode's rule once per call.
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
#include <cstddef>
#include <cstdint>

#include "color/hsl.h"
#include "compose/blend_functions.h"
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
template <uint8_t (*Fn)(int32_t, int32_t)>
const uint8_t* PairTable() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (int32_t s = 0; s < 256; ++s)
            for (int32_t d = 0; d < 256; ++d) t[static_cast<size_t>(s * 256 + d)] = Fn(s, d);
        return t;
    }();
    return table.data();
}

// A per-channel mode whose result F(S, D) is looked up in a pair table.
struct TableRule {
    static constexpr bool kBackground = false;
    Strength st;
    const uint8_t* table;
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

// Sprite brightness: (B * 0.011 + G * 0.813) + R * 0.176, truncated.
inline uint32_t SpriteBrightness(const uint8_t* s) {
    const double b = s[0], g = s[1], r = s[2];
    return frame::TruncUInt32((b * 0.011 + g * 0.813) + r * 0.176) & 255u;
}

// Destination brightness, green term first: (G * 0.813 + B * 0.011) + R * 0.176.
inline uint32_t DestinationBrightness(const uint8_t* d) {
    const double b = d[0], g = d[1], r = d[2];
    return frame::TruncUInt32((g * 0.813 + b * 0.011) + r * 0.176) & 255u;
}

// Copies only sprite pixels whose brightness passes a test; the rest are left.
template <int32_t kLow, int32_t kHigh>
struct BrightnessCopyRule {
    static constexpr bool kBackground = false;
    ChannelRule<Framed<CopyF>> copy;
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t* bg) const {
        if (a == 0) return;
        const int32_t ls = static_cast<int32_t>(SpriteBrightness(s));
        if (ls < kLow || ls > kHigh) return;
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
    void operator()(uint8_t* d, const uint8_t* s, uint32_t a, uint8_t*) const {
        if (a == 0) return;
        const int32_t ls = static_cast<int32_t>(SpriteBrightness(s));
        int32_t ld = static_cast<int32_t>(DestinationBrightness(d));
        if (kDarker) {
            if (ld < 255 - opacity) ld = 0;
            if (ls >= ld) return;
        } else {
            if (ld > opacity) ld = 255;
            if (ls <= ld) return;
        }
        if (a == 255) {
            for (int k = 0; k < 3; ++k) d[k] = s[k];
            return;
        }
        const int32_t ia = 255 - static_cast<int32_t>(a);
        for (int k = 0; k < 3; ++k)
            d[k] = frame::LowByte((d[k] * ia + s[k] * static_cast<int32_t>(a)) / 255);
    }
};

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
    float t;   // hue tolerance, float(258 - opacity)
    float t2;  // spill tolerance, float(t + 20)
    struct Verdict {
        bool keyed = false;
        bool reduce = false;
    };
    mutable uint32_t lastKey = UINT32_MAX;  // no colour yet
    mutable Verdict last;

    explicit GreenKeyRule(int32_t opacity)
        : t(static_cast<float>(258 - opacity)), t2(static_cast<float>(t + 20.0f)) {}

    Verdict Classify(const uint8_t* s) const {
        const color::Hsl hsl = color::RgbToHsl(s[2], s[1], s[0]);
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
        if (last.reduce) {
            const double spill = static_cast<float>(255 - s[1]);
            m = static_cast<int32_t>(frame::TruncUInt32(spill / 255.0 * m) & 255u);
        }
        if (m > 254) {
            for (int k = 0; k < 3; ++k) d[k] = s[k];
            return;
        }
        const int32_t im = 255 - m;
        for (int k = 0; k < 3; ++k) d[k] = frame::LowByte((d[k] * im + m * s[k]) / 255);
    }
};

// Saturation transfer: the destination's hue and lightness with its
// saturation raised by a fifth of the sprite's, averaged with the sprite.
// The colour for the last pair of destination and sprite colours is kept.
struct SaturationTransferRule {
    static constexpr bool kBackground = false;
    Strength st;
    mutable uint64_t lastKey = UINT64_MAX;  // no pair yet
    mutable int32_t nb = 0, ng = 0, nr = 0;

    void Compute(const uint8_t* d, const uint8_t* s) const {
        const int32_t sb = s[0], sg = s[1], sr = s[2];
        const color::Hsl dh = color::RgbToHsl(d[2], d[1], d[0]);
        const color::Hsl sh = color::RgbToHsl(sr, sg, sb);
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

// Calls visit(rule) with the rule of blend mode `bmode`, or not at all for a
// mode that draws nothing. `opacity` must already lie in 0..255.
template <class Visit>
void DispatchMode(int32_t bmode, int32_t opacity, Visit&& visit) {
    const Strength st{opacity};
    switch (bmode) {
        case 0:
        case 3:
        case 4: visit(ChannelRule<Framed<CopyF>>{st}); break;
        case 1: visit(ChannelRule<Framed<DarkenF>>{st}); break;
        case 2: visit(ChannelRule<Framed<LightenF>>{st}); break;
        case 5: visit(ChannelRule<Framed<MultiplyF>>{st}); break;
        case 6: visit(ChannelRule<AddPolicy>{st}); break;
        case 7: visit(ChannelRule<SubtractPolicy>{st}); break;
        case 8: visit(BrightnessCopyRule<128, 255>{{st}}); break;
        case 9: visit(BrightnessCopyRule<0, 127>{{st}}); break;
        case 10: visit(BrightnessCopyRule<65, 191>{{st}}); break;
        case 13: visit(ChannelRule<Framed<AndF>>{st}); break;
        case 14: visit(ChannelRule<Framed<OrF>>{st}); break;
        case 15: visit(ChannelRule<Framed<XorF>>{st}); break;
        case 16: visit(ChannelRule<Framed<FillBelowComplementF>>{st}); break;
        case 17: visit(ChannelRule<Framed<FillAboveComplementF>>{st}); break;
        case 20: visit(ChannelRule<Framed<BlendF<SoftAdd>>>{st}); break;
        case 21: visit(ChannelRule<Framed<BlendF<ChangeBlendMode>>>{st}); break;
        case 22: visit(ChannelRule<Framed<BlendF<NegativeBlendMode>>>{st}); break;
        case 23: visit(ChannelRule<Framed<BlendF<ExceptionalBlendMode>>>{st}); break;
        case 24: visit(ChannelRule<Framed<BlendF<Combo1BlendMode>>>{st}); break;
        case 25: visit(ChannelRule<Framed<BlendF<Combo2BlendMode>>>{st}); break;
        case 26: visit(TableRule{st, PairTable<DivideBlendMode>()}); break;
        case 27: visit(TableRule{st, PairTable<ScreenBlendMode>()}); break;
        case 28: visit(TableRule{st, PairTable<OverlayBlendMode>()}); break;
        case 29: visit(TableRule{st, PairTable<DodgeBlendMode>()}); break;
        case 30: visit(TableRule{st, PairTable<BurnBlendMode>()}); break;
        case 31: visit(TableRule{st, PairTable<HardLightBlendMode>()}); break;
        case 32: visit(TableRule{st, PairTable<SoftLightBlendMode>()}); break;
        case 200: visit(StrokeRecordRule{}); break;
        case 702: visit(BrightnessPaintRule<true>{opacity}); break;
        case 703: visit(BrightnessPaintRule<false>{opacity}); break;
        case 704: visit(GreenKeyRule(opacity)); break;
        case 1666: visit(SaturationTransferRule{st}); break;
        default: break;  // draws nothing
    }
}

}  // namespace kivrel::compose::blend
