// Row kernels of the whole-image byte operations, compiled for every vector
// target and chosen at run time; each has its plain version beside it, the
// reference the tests compare every target with.
#pragma once

#include <cstdint>

namespace kivrel::whole_image {

// What a byte operation does with each byte v of a row and the byte k of
// the operand pattern for its position: byte i of the row takes byte
// i mod period (3 or 4) of the pattern, byte 0 lowest.
enum class ByteOp : int32_t {
    Xor,     // v ^ k
    And,     // v & k
    AddSat,  // min(v + k, 255)
    SubSat,  // max(v - k, 0)
};

// Applies op to bytes 0..n-1 of row.
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period);
void ByteOpRowReference(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern, int32_t period);

// Writes the grey byte, truncate(G*0.813 + B*0.176 + R*0.011) or, inverted,
// truncate(255 - that sum), to bytes 0..2 of `pixels` pixels of 3 or 4 bytes.
void GreyRow(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted);
// The same from the tables, one pixel at a time (the form without vectors).
void GreyRowScalar(uint8_t* row, int32_t pixels, int32_t pixelSize, bool inverted);

}  // namespace kivrel::whole_image
