// The wand's per-pixel brightness window over up to 64 pixels at a time (or
// a row piece of any length, a word of bits per 64 pixels), and the marking
// of runs of selected pixels: vector versions chosen for the CPU at run
// time, and the plain loops they must equal bit for bit.
#pragma once

#include <cstdint>

namespace kivrel::select {

// Pixels are 3 bytes (blue, green, red), n <= 64. Sets bit i of
//   *open    when byte 0 of selection pixel i is 0,
//   *inside  when the sum 11 B + 813 G + 176 R of picture pixel i lies in
//            [first, first + span),
//   *edge    when that sum equals first or first + span;
// other bits 0. first and span lie in 0 .. 300000.
struct WindowBits {
    uint64_t open = 0, inside = 0, edge = 0;
};
WindowBits BrightnessBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t first,
                          int32_t span);
WindowBits BrightnessBitsReference(const uint8_t* src, const uint8_t* des, int32_t n,
                                   int32_t first, int32_t span);

// The same bits for n >= 0 pixels, word j for pixels 64 j .. 64 j + 63
// (bits past the last pixel 0): (n + 63) / 64 words in each array. The
// first `readable` >= n pixels of src and des may be read.
void BrightnessRowBits(const uint8_t* src, const uint8_t* des, int32_t n, int32_t readable,
                       int32_t first, int32_t span, uint64_t* open, uint64_t* inside,
                       uint64_t* edge);
void BrightnessRowBitsReference(const uint8_t* src, const uint8_t* des, int32_t n,
                                int32_t readable, int32_t first, int32_t span, uint64_t* open,
                                uint64_t* inside, uint64_t* edge);

// Sets byte 0 of each of n >= 0 consecutive 3-byte pixels from des to 255,
// leaving the other bytes as they are; touches no byte outside the n pixels.
void MarkFirstBytes(uint8_t* des, int32_t n);
void MarkFirstBytesReference(uint8_t* des, int32_t n);

}  // namespace kivrel::select
