// Helpers shared by the blits that walk every image as 3-byte pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/frame.h"

namespace kivrel::frame {

// 3-byte pixels in a row of the image: its width, or none when the rows of
// an unusual format are shorter than width x 3 bytes, so that such an image
// is left alone (and read nowhere) like everywhere else in the library.
inline int32_t Pixels24(const SourceView& img) {
    return img.RowsHold(3) ? img.width : 0;
}

// Integer division rounding toward plus infinity, for a positive divisor.
constexpr int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// A half-open range lo <= i < hi of region indices; empty when lo >= hi.
// Held in 64 bits so that intersecting it with any image extent cannot overflow.
struct Range {
    int64_t lo, hi;

    bool Empty() const { return lo >= hi; }
    // Keeps the indices i for which lo2 <= offset + step * i < hi2 (step > 0),
    // that is, whose position lies inside an image extent.
    void Within(int64_t offset, int64_t lo2, int64_t hi2, int64_t step = 1) {
        lo = std::max(lo, CeilDiv(lo2 - offset, step));
        hi = std::min(hi, CeilDiv(hi2 - offset, step));
    }
    // Number of indices visited from lo in steps of `step`.
    int64_t Count(int64_t step = 1) const { return Empty() ? 0 : (hi - lo + step - 1) / step; }
};

// The region of a masked blit, columns 0..wid-1 and rows 0..hgt (the last
// row index is inclusive), cut to the pixels (c, r) that every image it
// reads or writes covers.
struct BlitRegion {
    Range cols, rows;

    BlitRegion(int64_t wid, int64_t hgt) : cols{0, wid}, rows{0, hgt + 1} {}
    bool Empty() const { return cols.Empty() || rows.Empty(); }
    // Keeps the pixels whose position (x + c, y + r) lies inside the image,
    // taken as 3-byte pixels; `scale` times its extent when the image shows
    // the region reduced by that factor.
    void Within(const SourceView& img, int64_t x, int64_t y, int64_t scale = 1) {
        cols.Within(x, 0, int64_t{Pixels24(img)} * scale);
        rows.Within(y, 0, int64_t{img.height} * scale);
    }
};

}  // namespace kivrel::frame
