// Bit patterns of floats and doubles, and bit-for-bit equality (any NaN
// equals any NaN), for the checks of the elementary functions.
#pragma once

#include <bit>
#include <cstdint>

namespace kivrel::test {

inline uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
inline float BitsFloat(uint32_t u) { return std::bit_cast<float>(u); }
inline uint64_t DoubleBits(double d) { return std::bit_cast<uint64_t>(d); }
inline double BitsDouble(uint64_t u) { return std::bit_cast<double>(u); }

// Equal bits, or both NaN.
inline bool Same(float a, float b) { return FloatBits(a) == FloatBits(b) || (a != a && b != b); }
inline bool Same(double a, double b) { return DoubleBits(a) == DoubleBits(b) || (a != a && b != b); }

}  // namespace kivrel::test
