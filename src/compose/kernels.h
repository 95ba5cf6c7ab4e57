// Row kernels of the zoomed blit's blend modes: a vector row per mode chosen
// once per call for the CPU at run time, and in namespace `reference` the
// plain rule it must equal byte for byte (what the tests compare every vector
// target with).
//
// Pixels are 3 bytes (blue, green, red); a mask's coverage is byte 0 of its
// pixel. The rows of one call must not share memory.
#pragma once

#include <cstdint>

namespace kivrel::compose {

// --- The blend modes of the zoomed blit ---

// The vector row of one mode: blends n sprite pixels into destination pixels
// d through the coverage of mask pixels m at `opacity` (0..255), as the
// mode's per-pixel rule does. Sprite and mask are sampled every `zoom`
// pixels (zoom >= 1): visited pixel j reads s and m at pixel j * zoom, and
// writes d at pixel j. `rule` points to the rule blend::DispatchMode gives
// for the mode the row was chosen for (the caller's own copy: a rule may keep
// the verdict for the last colour it saw).
using BlendRowFn = void (*)(const void* rule, uint8_t* d, const uint8_t* s, const uint8_t* m,
                            int64_t n, int32_t opacity, int64_t zoom);

// The best target's vector row of `bmode`, chosen once per call, or null
// when the mode has none. The per-channel modes (each channel's result
// depends only on the sprite and destination bytes of that channel and on
// the pixel's weight), the pair-table modes, the brightness copy and paint
// modes, the green key and the saturation transfer have one; other modes,
// and every mode without Highway, run their plain rule.
BlendRowFn ChooseBlendRow(int32_t bmode);

// One row of `bmode` through its vector row when it has one, else its plain
// rule (the tests' entry: a blit chooses the row once and calls it per row).
void BlendRow(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
              int32_t opacity, int64_t zoom);

namespace reference {
// The mode's per-pixel rule over the row, what every vector row must equal.
void BlendRow(int32_t bmode, uint8_t* d, const uint8_t* s, const uint8_t* m, int64_t n,
              int32_t opacity, int64_t zoom);
BlendRowFn ChooseBlendRow(int32_t bmode);  // null: no vector rows
}  // namespace reference

}  // namespace kivrel::compose
