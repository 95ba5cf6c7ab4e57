// The zoomed masked blit: paints a region of a sprite through a mask into a
// destination that may show the document reduced by a whole factor Z. The
// region is given in document coordinates; destination pixels are document
// coordinates divided by Z, and each destination pixel receives one sample
// of its Z x Z block (at the region's own phase). The blend mode is picked
// once per call; its per-pixel rule is driven by one shared region walker.
#include <kivrel/compose.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "compose/alias.h"
#include "compose/blend_modes.h"
#include "compose/blit_clip.h"
#include "compose/kernels.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

namespace {

using compose::Pixels24;
using frame::ImageView;

// Number of visited indices first, first + step, ... up to last inclusive.
int64_t Visits(int64_t first, int64_t last, int64_t step) {
    return last < first ? 0 : (last - first) / step + 1;
}

// The first visited pixel of one image and how many rows it advances per
// visited row (Z for the document images, 1 for the destination).
struct Plane {
    uint8_t* scan0 = nullptr;
    int64_t stride = 0;
    int64_t col0 = 0, row0 = 0;
    int64_t rowStep = 1;

    // Start of the i-th visited row; only formed for rows inside the image.
    uint8_t* Row(int64_t i) const {
        return scan0 + static_cast<std::ptrdiff_t>((row0 + i * rowStep) * stride + col0 * 3);
    }
};

// The clipped region: its visited rows and columns and where they lie in
// each image.
struct Region {
    int64_t rows = 0, cols = 0;
    int64_t zoom = 1;
    Plane des, spr, msk, bg;
};

// Applies `rule` to visited rows [i0, i1) of the first `cols` visited
// columns, row by row from the top and left to right. The document images
// advance 3Z bytes per visited column (a constant 3 when not zoomed), the
// destination 3.
template <bool kUnitStep, class Rule>
void WalkRows(const Region& g, int64_t i0, int64_t i1, int64_t cols, const Rule& rule) {
    const int64_t docStep = kUnitStep ? 3 : 3 * g.zoom;
    for (int64_t i = i0; i < i1; ++i) {
        uint8_t* const d = g.des.Row(i);
        const uint8_t* const s = g.spr.Row(i);
        const uint8_t* const m = g.msk.Row(i);
        if constexpr (Rule::kBackground) {
            uint8_t* const b = g.bg.Row(i);
            for (int64_t j = 0; j < cols; ++j) {
                const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j * docStep);
                rule(d + 3 * j, s + o, m[o], b + o);
            }
        } else {
            for (int64_t j = 0; j < cols; ++j) {
                const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(j * docStep);
                rule(d + 3 * j, s + o, m[o], nullptr);
            }
        }
    }
}

// How the rows of one call may be worked.
struct Split {
    bool independent = false;  // rows may go to several threads
    int32_t vectorMode = -1;   // the per-channel mode a row kernel runs, or -1
};

// Walks the first `rows` x `cols` visited pixels. Independent rows are
// split into bands over the threads; each band works with its own copy of
// the rule (rules may keep the verdict for the last colour they saw).
template <class Rule>
void WalkRegion(const Region& g, int64_t rows, int64_t cols, const Rule& rule, Split split,
                int32_t opacity) {
    // No row address is formed for an empty region: an image without pixels
    // (a null row base) may lie under it.
    if (rows <= 0 || cols <= 0) return;
    auto band = [&](int32_t i0, int32_t i1) {
        if (split.vectorMode >= 0) {
            for (int32_t i = i0; i < i1; ++i)
                compose::FramedRow(split.vectorMode, g.des.Row(i), g.spr.Row(i), g.msk.Row(i),
                                   cols, opacity);
            return;
        }
        const Rule local = rule;
        if (g.zoom == 1)
            WalkRows<true>(g, i0, i1, cols, local);
        else
            WalkRows<false>(g, i0, i1, cols, local);
    };
    // rows never exceeds the destination's height: fits in 32 bits.
    const int32_t count = static_cast<int32_t>(rows);
    if (split.independent)
        core::ParallelFor(count, core::Grain(cols), band);
    else
        band(0, count);
}

Plane PlaneOf(const ImageView& img, int64_t col0, int64_t row0, int64_t rowStep) {
    return Plane{img.scan0, img.stride, col0, row0, rowStep};
}

}  // namespace

