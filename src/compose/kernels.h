// Row kernels of the zoomed blit's blend modes: a vector version chosen for
// the CPU at run time, and beside it the plain rule it must equal byte for
// byte (the reference the tests compare every vector target with).
//
// Pixels are 3 bytes (blue, green, red); a mask's coverage is byte 0 of its
// pixel. The rows of one call must not share memory.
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

}  // namespace kivrel::compose
