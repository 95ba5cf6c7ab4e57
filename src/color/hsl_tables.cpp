// The RGB to HSL conversion tables: which slots a colour can reach, a
// representative colour per slot, and the tables themselves (hue per maximum
// channel and two differences, saturation and lightness per maximum and
// minimum, in float and as truncated bytes), built once per process.

#include "color/hsl_tables.h"

namespace kivrel::color {

Rgb HslTables::HueColor(uint32_t slot) {
    const auto x = static_cast<int32_t>(slot >> 8 & 255u);
    const auto y = static_cast<int32_t>(slot & 255u);
    switch (slot >> 16) {
        case 0: return Rgb{255, 255 - y, 255 - x};   // red is the maximum
        case 1: return Rgb{255 - x, 255, 255 - y};   // green, above blue
        default: return Rgb{255 - y, 255 - x, 255};  // blue
    }
}

bool HslTables::HueSlotUsed(uint32_t slot) {
    const uint32_t x = slot >> 8 & 255u, y = slot & 255u;
    switch (slot >> 16) {
        case 0: return x != 0 && y != 0;
        case 1: return y != 0;
        case 2: return true;
        default: return false;
    }
}

Rgb HslTables::RangeColor(uint32_t slot) {
    const auto mx = static_cast<int32_t>(slot >> 8);
    const auto mn = static_cast<int32_t>(slot & 255u);
    return Rgb{mx, mn, mn};
}

namespace {

HslTables Build() {
    HslTables t;
    t.hue.assign(kHueSlots, 0.0f);
    t.sat.assign(kRangeSlots, 0.0f);
    t.light.assign(kRangeSlots, 0.0f);
    for (uint32_t slot = 0; slot < kHueSlots; ++slot) {
        if (!HslTables::HueSlotUsed(slot)) continue;
        const Rgb c = HslTables::HueColor(slot);
        t.hue[slot] = RgbToHsl255(c.r, c.g, c.b).h;
    }
    for (uint32_t slot = 0; slot < kRangeSlots; ++slot) {
        if (!HslTables::RangeSlotUsed(slot)) continue;
        const Rgb c = HslTables::RangeColor(slot);
        const Hsl v = RgbToHsl255(c.r, c.g, c.b);
        t.sat[slot] = v.s;
        t.light[slot] = v.l;
    }
    const auto toByte = [](const std::vector<float>& v) {
        std::vector<uint8_t> b(v.size());
        for (size_t i = 0; i < v.size(); ++i) b[i] = frame::LowByte(frame::TruncInt32(v[i]));
        return b;
    };
    t.hueByte = toByte(t.hue);
    t.satByte = toByte(t.sat);
    t.lightByte = toByte(t.light);
    t.hueBytePadded = t.hueByte;
    t.hueBytePadded.resize(t.hueByte.size() + 3, 0);
    t.rangeBytePadded.assign(kRangeSlots + 1, 0);
    for (uint32_t slot = 0; slot < kRangeSlots; ++slot)
        t.rangeBytePadded[slot] = static_cast<uint16_t>(t.satByte[slot] | t.lightByte[slot] << 8);
    return t;
}

}  // namespace

const HslTables& SharedHslTables() {
    static const HslTables tables = Build();
    return tables;
}

}  // namespace kivrel::color
