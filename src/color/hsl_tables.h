// The RGB to HSL conversion as tables, for pixel loops over large images.
//
// On the 0..255 scale, lightness depends on max + min alone, saturation on
// max and min alone, and hue on which channel is the maximum (the last of
// red, green, blue equal to it) and the two differences from the maximum:
// every step of the conversion works on those differences and on
// max - min, which is the larger of the two. So one conversion of a
// representative colour per (max, min) and per (maximum channel,
// difference, difference) gives the exact result for every colour with those
// values. The tables are built once per process.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "color/hsl.h"

namespace kivrel::color {

// The hue table slot of a colour: maximum channel (0 red, 1 green, 2 blue)
// in bits 16..17, the two differences from the maximum in bits 8..15 and 0..7.
inline uint32_t HueSlot(int32_t r, int32_t g, int32_t b) {
    // All three candidates, then a choice without branches: which channel
    // is the maximum changes from pixel to pixel in noisy pictures.
    const auto slot = [](uint32_t from, int32_t x, int32_t y) {
        return from << 16 | (static_cast<uint32_t>(x) & 255u) << 8 | (static_cast<uint32_t>(y) & 255u);
    };
    const uint32_t fromBlue = slot(2, b - g, b - r);
    const uint32_t fromGreen = slot(1, g - r, g - b);
    const uint32_t fromRed = slot(0, r - b, r - g);
    // Masks of all ones or zero, merged with bit operations (compilers turn
    // a choice between the candidates back into branches).
    const uint32_t blue = 0u - static_cast<uint32_t>((b >= r) & (b >= g));
    const uint32_t green = 0u - static_cast<uint32_t>(g >= r);
    const uint32_t other = fromRed ^ ((fromRed ^ fromGreen) & green);
    return other ^ ((other ^ fromBlue) & blue);
}
constexpr uint32_t kHueSlots = 3u << 16;

// The (max, min) slot of a colour.
inline uint32_t RangeSlot(int32_t r, int32_t g, int32_t b) {
    const int32_t mx = std::max(std::max(r, g), b);
    const int32_t mn = std::min(std::min(r, g), b);
    return static_cast<uint32_t>(mx) << 8 | static_cast<uint32_t>(mn);
}
constexpr uint32_t kRangeSlots = 1u << 16;

struct HslTables {
    std::vector<float> hue;  // by HueSlot: RgbToHsl255(...).h
    std::vector<float> sat;  // by RangeSlot (min <= max): RgbToHsl255(...).s
    std::vector<float> light;  // by RangeSlot (min <= max): RgbToHsl255(...).l
    // The same truncated to bytes (the low byte of the truncation).
    std::vector<uint8_t> hueByte, satByte, lightByte;
    // For 4-byte reads at any slot: hueByte followed by 3 zero bytes, and
    // satByte | lightByte << 8 by RangeSlot followed by one zero entry.
    std::vector<uint8_t> hueBytePadded;
    std::vector<uint16_t> rangeBytePadded;

    // The colour a slot stands for (any colour with that slot converts alike).
    static Rgb HueColor(uint32_t slot);
    static Rgb RangeColor(uint32_t slot);
    // Whether a slot belongs to some colour.
    static bool HueSlotUsed(uint32_t slot);
    static bool RangeSlotUsed(uint32_t slot) { return (slot & 255u) <= (slot >> 8); }

    Hsl Get(int32_t r, int32_t g, int32_t b) const {
        const uint32_t range = RangeSlot(r, g, b);
        return Hsl{hue[HueSlot(r, g, b)], sat[range], light[range]};
    }
};

// The process-wide tables, built on first use.
const HslTables& SharedHslTables();

}  // namespace kivrel::color
