// The row kernel of the three-table tone adjustment: bytes 0, 1 and 2 of each
// pixel (blue, green, red) through their own 256-entry tables, a fourth byte
// kept. Compiled for every vector target and chosen at run time; the plain
// loop is kept beside it as the reference.
#pragma once

#include <cstdint>

namespace kivrel::color {

struct ChannelTables {
    const uint8_t* blue;
    const uint8_t* green;
    const uint8_t* red;
};

// Maps `pixels` pixels of `pixelSize` (3 or 4) bytes from `row` on. The
// tables are read before any byte is written: they must not lie in the row.
void LutRow(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t);

// The same one byte at a time, reading each table entry after the bytes
// before it are stored (the reference, and the walk for tables that may lie
// inside the image).
void LutRowPlain(uint8_t* row, int32_t pixels, int32_t pixelSize, const ChannelTables& t);

}  // namespace kivrel::color
