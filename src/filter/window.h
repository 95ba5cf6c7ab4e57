// Window geometry shared by the neighbourhood filters: the square-window
// interior of a rectangle (box blur, edge and sharpening filters) and the
// source/destination pair of the whole-image window filters (convolution,
// median, minimum and maximum).
#pragma once

#include <kivrel/bitmap.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "frame/frame.h"
#include "frame/numeric.h"

namespace kivrel::filter {

// The interior of a rectangle that an N x N window fills: output columns
// x .. x + cols - 1 and rows y .. y + rows - 1, where x and y lie a + 1 inside
// the rectangle's left and top sides and cols = width - N, rows = height - N.
// The window of output pixel (u, v) covers columns u - a .. u - a + N - 1 and
// rows v - a .. v - a + N - 1.
struct BoxArea {
    int32_t n = 1;     // window size
    int32_t a = 0;     // reach of the window left of and above its pixel
    int32_t x = 0;     // first output column
    int32_t y = 0;     // first output row
    int32_t cols = 0;  // output columns (none when <= 0)
    int32_t rows = 0;  // output rows (none when <= 0)
    bool Empty() const { return cols <= 0 || rows <= 0; }
};

// The rectangle xin, yin, wi x he is first clipped to the image; a window
// size below 1 counts as 1.
BoxArea MakeBoxArea(const frame::ImageView& img, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                    int32_t filterSize);

// Source and destination of a whole-image window filter, both walked as
// 3-byte pixels. Destination pixels (x, y) with x < cols and y < rows are
// filtered; window cells are tested against the source's own size.
struct WindowPair {
    const frame::ImageView* src = nullptr;
    const frame::ImageView* des = nullptr;
    int32_t cols = 0;
    int32_t rows = 0;
};

// How much of the source a filter walks.
struct WalkExtent {
    bool skipLastColumn;    // columns 0 .. W - 2 only
    bool skipLastRow;       // rows 0 .. H - 2 only
    bool strideLimit16;     // row addressing held in 16 bits
};

// Locks bmpDes, then bmpSrc (throws LockError when they are one object) and
// settles what may be walked. Returns false, with nothing to be done, when a
// row of either image is shorter than its 3-byte walk, or a stride exceeds
// what 16-bit addressing reaches where `extent.strideLimit16` is set.
// Sizes that differ are reduced to the area both images cover.
bool OpenWindowPair(frame::LockSet& locks, Bitmap& bmpSrc, Bitmap& bmpDes, WalkExtent extent,
                    WindowPair& pair);

// The rank a median filter picks from n values: 1 - truncate(n x -0.5), kept
// inside the window (a window of fewer than three cells picks its largest
// value).
constexpr int32_t PickedIndex(int32_t n) {
    if (n < 1) return 0;
    const int32_t index =
        1 - frame::TruncInt32(static_cast<double>(static_cast<float>(n)) * -0.5);
    return std::clamp(index, 0, n - 1);
}

// The fw x fh window of a whole-image window filter (median, minimum,
// maximum): cell (i, j) of the window of pixel (x, y) lies over pixel
// (x - reachX + i, y - reachY + j); n cells, of which the median filters
// pick rank `index`. Sizes below 1 leave the window without cells.
struct Window {
    int32_t fw, fh, reachX, reachY, n, index;

    Window(int16_t w, int16_t h)
        : fw(w), fh(h), reachX(w / 2), reachY(h / 2), n(static_cast<int32_t>(w) * h),
          index(PickedIndex(static_cast<int32_t>(w) * h)) {}
    bool HasCells() const { return fw > 0 && fh > 0; }
};

// Byte offset of pixel x in a row of 3-byte pixels.
inline std::ptrdiff_t Px3(int32_t x) { return static_cast<std::ptrdiff_t>(x) * 3; }

// The largest window whose byte sums (at most 255 x N) stay below 2^24: up to
// this size integer sums equal single-precision sums step for step.
constexpr int32_t kExactFloatWindow = 65793;

}  // namespace kivrel::filter
