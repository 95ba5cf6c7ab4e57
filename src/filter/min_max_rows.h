// Byte-wise minima and maxima of rows, the kernels of the minimum and
// maximum filters, in vector lanes for the best target the processor has.
// The plain loops (namespace `plain`) are the reference.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::filter {

// out[e] = the least (Max: greatest) of in[0][e] .. in[count - 1][e],
// count >= 1. `out` may be one of the inputs only when it is in[0].
void ExtremeOfRows(bool max, const uint8_t* const* in, int32_t count, uint8_t* out,
                   std::size_t len);

// a[e] = extreme(shared[e], top[e]), b[e] = extreme(shared[e], bottom[e]).
void ExtremeSplit(bool max, const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
                  uint8_t* a, uint8_t* b, std::size_t len);

// out[e] = extreme(a[e], b[e]); `out` may be `a` or `b`.
void ExtremeOfTwo(bool max, const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len);

namespace plain {
void ExtremeOfRows(bool max, const uint8_t* const* in, int32_t count, uint8_t* out,
                   std::size_t len);
void ExtremeSplit(bool max, const uint8_t* shared, const uint8_t* top, const uint8_t* bottom,
                  uint8_t* a, uint8_t* b, std::size_t len);
void ExtremeOfTwo(bool max, const uint8_t* a, const uint8_t* b, uint8_t* out, std::size_t len);
}  // namespace plain

}  // namespace kivrel::filter
