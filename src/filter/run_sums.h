// The 16-bit run sums of the sliding-window engine in vector lanes, for the
// best target the processor has. RunSums16<C> (sliding_window.h) is the
// reference: the same doubling forms, the same tables, the same sums.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::filter {

// RunSums16<c>(line, outLen, n, out, scratch, scratchLen) for c of 1, 3 or 4
// lanes per pixel: sums[e] = line[e] + line[e + c] + ... + line[e + (n - 1) c],
// n from 1 to 257. Returns `out` or one of the scratches.
const uint16_t* RunSums16Lanes(const uint8_t* line, std::size_t outLen, int32_t n, int32_t c,
                               uint16_t* out, uint16_t* scratch, std::size_t scratchLen);

}  // namespace kivrel::filter
