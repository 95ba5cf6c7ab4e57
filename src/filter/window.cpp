// Window geometry of the neighbourhood filters: the interior of a rectangle,
// clipped to the image, that a square window fills, and the locking and size
// checks of a source and destination pair for the whole-image window filters.

#include "filter/window.h"

#include <algorithm>

namespace kivrel::filter {

BoxArea MakeBoxArea(const frame::ImageView& img, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                    int32_t filterSize) {
    BoxArea area;
    area.n = std::max(filterSize, 1);
    area.a = area.n / 2;
    // Clip the rectangle to the image (in 64 bits: xin + wi may leave int32).
    const int64_t x0 = std::max<int64_t>(xin, 0);
    const int64_t y0 = std::max<int64_t>(yin, 0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(xin) + wi, img.width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(yin) + he, img.height);
    const int64_t cols = x1 - x0 - area.n;
    const int64_t rows = y1 - y0 - area.n;
    if (cols <= 0 || rows <= 0) return area;  // empty: cols = rows = 0
    area.x = static_cast<int32_t>(x0) + area.a + 1;
    area.y = static_cast<int32_t>(y0) + area.a + 1;
    area.cols = static_cast<int32_t>(cols);
    area.rows = static_cast<int32_t>(rows);
    return area;
}

bool OpenWindowPair(frame::LockSet& locks, Bitmap& bmpSrc, Bitmap& bmpDes, WalkExtent extent,
                    WindowPair& pair) {
    const frame::ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const frame::ImageView& src = locks.Lock(bmpSrc, "bmpSrc");
    if (!src.RowsHold(3) || !des.RowsHold(3)) return false;
    if (extent.strideLimit16 && (src.stride > INT16_MAX || des.stride > INT16_MAX)) return false;
    pair.src = &src;
    pair.des = &des;
    pair.cols = std::min(src.width - (extent.skipLastColumn ? 1 : 0), des.width);
    pair.rows = std::min(src.height - (extent.skipLastRow ? 1 : 0), des.height);
    return pair.cols > 0 && pair.rows > 0;
}

}  // namespace kivrel::filter