int32_t CompositingOperations::KivAlphaMaskBlt24_WithZoom(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr, Bitmap& bmpMsk, int16_t x, int16_t y,
    int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode,
    int32_t abszoom, int32_t viewmsk, int32_t opacity, int32_t highlight_mode) {
    static_cast<void>(viewmsk);
    // The background shares the destination's lock when it is the same
    // object, the sprite the background's; any other repeated object makes
    // its second lock throw, and the lock set releases what it holds.
    frame::LockSet locks;
    const ImageView& des = locks.Lock(bmpDes);
    const ImageView& src = locks.LockOrShare(bmpSrc, bmpDes);
    const ImageView& spr = locks.LockOrShare(bmpSpr, bmpSrc);
    const ImageView& msk = locks.Lock(bmpMsk);

    opacity = std::clamp(opacity, 0, 255);
    const int64_t zoom = abszoom < -1 ? -static_cast<int64_t>(abszoom) : 1;

    // Positions are kept in full width, so every position clips rather than
    // wrapping; in-range positions give the same region as 16-bit offsets.
    const int64_t px = x, py = y;
    const int64_t c0 = px < 0 ? -px : 0;
    const int64_t r0 = py < 0 ? -py : 0;
    const int64_t sx0 = std::max<int64_t>(sx, 0), sy0 = std::max<int64_t>(sy, 0);
    const int64_t mx0 = std::max<int64_t>(mx, 0), my0 = std::max<int64_t>(my, 0);

    // Last region row and region width covered by sprite, mask and the
    // destination's document extent.
    const int64_t last = std::min({int64_t{hgt}, int64_t{spr.height} - sy0 - 1,
                                   int64_t{msk.height} - my0 - 1, des.height * zoom - py - 1});
    const int64_t width = std::min(
        {int64_t{wid}, Pixels24(spr) - sx0, Pixels24(msk) - mx0, Pixels24(des) * zoom - px});

    Region g;
    g.zoom = zoom;
    g.rows = Visits(r0, last, zoom);
    g.cols = Visits(c0, width - 1, zoom);
    if (g.rows == 0 || g.cols == 0) return 0;

    g.des = PlaneOf(des, std::max<int64_t>(px, 0) / zoom, std::max<int64_t>(py, 0) / zoom, 1);
    g.spr = PlaneOf(spr, sx0 + c0, sy0 + r0, zoom);
    g.msk = PlaneOf(msk, mx0 + c0, my0 + r0, zoom);
    g.bg = PlaneOf(src, px + c0, py + r0, zoom);

    // Rows are independent when nothing the walk reads shares bytes with
    // what it writes; a background that is the destination itself is read
    // and written at the same place only when not zoomed.
    using compose::MayOverlap;
    const bool readsApart = !MayOverlap(des, spr) && !MayOverlap(des, msk);
    const bool bgApart = !MayOverlap(src, spr) && !MayOverlap(src, msk) &&
                         (!MayOverlap(des, src) ||
                          (zoom == 1 && src.scan0 == des.scan0 && src.stride == des.stride));

    compose::blend::DispatchMode(bmode, opacity, [&](const auto& rule) {
        using Rule = std::decay_t<decltype(rule)>;
        Split split;
        if constexpr (Rule::kBackground) {
            split.independent = readsApart && bgApart;
            // The background is read and written at the region's document
            // position: keep to the part of the region it covers.
            const int64_t bgLast = std::min(last, int64_t{src.height} - py - 1);
            const int64_t bgWidth = std::min(width, Pixels24(src) - px);
            WalkRegion(g, Visits(r0, bgLast, zoom), Visits(c0, bgWidth - 1, zoom), rule, split,
                       opacity);
        } else {
            split.independent = readsApart;
            if (readsApart && zoom == 1 && compose::HasFramedRow(bmode)) split.vectorMode = bmode;
            WalkRegion(g, g.rows, g.cols, rule, split, opacity);
        }
    });

    // The tint reads the coverage and rewrites the destination.
    if (highlight_mode == 1)
        WalkRegion(g, g.rows, g.cols, compose::blend::HighlightRule{},
                   Split{!MayOverlap(des, msk), -1}, opacity);
    return 0;
}

int32_t CompositingOperations::KivAlphaMaskBlt24_WithZoom(
    Bitmap& bmpDes, Bitmap& bmpSrc, Bitmap& bmpSpr, Bitmap& bmpMsk, int16_t x, int16_t y,
    int16_t wid, int16_t hgt, int16_t sx, int16_t sy, int16_t mx, int16_t my, int32_t bmode,
    int32_t abszoom, int32_t viewmsk) {
    return KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx,
                                      my, bmode, abszoom, viewmsk, 255, 0);
}

}  // namespace kivrel
