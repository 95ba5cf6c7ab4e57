// Bitmap arithmetic: two images of one size and format combined pixel by
// pixel into the first; blue, green and red change, a fourth byte never does.
#include <kivrel/blits.h>

#include <algorithm>
#include <cstddef>

#include "blits/kernels.h"
#include "core/brightness.h"
#include "core/parallel.h"
#include "frame/frame.h"
#include "frame/overlap.h"

namespace kivrel {

using frame::ImageView;
using frame::SourceView;
using frame::LockSet;
using frame::PixelSize;
using frame::SizeRule;

namespace {

// Locks both images and calls work(a, b, pixelSize) when they are of one
// size and format and their rows hold their pixels. Returns -1 without
// locking when the images differ in size or format. Images whose rows are
// shorter than their pixel walk are left unchanged.
template <class Work>
int32_t WithPair(Bitmap& bmp, Bitmap& other, const char* otherName, Work&& work) {
    if (bmp.Width() != other.Width() || bmp.Height() != other.Height() ||
        bmp.GetPixelFormat() != other.GetPixelFormat())
        return -1;
    LockSet locks;
    const ImageView& a = locks.Lock(bmp, "bmp");
    const SourceView b = locks.Lock(other, otherName);
    const int32_t pa = PixelSize(a.format, SizeRule::Standard);
    const int32_t pb = PixelSize(b.format, SizeRule::Standard);
    if (!a.RowsHold(pa) || !b.RowsHold(pb)) return 0;
    if (a.width <= 0 || a.height <= 0) return 0;  // no pixels (the row base may be null)
    work(a, b, pa);
    return 0;
}

// Whether rows can be worked on their own: the second image never holds
// bytes the first one writes, except each at its own place.
bool RowsIndependent(const ImageView& a, const SourceView& b) {
    return !frame::MayOverlap(a, b) || (a.scan0 == b.scan0 && a.stride == b.stride);
}

// rowFn(row of a, row of b, width, pixelSize) over every row, in bands on
// several threads when the rows are independent, top to bottom otherwise.
template <class RowFn>
void RowsOf(const ImageView& a, const SourceView& b, int32_t p, RowFn rowFn) {
    auto band = [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) rowFn(a.Row(r), b.Row(r), a.width, p);
    };
    if (RowsIndependent(a, b))
        core::ParallelFor(a.height, core::Grain(a.width), band);
    else
        band(0, a.height);
}

// Applies rule(pixel of bmp, pixel of other) to every pixel.
template <class Rule>
int32_t Combine(Bitmap& bmp, Bitmap& other, const char* otherName, Rule rule) {
    return WithPair(bmp, other, otherName, [&](const ImageView& a, const SourceView& b, int32_t p) {
        RowsOf(a, b, p, [&](uint8_t* pr, const uint8_t* qr, int32_t width, int32_t ps) {
            for (int32_t c = 0; c < width; ++c, pr += ps, qr += ps) rule(pr, qr);
        });
    });
}

// A row kernel over every row: the vector kernel when rows are independent,
// the plain loop row by row otherwise.
int32_t CombineRows(Bitmap& bmp, Bitmap& other,
                    void (*fast)(uint8_t*, const uint8_t*, int64_t, int32_t),
                    void (*plain)(uint8_t*, const uint8_t*, int64_t, int32_t)) {
    return WithPair(bmp, other, "bmp2", [&](const ImageView& a, const SourceView& b, int32_t p) {
        auto rowFn = RowsIndependent(a, b) ? fast : plain;
        RowsOf(a, b, p, [&](uint8_t* pr, const uint8_t* qr, int32_t width, int32_t ps) {
            rowFn(pr, qr, width, ps);
        });
    });
}

void Subtract(uint8_t* p, const uint8_t* q) {
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::max(p[k] - q[k], 0));
}

}  // namespace

int32_t BlitOperations::AddBitmaps(Bitmap& bmp, Bitmap& bmp2) {
    return CombineRows(bmp, bmp2, blits::AddRow, blits::reference::AddRow);
}

int32_t BlitOperations::SubBitmaps(Bitmap& bmp, Bitmap& bmp2) {
    return CombineRows(bmp, bmp2, blits::SubRow, blits::reference::SubRow);
}

int32_t BlitOperations::SubBitmapsWithTH(Bitmap& bmp, Bitmap& bmp2, int32_t TH) {
    return Combine(bmp, bmp2, "bmp2", [TH](uint8_t* p, const uint8_t* q) {
        // Grey-weighted brightness of the pixel before it changes.
        const double l = core::GreyWeightedSum(p);
        const int32_t level = static_cast<int32_t>(frame::TruncUInt32(l) & 255u);
        if (level > TH) Subtract(p, q);
    });
}

int32_t BlitOperations::SetTransparentAreasToBlack_ForTemplates(Bitmap& bmp, Bitmap& msk) {
    return Combine(bmp, msk, "msk", [](uint8_t* p, const uint8_t* m) {
        if (m[0] < 64) p[0] = p[1] = p[2] = 0;
    });
}

}  // namespace kivrel
