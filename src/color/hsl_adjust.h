// The hue, saturation and lightness adjustment of one colour, and the same
// adjustment of every colour through tables made once per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/color_cache.h"
#include "color/hsl.h"
#include "color/hsl_kernels.h"
#include "color/hsl_tables.h"
#include "core/parallel.h"
#include "frame/numeric.h"

namespace kivrel::color {

// The three controls turned into factors (relative) or offsets (absolute).
struct Controls {
    float h, s, l;
};

inline Controls RelativeControls(int32_t phue, int32_t psat, int32_t plum) {
    return Controls{
        frame::Narrow(static_cast<double>(static_cast<float>(phue)) / 360.0 + 1.0),
        frame::Narrow(static_cast<double>(static_cast<float>(psat)) / 100.0 + 1.0),
        frame::Narrow(static_cast<double>(static_cast<float>(plum)) / 100.0 + 1.0)};
}

inline Controls AbsoluteControls(int32_t phue, int32_t psat, int32_t plum) {
    return Controls{static_cast<float>(phue),
                    frame::Narrow(static_cast<double>(static_cast<float>(psat)) / 255.0 * 100.0),
                    frame::Narrow(static_cast<double>(static_cast<float>(plum)) / 255.0 * 100.0)};
}

struct Scale {
    static float Apply(float v, float factor) {
        return frame::Narrow(static_cast<double>(v) * static_cast<double>(factor));
    }
};

struct Shift {
    static float Apply(float v, float offset) {
        return frame::Narrow(static_cast<double>(v) + static_cast<double>(offset));
    }
};

inline float ClampPercent(float v) { return v > 100.0f ? 100.0f : (v < 0.0f ? 0.0f : v); }

// The adjustment of each component, on the 0..255 scale: to degrees or
// percent, the control applied (saturation and lightness clamped to
// 0..100, hue wrapped one step each way; the conversion back wraps once
// more), and back to 0..255.
template <class Rule>
struct Adjustment {
    Controls k;

    float Hue(float h255) const {
        float h = Rule::Apply(FromInternal(h255, 360.0), k.h);
        if (h > 360.0f) h = frame::Narrow(static_cast<double>(h) - 360.0);
        if (h < 0.0f) h = frame::Narrow(static_cast<double>(h) + 360.0);
        return frame::Narrow(static_cast<double>(h) / 360.0 * 255.0);
    }
    float Percent(float v255, float control) const {
        const float v = ClampPercent(Rule::Apply(FromInternal(v255, 100.0), control));
        return frame::Narrow(static_cast<double>(v) / 100.0 * 255.0);
    }
    // The adjusted colour, channels 0..255.
    Rgb Convert(int32_t r, int32_t g, int32_t b) const {
        const Hsl in = RgbToHsl255(r, g, b);
        return Hsl255ToRgb(Hue(in.h), Percent(in.s, k.s), Percent(in.l, k.l));
    }
};

inline void Store(uint8_t* px, const Rgb& c) {
    px[0] = frame::LowByte(c.b);
    px[1] = frame::LowByte(c.g);
    px[2] = frame::LowByte(c.r);
}

// Adjusts one pixel at a time; the result depends on the colour alone, so
// recent results are cached.
template <class Rule>
class PixelAdjuster {
public:
    // `pixels`: how many pixels the adjuster serves.
    PixelAdjuster(Controls k, int64_t pixels) : adjust_{k}, cache_(pixels) {}

    void operator()(uint8_t* px) {
        Store(px, cache_.Get(ColorKey(px),
                             [&] { return adjust_.Convert(px[2], px[1], px[0]); }));
    }

private:
    Adjustment<Rule> adjust_;
    ColorCache<Rgb> cache_;
};

// The adjustment of every colour from two tables made for one call: the
// adjusted hue per hue slot, and per (max, min) slot either the grey level
// (adjusted saturation 0) or the two magnitudes of the conversion back.
// The last steps (the three channels from the magnitudes and the hue) run
// per pixel: in vector lanes, and one by one for what the lanes leave.
class TableAdjuster {
public:
    template <class Rule>
    TableAdjuster(const Adjustment<Rule>& a) : hue_(kHueSlots), range_(kRangeSlots) {
        const HslTables& t = SharedHslTables();
        // 256 slots to a row of work; every slot is written by one band only.
        core::ParallelFor(static_cast<int32_t>(kHueSlots >> 8), core::Grain(256 * 8),
                          [&](int32_t b, int32_t e) {
                              for (uint32_t slot = static_cast<uint32_t>(b) << 8;
                                   slot < static_cast<uint32_t>(e) << 8; ++slot)
                                  hue_[slot] = HslTables::HueSlotUsed(slot)
                                                   ? a.Hue(t.hue[slot])
                                                   : 0.0f;
                          });
        core::ParallelFor(256, core::Grain(256 * 8), [&](int32_t b, int32_t e) {
            for (uint32_t slot = static_cast<uint32_t>(b) << 8;
                 slot < static_cast<uint32_t>(e) << 8; ++slot) {
                if (!HslTables::RangeSlotUsed(slot)) continue;
                const float s = a.Percent(t.sat[slot], a.k.s);
                const float l = a.Percent(t.light[slot], a.k.l);
                if (s == 0.0f) {
                    range_[slot] = Pack(kGrey, GreyLevel(l));
                } else {
                    // s and l lie in 0..255: the magnitudes in -511..511.
                    const Magnitudes m = MagnitudesOf(s, l);
                    range_[slot] = Pack(m.mag1, m.mag2);
                }
            }
        });
        for (int32_t v = 0; v < kChannelSpan; ++v)
            channel_[v] = static_cast<uint8_t>(ChannelFromHueValue(v + kChannelLow));
    }

