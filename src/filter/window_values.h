// Row kernels of the sliding-window engine and the edge and sharpening
// values, in vector lanes for the best target the processor has; the plain
// loops (namespace `plain`) are the reference.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::filter {

// Column sums of the window: sums[e] += add[e], less drop[e] unless drop is
// null. Arithmetic wraps at the width of `sums`.
void UpdateColumnSums(uint16_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len);
void UpdateColumnSums(uint32_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len);
void UpdateColumnSums(uint32_t* sums, const uint32_t* add, const uint32_t* drop, std::size_t len);

// dst[e] = keep[e] ? dst[e] : out[e], keep[e] being 0 or 0xFF.
void MergeKept(uint8_t* dst, const uint8_t* out, const uint8_t* keep, std::size_t len);

// bytes[e] = clamp(sums[e] - n2 bytes[e]) to 0..255, the difference taken
// modulo 2^32 as a signed value.
void EdgeBytes(uint8_t* bytes, const uint32_t* sums, uint32_t n2, std::size_t len);
// The same where sums[e] and n2 x 255 stay below 2^16.
void EdgeBytes(uint8_t* bytes, const uint16_t* sums, uint32_t n2, std::size_t len);

// The sharpening quotient without a division: with v = base - q factor + s
// modulo 2^32 (q = bytes[e], s = sums[e]), bytes[e] = floor(min(a, cap) m
// / 2^k) where v has the sign of the level (a = v, or -v when `positive` is
// false), else 0.
struct SharpDivision {
    uint32_t base, factor, cap, m, k;
    bool positive;
};
void SharpBytes(uint8_t* bytes, const uint32_t* sums, const SharpDivision& f, std::size_t len);

namespace plain {
void UpdateColumnSums(uint16_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len);
void UpdateColumnSums(uint32_t* sums, const uint16_t* add, const uint16_t* drop, std::size_t len);
void UpdateColumnSums(uint32_t* sums, const uint32_t* add, const uint32_t* drop, std::size_t len);
void MergeKept(uint8_t* dst, const uint8_t* out, const uint8_t* keep, std::size_t len);
void EdgeBytes(uint8_t* bytes, const uint32_t* sums, uint32_t n2, std::size_t len);
void EdgeBytes(uint8_t* bytes, const uint16_t* sums, uint32_t n2, std::size_t len);
void SharpBytes(uint8_t* bytes, const uint32_t* sums, const SharpDivision& f, std::size_t len);
}  // namespace plain

}  // namespace kivrel::filter
