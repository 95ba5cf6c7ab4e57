// Numeric helpers with defined results for every input: narrowing to single
// precision, float-to-int truncation, wrap-around and rounding.
#pragma once

#include <cmath>
#include <cstdint>

namespace kivrel::frame {

// Narrows a double result to single precision (where a float is stored).
constexpr float Narrow(double v) { return static_cast<float>(v); }

// Truncates toward zero. NaN and values outside the int32 range give
// INT32_MIN, the value the x86 conversion instruction produces.
constexpr int32_t TruncInt32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Truncates toward zero to an unsigned 32-bit value; NaN and values outside
// the uint32 range give 0.
constexpr uint32_t TruncUInt32(double v) {
    if (!(v > -1.0 && v < 4294967296.0)) return 0;
    return static_cast<uint32_t>(v);
}

// Rounds to the nearest integer, ties to even; NaN and out of range as TruncInt32.
inline int32_t RoundHalfEven(double v) {
    const double r = v - std::remainder(v, 1.0);
    return TruncInt32(r);
}

// 32-bit wrap-around arithmetic.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Keeps the low 16 bits as a signed value (16-bit wrap-around).
constexpr int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Keeps the low 8 bits (a byte store without clamping).
constexpr uint8_t LowByte(int32_t v) { return static_cast<uint8_t>(v); }

// Clamps to 0..255.
constexpr uint8_t ClampByte(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace kivrel::frame
