// The masked sprite blit at document resolution: a sprite painted through the
// coverage byte of a mask over a background into a destination.
#include <kivrel/blits.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "compose/alias.h"
#include "compose/blit_clip.h"
#include "compose/kernels.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using compose::BlitRegion;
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

// Modes 0, 3 and 4: full coverage copies the sprite, partial coverage mixes
// sprite and background out of 256.
struct WeightedCopy {
    void operator()(uint8_t* d, const uint8_t* b, const uint8_t* s, uint32_t a) const {
        if (a == 255) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            return;
        }
        const uint32_t ia = 256 - a;
        d[0] = static_cast<uint8_t>((s[0] * a + b[0] * ia) >> 8);
        d[1] = static_cast<uint8_t>((b[1] * ia + s[1] * a) >> 8);
        d[2] = static_cast<uint8_t>((b[2] * ia + s[2] * a) >> 8);
    }
};

// Mode 1001: only fully covered pixels take the sprite.
struct FullCoverageCopy {
    void operator()(uint8_t* d, const uint8_t*, const uint8_t* s, uint32_t a) const {
        if (a != 255) return;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
};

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
    using compose::MayOverlap;
    const bool sameBackground = bkg.scan0 == des.scan0 && bkg.stride == des.stride;
    return !MayOverlap(des, spr) && !MayOverlap(des, msk) &&
           (sameBackground || !MayOverlap(des, bkg));
}

// Calls rule on every covered pixel of the region, row by row. Rows go to
// several threads when they are independent; at unit step the weighted copy
// runs through its row kernel, and so does the full-coverage copy.
template <class Rule>
void Walk(const ImageView& des, const SourceView& bkg, const SourceView& spr,
          const SourceView& msk, const Placement& p, Rule rule) {
    const int32_t c0 = static_cast<int32_t>(p.area.cols.lo);
    const int64_t n = p.area.cols.Count(p.step);
    const int64_t rows = p.area.rows.Count(p.step);
    const std::ptrdiff_t pixelStep = static_cast<std::ptrdiff_t>(p.step) * 3;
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
            if (vector) {
                if constexpr (std::is_same_v<Rule, WeightedCopy>)
                    compose::WeightedCopyRow(d, b, s, m, n);
                else
                    compose::FullCoverageCopyRow(d, s, m, n);
                continue;
            }
            const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(n) * pixelStep;
            for (std::ptrdiff_t o = 0; o < end; o += pixelStep) {
                const uint32_t a = m[o];
                if (a != 0) rule(d + o, b + o, s + o, a);
            }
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
        Walk(des, bkg, spr, msk, p, WeightedCopy{});
    else  // the background is not read: no address is formed in it
        Walk(des, des, spr, msk, p, FullCoverageCopy{});
    return 0;
}

}  // namespace kivrel
