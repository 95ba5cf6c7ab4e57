// Bitmap arithmetic: two images of one size and format combined pixel by
// pixel into the first; blue, green and red change, a fourth byte never does.
#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>

#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::PixelSize;
using frame::SizeRule;

namespace {

// Applies rule(pixel of bmp, pixel of other) to every pixel. Returns -1
// without locking when the images differ in size or format. Images whose rows
// are shorter than their pixel walk are left unchanged.
template <class Rule>
int32_t Combine(Bitmap& bmp, Bitmap& other, Rule rule) {
    if (bmp.Width() != other.Width() || bmp.Height() != other.Height() ||
        bmp.GetPixelFormat() != other.GetPixelFormat())
        return -1;
    LockSet locks;
    const ImageView& a = locks.Lock(bmp);
    const ImageView& b = locks.Lock(other);
    const int32_t pa = PixelSize(a.format, SizeRule::Standard);
    const int32_t pb = PixelSize(b.format, SizeRule::Standard);
    if (!a.RowsHold(pa) || !b.RowsHold(pb)) return 0;
    for (int32_t r = 0; r < a.height; ++r) {
        uint8_t* p = a.Row(r);
        const uint8_t* q = b.Row(r);
        for (int32_t c = 0; c < a.width; ++c, p += pa, q += pb) rule(p, q);
    }
    return 0;
}

void Subtract(uint8_t* p, const uint8_t* q) {
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::max(p[k] - q[k], 0));
}

}  // namespace

int32_t BlitOperations::AddBitmaps(Bitmap& bmp, Bitmap& bmp2) {
    return Combine(bmp, bmp2, [](uint8_t* p, const uint8_t* q) {
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(p[k] + q[k], 255));
    });
}

int32_t BlitOperations::SubBitmaps(Bitmap& bmp, Bitmap& bmp2) {
    return Combine(bmp, bmp2, Subtract);
}

int32_t BlitOperations::SubBitmapsWithTH(Bitmap& bmp, Bitmap& bmp2, int32_t TH) {
    return Combine(bmp, bmp2, [TH](uint8_t* p, const uint8_t* q) {
        // Brightness of the pixel before it changes: blue term plus green
        // term, then the red term, in double precision.
        const double l = (static_cast<double>(p[0]) * 0.176 + static_cast<double>(p[1]) * 0.813) +
                         static_cast<double>(p[2]) * 0.011;
        const int32_t level = static_cast<int32_t>(frame::TruncUInt32(l) & 255u);
        if (level > TH) Subtract(p, q);
    });
}

int32_t BlitOperations::SetTransparentAreasToBlack_ForTemplates(Bitmap& bmp, Bitmap& msk) {
    return Combine(bmp, msk, [](uint8_t* p, const uint8_t* m) {
        if (m[0] < 64) p[0] = p[1] = p[2] = 0;
    });
}

}  // namespace kivrel
