// Row kernels of the blits and the bitmap arithmetic: a vector version chosen
// for the CPU at run time, and beside each the plain loop it must equal byte
// for byte (the reference the tests compare every vector target with).
//
// Pixels are 3 bytes (blue, green, red) unless a pixel size is given; a
// mask's coverage is byte 0 of its pixel. The rows of one call must not share
// memory, except where a kernel says otherwise.
#pragma once

#include <cstdint>

namespace kivrel::compose {

// --- The blend modes of the zoomed blit ---

// Whether `bmode` has a vector row: the per-channel modes (each channel's
// result depends only on the sprite and destination bytes of that channel
// and on the pixel's weight), the pair-table modes and the brightness copy
// and paint modes. Other modes run their plain rule.
bool HasBlendRow(int32_t bmode);
// Blends n sprite pixels into destination pixels d through the coverage of
// mask pixels m at `opacity` (0..255), as the mode's per-pixel rule does.
// Sprite and mask are sampled every `zoom` pixels (zoom >= 1): visited
// pixel j reads s and m at pixel j * zoom, and writes d at pixel j.
void BlendRow(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
              int32_t opacity, int64_t zoom);
void BlendRowReference(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
                       int32_t opacity, int64_t zoom);

// --- The weighted copy of the masked sprite blit, at unit step ---

// Full coverage copies the sprite, none leaves the destination, partial
// coverage mixes sprite and background b out of 256. b may be d itself.
void WeightedCopyRow(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                     int64_t n);
void WeightedCopyRowReference(uint8_t* d, const uint8_t* b, const uint8_t* s, const uint8_t* m,
                              int64_t n);

// Full coverage copies the sprite; anything less leaves the destination.
void FullCoverageCopyRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n);
void FullCoverageCopyRowReference(uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n);

// --- Bitmap arithmetic on pixels of 3 or 4 bytes (a fourth byte stays) ---

// p = min(p + q, 255) per colour byte.
void AddRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
void AddRowReference(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
// p = max(p - q, 0) per colour byte.
void SubRow(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);
void SubRowReference(uint8_t* p, const uint8_t* q, int64_t pixels, int32_t pixelSize);

}  // namespace kivrel::compose