    void operator()(uint8_t* px) const { Row(px, 1, 3); }

    // Adjusts `pixels` pixels of `pixelSize` bytes from `row` on: 3- and
    // 4-byte pixels in vector lanes; the rest (a row's last pixels, sample
    // walks, targets without lanes) with the slots looked up in batches.
    void Row(uint8_t* row, int32_t pixels, int32_t pixelSize) const {
        if (pixelSize == 3 || pixelSize == 4) {
            const int32_t done = AdjustRowLanes(row, pixels, pixelSize, hue_.data(), range_.data());
            row += static_cast<std::ptrdiff_t>(done) * pixelSize;
            pixels -= done;
        }
        constexpr int32_t kBatch = 64;
        float h[kBatch];
        int32_t mag1[kBatch], mag2[kBatch], red[kBatch], green[kBatch], blue[kBatch];
        bool grey[kBatch];
        for (int32_t start = 0; start < pixels; start += kBatch) {
            const int32_t n = pixels - start < kBatch ? pixels - start : kBatch;
            uint8_t* first = row + static_cast<std::ptrdiff_t>(start) * pixelSize;
            for (int32_t i = 0; i < n; ++i) {
                const uint8_t* px = first + static_cast<std::ptrdiff_t>(i) * pixelSize;
                const int32_t r = px[2], g = px[1], b = px[0];
                const Range m = Unpack(range_[RangeSlot(r, g, b)]);
                h[i] = hue_[HueSlot(r, g, b)];
                // A grey keeps its level in mag2; its lanes compute a value left unused.
                grey[i] = m.mag1 == kGrey;
                mag1[i] = grey[i] ? 0 : m.mag1;
                mag2[i] = m.mag2;
            }
            HueValues(h, mag1, mag2, n, red, green, blue);
            for (int32_t i = 0; i < n; ++i) {
                uint8_t* px = first + static_cast<std::ptrdiff_t>(i) * pixelSize;
                if (grey[i]) {
                    px[0] = px[1] = px[2] = static_cast<uint8_t>(mag2[i]);
                } else {
                    px[2] = Channel(red[i]);
                    px[1] = Channel(green[i]);
                    px[0] = Channel(blue[i]);
                }
            }
        }
    }

private:
    struct Range {
        int32_t mag1, mag2;
    };
    static constexpr int32_t kGrey = -32768;  // no magnitude is this low
    // Magnitude 1 in the low 16 bits, magnitude 2 in the high 16 bits.
    static int32_t Pack(int32_t mag1, int32_t mag2) {
        return static_cast<int32_t>((static_cast<uint32_t>(mag1) & 0xFFFFu) |
                                    static_cast<uint32_t>(mag2) << 16);
    }
    static Range Unpack(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return Range{static_cast<int16_t>(static_cast<uint16_t>(u)),
                     static_cast<int16_t>(static_cast<uint16_t>(u >> 16))};
    }
    // ChannelFromHueValue for the values HueToRgb gives here (between the
    // magnitudes, which lie in -511..511), computed directly outside.
    static constexpr int32_t kChannelLow = -1024;
    static constexpr int32_t kChannelSpan = 2048;

    uint8_t Channel(int32_t v) const {
        const uint32_t i = static_cast<uint32_t>(v) - static_cast<uint32_t>(kChannelLow);
        return i < static_cast<uint32_t>(kChannelSpan)
                   ? channel_[i]
                   : static_cast<uint8_t>(ChannelFromHueValue(v));
    }

    std::vector<float> hue_;
    std::vector<int32_t> range_;
    uint8_t channel_[kChannelSpan];
};

}  // namespace kivrel::color
