// Row kernels of the masked sprite blit and the bitmap arithmetic: a vector
// version chosen for the CPU at run time, and in namespace `reference` the
// plain loop it must equal byte for byte (what the tests compare every
// vector target with, and what runs without Highway).
//
// Pixels are 3 bytes (blue, green, red) unless a pixel size is given; a
// mask's coverage is byte 0 of its pixel. The rows of one call must not share
// memory, except where a kernel says otherwise.
#pragma once

#include <cstdint>

namespace kivrel::blits {

// --- The weighted copy of the masked sprite blit, at unit step ---

// Full coverage copies the sprite, none leaves the destination, partial
// coverage mixes sprite and background b out of 256. b may be d itself.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n);

// Full coverage copies the sprite; anything less leaves the destination.
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n);

// --- Bitmap arithmetic on pixels of 3 or 4 bytes (a fourth byte stays) ---

// p = min(p + q, 255) per colour byte.
void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
// p = max(p - q, 0) per colour byte.
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);

namespace reference {
// The copies also walk every `step`-th pixel of all four rows (step >= 1),
// which is how the blit visits a zoomed-out sprite, or rows that share
// memory, one pixel after the other.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n, int64_t step = 1);
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
                         int64_t step = 1);
void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
}  // namespace reference

}  // namespace kivrel::blits
