// Minimum and maximum filters (grey-level erosion and dilation) over a
// window whose cells outside the image repeat the filtered pixel.
//
// The filtered pixel is itself a cell of its window, so the repeated cells
// never change the result: it is the extreme of the window's part inside the
// image. All four forms use that to work separably, first down the rows of
// the window for every column, then across the columns, with byte loops the
// compiler vectorises; the Slow forms differ only in leaving the last column.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

namespace {

// The form the vectoriser turns into byte min/max.
template <bool Max>
inline uint8_t Pick(uint8_t a, uint8_t b) {
    const uint8_t r = Max ? (a < b ? b : a) : (a < b ? a : b);
    return r;
}

struct WindowSize {
    int32_t fw, fh, reachX, reachY, n;
    WindowSize(int16_t w, int16_t h)
        : fw(w), fh(h), reachX(w / 2), reachY(h / 2), n(static_cast<int32_t>(w) * h) {}
    bool HasCells() const { return fw > 0 && fh > 0; }
};

// The plain forms write every column, the Slow forms all but the last.
template <bool Max>
int32_t SeparableFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                        bool skipLastColumn) {
    const WindowSize win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {skipLastColumn, false, true}, pair) ||
        !win.HasCells())
        return win.n;
    const ImageView& src = *pair.src;
    const std::size_t srcBytes = static_cast<std::size_t>(src.width) * 3;
    std::unique_ptr<uint8_t[]> columns(new uint8_t[srcBytes]);
    uint8_t* col = columns.get();
    // Horizontal offsets of the window that reach a written column and a
    // source column.
    const int32_t dFirst = std::max(-win.reachX, -(pair.cols - 1));
    const int32_t dLast = std::min(win.fw - 1 - win.reachX, src.width - 1);

    for (int32_t y = 0; y < pair.rows; ++y) {
        // Extreme of every source column over the window's rows in the image.
        const int32_t r0 = std::max(y - win.reachY, 0);
        const int32_t r1 = std::min(y - win.reachY + win.fh, src.height);
        std::memcpy(col, src.Row(r0), srcBytes);
        for (int32_t r = r0 + 1; r < r1; ++r) {
            const uint8_t* s = src.Row(r);
            for (std::size_t e = 0; e < srcBytes; ++e) col[e] = Pick<Max>(col[e], s[e]);
        }
        // Then across the window's columns in the image, the pixel's own first.
        uint8_t* d = pair.des->Row(y);
        const std::size_t rowBytes = static_cast<std::size_t>(pair.cols) * 3;
        std::memcpy(d, col, rowBytes);
        for (int32_t dx = dFirst; dx <= dLast; ++dx) {
            if (dx == 0) continue;
            // Written columns x with 0 <= x + dx < source width.
            const int32_t x0 = std::max(0, -dx);
            const int32_t x1 = std::min(pair.cols, src.width - dx);
            if (x1 <= x0) continue;
            uint8_t* t = d + filter::Px3(x0);
            const uint8_t* s = col + filter::Px3(x0 + dx);
            const std::size_t count = static_cast<std::size_t>(x1 - x0) * 3;
            for (std::size_t e = 0; e < count; ++e) t[e] = Pick<Max>(t[e], s[e]);
        }
    }
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMinimunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter<false>(bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMaximunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                  int16_t fh) {
    return SeparableFilter<true>(bmpSrc, bmpDes, fw, fh, true);
}

int32_t FilterOperations::AppalyMinimunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter<false>(bmpSrc, bmpDes, fw, fh, false);
}

int32_t FilterOperations::AppalyMaximunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                              int16_t fh) {
    return SeparableFilter<true>(bmpSrc, bmpDes, fw, fh, false);
}

}  // namespace kivrel
