// The thirteen channel blend rules as inline functions of a sprite (top)
// value a and a background (bottom) value b, so the compositor's pixel loops
// can use them directly. The public member functions forward to these.
//
// Integer rules are evaluated in 32-bit signed arithmetic and keep the low
// 8 bits. Floating rules are evaluated in double, narrowed to single
// precision, clamped to 0..255 and truncated.
#pragma once

#include <cstdint>

#include "frame/numeric.h"

namespace kivrel::compose {

// Final step of every floating rule: narrow, clamp, truncate, keep 8 bits.
inline uint8_t FloatResult(double v) {
    float f = frame::Narrow(v);
    if (f < 0.0f) f = 0.0f;
    if (f > 255.0f) f = 255.0f;
    return static_cast<uint8_t>(frame::TruncUInt32(static_cast<double>(f)) & 255u);
}

inline uint8_t SoftAdd(int32_t a, int32_t b) {
    return frame::LowByte(255 - (((255 - a) * (255 - b)) >> 8));
}

inline uint8_t ChangeBlendMode(int32_t a, int32_t b) {
    return frame::LowByte(a > b ? a - b : b - a);
}

inline uint8_t NegativeBlendMode(int32_t a, int32_t b) {
    return frame::LowByte(255 - (a > b ? a - b : b - a));
}

inline uint8_t ExceptionalBlendMode(int32_t a, int32_t b) {
    return frame::LowByte((a - ((a * b) >> 7)) + b);
}

inline uint8_t Combo1BlendMode(int32_t a, int32_t b) {
    return frame::LowByte(a < 128 ? (a * b) >> 7 : 255 - (((255 - a) * (255 - b)) >> 7));
}

inline uint8_t Combo2BlendMode(int32_t a, int32_t b) {
    return frame::LowByte(b < 128 ? (a * b) >> 7 : 255 - (((255 - a) * (255 - b)) >> 7));
}

inline uint8_t DivideBlendMode(int32_t a, int32_t b) {
    return FloatResult(static_cast<double>(a) * 256.0 / (static_cast<double>(b) + 1.0));
}

inline uint8_t ScreenBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    return FloatResult(255.0 - ((255.0 - da) * (255.0 - db)) / 255.0);
}

inline uint8_t OverlayBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    const double rest = static_cast<float>(255 - b);
    return FloatResult((rest * (da * 2.0 / 255.0) + db) * (db / 255.0));
}

inline uint8_t DodgeBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    return FloatResult(db * 256.0 / ((255.0 - da) + 1.0));
}

inline uint8_t BurnBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    return FloatResult(255.0 - ((255.0 - db) * 256.0) / (da + 1.0));
}

// The upper branch subtracts the whole product from 255 before scaling by
// 1/256, so every a above 128 gives 254 or 255.
inline uint8_t HardLightBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    if (a > 128)
        return FloatResult(255.0 - (255.0 - ((da - 128.0) * 2.0) * (255.0 - db)) * 0.00390625);
    return FloatResult(((da * 2.0) * db) * 0.00390625);
}

inline uint8_t SoftLightBlendMode(int32_t a, int32_t b) {
    const double da = a, db = b;
    const double n = 255.0 - db;
    const double s = frame::Narrow(255.0 - ((255.0 - da) * n) / 255.0);
    return FloatResult(((s + n * da) / 255.0) * db);
}

}  // namespace kivrel::compose
