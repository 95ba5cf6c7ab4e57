// The wand's per-pixel brightness window over up to 64 pixels at a time: a
// vector version chosen for the CPU at run time, and the plain loop it must
// equal bit for bit.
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

}  // namespace kivrel::select
