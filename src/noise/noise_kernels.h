// The row kernel of the noise operations that draw once per pixel: the
// generator advanced several lanes at a time (lane j of a vector of L lanes
// runs j + 1 steps ahead of the row position, and every lane then steps L
// at a time with the jumped-ahead constants), so the draws are the same, in
// the same order, as one step per pixel. Compiled for every vector target
// and chosen at run time; the plain version beside it is the reference.
#pragma once

#include <cstdint>

namespace kivrel::noise {

// What a draw (0..32767) does to the channels it touches: kMiss leaves them,
// otherwise the entry holds K (bits 0..23) and s (bits 24..31) and each
// channel byte b becomes floor(b * K / 2^s).
constexpr uint32_t kMiss = 0xFFFFFFFFu;

// The entry for a hit with factor k in [0, 1]: b * k in double, truncated,
// equals floor(b * K / 2^s) for every byte b (k = K / 2^s exactly, with
// K < 2^24 holding the float's mantissa; s above 31 leaves 0 for every byte).
uint32_t HitEntry(float k);

// Draws once per pixel of the row (pixels of pixelSize bytes) from *state,
// leaving *state after the last draw, and applies entries[draw] to channel
// `channel` of the pixel, or to bytes 0..2 when channel < 0.
void NoiseRow(uint8_t* row, int32_t pixels, int32_t pixelSize, int32_t channel,
              const uint32_t* entries, uint32_t* state);
namespace reference {
// The plain loop every vector target must equal (and what runs without Highway).
void NoiseRow(uint8_t* row, int32_t pixels, int32_t pixelSize, int32_t channel,
              const uint32_t* entries, uint32_t* state);
}  // namespace reference

}  // namespace kivrel::noise
