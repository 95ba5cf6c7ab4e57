// Selection outlines, bounds and the area test. A selection image marks a pixel
// as selected by a non-zero coverage byte (byte 0).
#include <kivrel/masks.h>

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::SourceView;
using frame::LockSet;
using frame::PixelSize;
using frame::SizeRule;

namespace {

// The two-colour dash of an outline: the phase advances once per drawn pixel and
// wraps from 7 to 0; a pixel takes colour 1 while the phase is below the split.
class Dash {
public:
    Dash(Color c1, Color c2, int32_t phase)
        : c1_{c1.B(), c1.G(), c1.R()}, c2_{c2.B(), c2.G(), c2.R()}, phase_(phase) {}

    void Draw(uint8_t* px, int32_t split) {
        // A 32-bit int: one past the largest value wraps round to the smallest.
        phase_ = frame::WrapAdd(phase_, 1);
        if (phase_ >= 7) phase_ = 0;
        const uint8_t* c = phase_ < split ? c1_ : c2_;
        px[0] = c[0];
        px[1] = c[1];
        px[2] = c[2];
    }

private:
    uint8_t c1_[3];
    uint8_t c2_[3];
    int32_t phase_;
};

constexpr int32_t kInnerSplit = 4;
constexpr int32_t kSideSplit = 3;
constexpr int32_t kTopBottomSplit = 5;

// Bounds of the non-zero coverage bytes, stepping p bytes per pixel.
Rectangle CoverageBounds(Bitmap& bmp, SizeRule rule) {
    LockSet locks;
    const SourceView img = locks.Lock(bmp, "bmp");
    const int32_t p = PixelSize(img.format, rule);
    int32_t minX = img.width - 1, minY = img.height - 1, maxX = 0, maxY = 0;
    // Rows shorter than the walk are not read: the result is that of an empty selection.
    // The bounds are minima and maxima, so bands of rows are searched on
    // their own and merged in any order.
    if (img.RowsHold(p) && img.width > 0) {
        std::mutex merge;
        core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t r0, int32_t r1) {
            int32_t bMinX = img.width - 1, bMinY = img.height - 1, bMaxX = 0, bMaxY = 0;
            for (int32_t y = r0; y < r1; ++y) {
                const uint8_t* row = img.Row(y);
                // First and last selected pixel of the row settle its part of the bounds.
                int32_t first = -1, last = -1;
                for (int32_t x = 0; x < img.width; ++x) {
                    if (row[static_cast<std::ptrdiff_t>(x) * p] != 0) {
                        first = x;
                        break;
                    }
                }
                if (first < 0) continue;
                for (int32_t x = img.width - 1; x >= first; --x) {
                    if (row[static_cast<std::ptrdiff_t>(x) * p] != 0) {
                        last = x;
                        break;
                    }
                }
                bMinX = std::min(bMinX, first);
                bMaxX = std::max(bMaxX, last);
                bMinY = std::min(bMinY, y);
                bMaxY = std::max(bMaxY, y);
            }
            const std::lock_guard<std::mutex> hold(merge);
            minX = std::min(minX, bMinX);
            maxX = std::max(maxX, bMaxX);
            minY = std::min(minY, bMinY);
            maxY = std::max(maxY, bMaxY);
        });
    }
    return Rectangle{minX, minY, frame::WrapAdd(frame::WrapSub(maxX, minX), 1),
                     frame::WrapAdd(frame::WrapSub(maxY, minY), 1)};
}

}  // namespace

int32_t MaskOperations::SelectionDetect(Bitmap& bmpSrc, Bitmap& bmpDes, Color clr1, Color clr2,
                                        int32_t clrcycledef, int32_t rdir, int32_t ldir,
                                        int32_t udir, int32_t ddir) {
    LockSet locks;
    const SourceView src = locks.Lock(bmpSrc, "bmpSrc");
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const int32_t w = src.width, h = src.height;
    if (!src.RowsHold(3) || !des.RowsHold(3) || des.width < w || des.height < h) return 0;
    if (w <= 0 || h <= 0) return 0;

    Dash dash(clr1, clr2, clrcycledef);
    auto sel = [&src](int32_t x, int32_t y) { return src.Row(y)[x * 3] != 0; };
    auto at = [&des](int32_t x, int32_t y) { return des.Row(y) + x * 3; };

    // Inner outline: selected pixels with at least one unselected 4-neighbour.
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint8_t* up = src.Row(y - 1);
        const uint8_t* mid = src.Row(y);
        const uint8_t* down = src.Row(y + 1);
        uint8_t* out = des.Row(y);
        for (int32_t c = 3; c < (w - 1) * 3; c += 3) {
            if (mid[c] == 0) continue;
            if (up[c] == 0 || mid[c - 3] == 0 || mid[c + 3] == 0 || down[c] == 0)
                dash.Draw(out + c, kInnerSplit);
        }
    }

    // Left and right borders; the right border of row y follows the pixel below it.
    for (int32_t y = 0; y < h - 1; ++y) {
        if (ldir == 1 && sel(0, y)) dash.Draw(at(0, y), kSideSplit);
        if (rdir == 1 && y >= 1 && sel(w - 1, y + 1)) dash.Draw(at(w - 1, y), kSideSplit);
    }

    // Top and bottom borders.
    for (int32_t x = 0; x < w; ++x) {
        if (udir == 1 && sel(x, 0)) dash.Draw(at(x, 0), kTopBottomSplit);
        if (ddir == 1 && sel(x, h - 1)) dash.Draw(at(x, h - 1), kTopBottomSplit);
    }
    return 0;
}

Rectangle MaskOperations::SelectionRectBoundDetect(Bitmap& bmp) {
    return CoverageBounds(bmp, SizeRule::Standard);
}

Rectangle MaskOperations::SelectionRectBoundDetect_OLD25072014(Bitmap& bmpSrc) {
    return CoverageBounds(bmpSrc, SizeRule::Fixed24);
}

int32_t MaskOperations::IsAreaActive(Bitmap& bmpSrc, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2) {
    LockSet locks;
    const SourceView img = locks.Lock(bmpSrc, "bmpSrc");
    if (!img.RowsHold(3)) return 0;
    const int32_t xs = std::clamp(x1, 0, img.width), xe = std::clamp(x2, 0, img.width);
    const int32_t ys = std::clamp(y1, 0, img.height), ye = std::clamp(y2, 0, img.height);
    // The answer does not depend on the order of the search, so it runs along rows.
    for (int32_t y = ys; y < ye; ++y) {
        const uint8_t* row = img.Row(y);
        for (int32_t c = xs * 3; c < xe * 3; c += 3)
            if (row[c] != 0) return 1;
    }
    return 0;
}

}  // namespace kivrel
