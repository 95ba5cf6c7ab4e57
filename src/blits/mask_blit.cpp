// The masked sprite blit at document resolution: a sprite painted through the
// coverage byte of a mask over a background into a destination.
#include <kivrel/blits.h>

#include <algorithm>
#include <cstddef>

#include "blits/kernels.h"
#include "core/parallel.h"
#include "frame/blit_clip.h"
#include "frame/frame.h"
#include "frame/overlap.h"

namespace kivrel {

using frame::BlitRegion;
using frame::ImageView;
using frame::LockSet;
using frame::SourceView;

namespace {

// Any step past the largest region extent visits only the first row and
// column, so capping it keeps every index sum inside 32 bits.
constexpr int32_t kMaxZoomStep = 1 << 20;

int32_t ZoomStep(int32_t abszoom) {
    if (abszoom >= -1) return 1;
    return abszoom < -kMaxZoomStep ? kMaxZoomStep : -abszoom;
}

struct Placement {
    int32_t x, y;  // destination and background position of the region
    int32_t sx, sy, mx, my;
    BlitRegion area;
    int32_t step;
};

template <class View>
auto At(const View& img, int32_t col, int32_t row) {
    return img.Row(row) + static_cast<std::ptrdiff_t>(col) * 3;
}

// Whether the destination's rows can be written apart from each other: no
// image read shares bytes with it, except a background that is the
// destination itself at the same place.
bool RowsIndependent(const ImageView& des, const SourceView& bkg, const SourceView& spr,
                     const SourceView& msk) {
    using frame::MayOverlap;
    const bool sameBackground = bkg.scan0 == des.scan0 && bkg.stride == des.stride;
    return !MayOverlap(des, spr) && !MayOverlap(des, msk) &&
           (sameBackground || !MayOverlap(des, bkg));
}

// Copies the sprite through the mask over every row of the region: the
// weighted copy (modes 0, 3 and 4: full coverage copies the sprite, partial
// coverage mixes sprite and background out of 256) or the full-coverage copy
// (mode 1001: only fully covered pixels take the sprite). Rows go to several
// threads when they are independent; at unit step they run through the row
// kernel, otherwise pixel by pixel through its plain loop.
void Walk(const ImageView& des, const SourceView& bkg, const SourceView& spr,
          const SourceView& msk, const Placement& p, bool weighted) {
    const int32_t c0 = static_cast<int32_t>(p.area.cols.lo);
    const int64_t n = p.area.cols.Count(p.step);
    const int64_t rows = p.area.rows.Count(p.step);
    const bool independent = RowsIndependent(des, bkg, spr, msk);
    const bool vector = independent && p.step == 1;
    auto band = [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k) {
            const int32_t r =
                static_cast<int32_t>(p.area.rows.lo + static_cast<int64_t>(k) * p.step);
            uint8_t* d = At(des, p.x + c0, p.y + r);
            const uint8_t* b = At(bkg, p.x + c0, p.y + r);
            const uint8_t* s = At(spr, p.sx + c0, p.sy + r);
            const uint8_t* m = At(msk, p.mx + c0, p.my + r);
            if (weighted && vector)
                blits::WeightedCopyRow(d, b, s, m, n);
            else if (weighted)
                blits::reference::WeightedCopyRow(d, b, s, m, n, p.step);
            else if (vector)
                blits::FullCoverageCopyRow(d, s, m, n);
            else
                blits::reference::FullCoverageCopyRow(d, s, m, n, p.step);
        }
    };
    // rows <= the destination's height: fits in 32 bits.
    const int32_t count = static_cast<int32_t>(rows);
    if (independent)
        core::ParallelFor(count, core::Grain(n), band);
    else
        band(0, count);
}

}  // namespace

int32_t BlitOperations::KivAlphaMaskBlt24(Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr,
                                          Bitmap& bmpMsk, int16_t x, int16_t y, int16_t wid,
                                          int16_t hgt, int16_t sx, int16_t sy, int16_t mx,
                                          int16_t my, int32_t bmode, int32_t abszoom,
                                          int32_t viewmsk) {
    static_cast<void>(viewmsk);  // accepted for the host's sake; it changes nothing
    LockSet locks;
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const SourceView bkg = locks.LockOrShare(bmpSrc, bmpDes, "bmpSrc");
    const SourceView spr = locks.Lock(bmpSpr, "bmpSpr");
    const SourceView msk = locks.Lock(bmpMsk, "bmpMsk");
    const bool weighted = bmode == 0 || bmode == 3 || bmode == 4;
    if (!weighted && bmode != 1001) return 0;

    // Positions are kept in pixels and 32 bits; region column c pairs
    // destination column x + c with sprite column sx + c and mask column mx + c.
    Placement p{x, y, std::max<int32_t>(sx, 0), std::max<int32_t>(sy, 0),
                std::max<int32_t>(mx, 0), std::max<int32_t>(my, 0),
                BlitRegion(wid, hgt), ZoomStep(abszoom)};
    // Columns and rows in front of the destination are cut (sprite and mask
    // alike), and the region ends where the first of the images ends. The
    // weighted modes read the background too, so a background smaller than
    // the region clips it as well.
    p.area.Within(des, p.x, p.y);
    p.area.Within(spr, p.sx, p.sy);
    p.area.Within(msk, p.mx, p.my);
    if (weighted) p.area.Within(bkg, p.x, p.y);
    if (p.area.Empty()) return 0;

    if (weighted)
        Walk(des, bkg, spr, msk, p, true);
    else  // the background is not read: no address is formed in it
        Walk(des, des, spr, msk, p, false);
    return 0;
}

}  // namespace kivrel
