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

#include "compose/blend_modes.h"
#include "compose/kernels.h"
#include "core/parallel.h"
#include "frame/blit_clip.h"
#include "frame/frame.h"
#include "frame/overlap.h"

namespace kivrel {

namespace {

using frame::BlitRegion;
using frame::ImageView;
using frame::SourceView;

// The first visited pixel of one image and how many rows it advances per
// visited row (Z for the document images, 1 for the destination). Byte is
// const for the images only read.
template <class Byte>
struct Plane {
    Byte* scan0 = nullptr;
    int64_t stride = 0;
    int64_t col0 = 0, row0 = 0;
    int64_t rowStep = 1;

    // Start of the i-th visited row; only formed for rows inside the image.
    Byte* Row(int64_t i) const {
        return scan0 + static_cast<std::ptrdiff_t>((row0 + i * rowStep) * stride + col0 * 3);
    }
};

// The clipped region: its visited rows and columns and where they lie in
// each image.
struct Region {
    int64_t rows = 0, cols = 0;
    int64_t zoom = 1;
    Plane<uint8_t> des, bg;
    Plane<const uint8_t> spr, msk;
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
struct RowWork {
    bool independent = false;                // rows may go to several threads
    compose::BlendRowFn vectorRow = nullptr;  // the rule's vector row, if it runs one
};

// Walks the first `rows` x `cols` visited pixels. Independent rows are
// split into bands over the threads; each band works with its own copy of
// the rule (rules may keep the verdict for the last colour they saw).
template <class Rule>
void WalkRegion(const Region& g, int64_t rows, int64_t cols, const Rule& rule, RowWork work,
                int32_t opacity) {
    // No row address is formed for an empty region: an image without pixels
    // (a null row base) may lie under it.
    if (rows <= 0 || cols <= 0) return;
    auto band = [&](int32_t i0, int32_t i1) {
        const Rule local = rule;
        if (work.vectorRow != nullptr) {
            for (int32_t i = i0; i < i1; ++i)
                work.vectorRow(&local, g.des.Row(i), g.spr.Row(i), g.msk.Row(i), cols, opacity,
                               g.zoom);
            return;
        }
        if (g.zoom == 1)
            WalkRows<true>(g, i0, i1, cols, local);
        else
            WalkRows<false>(g, i0, i1, cols, local);
    };
    // rows never exceeds the destination's height: fits in 32 bits.
    const int32_t count = static_cast<int32_t>(rows);
    if (work.independent)
        core::ParallelFor(count, core::Grain(cols), band);
    else
        band(0, count);
}

template <class View>
auto PlaneOf(const View& img, int64_t col0, int64_t row0, int64_t rowStep) {
    using Byte = std::remove_pointer_t<decltype(img.scan0)>;
    return Plane<Byte>{img.scan0, img.stride, col0, row0, rowStep};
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
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const ImageView& src = locks.LockOrShare(bmpSrc, bmpDes, "bmpSrc");
    const SourceView spr = locks.LockOrShare(bmpSpr, bmpSrc, "bmpSpr");
    const SourceView msk = locks.Lock(bmpMsk, "bmpMsk");

    opacity = std::clamp(opacity, 0, 255);
    const int64_t zoom = abszoom < -1 ? -static_cast<int64_t>(abszoom) : 1;

    // Positions are kept in full width, so every position clips rather than
    // wrapping; in-range positions give the same region as 16-bit offsets.
    const int64_t px = x, py = y;
    const int64_t sx0 = std::max<int64_t>(sx, 0), sy0 = std::max<int64_t>(sy, 0);
    const int64_t mx0 = std::max<int64_t>(mx, 0), my0 = std::max<int64_t>(my, 0);

    // The region covered by sprite, mask and the destination's document
    // extent; columns and rows in front of the destination are cut.
    BlitRegion area(wid, hgt);
    area.Within(spr, sx0, sy0);
    area.Within(msk, mx0, my0);
    area.Within(des, px, py, zoom);
    if (area.Empty()) return 0;
    const int64_t c0 = area.cols.lo, r0 = area.rows.lo;

    Region g;
    g.zoom = zoom;
    g.rows = area.rows.Count(zoom);
    g.cols = area.cols.Count(zoom);

    g.des = PlaneOf(des, std::max<int64_t>(px, 0) / zoom, std::max<int64_t>(py, 0) / zoom, 1);
    g.spr = PlaneOf(spr, sx0 + c0, sy0 + r0, zoom);
    g.msk = PlaneOf(msk, mx0 + c0, my0 + r0, zoom);
    g.bg = PlaneOf(src, px + c0, py + r0, zoom);

    // Rows are independent when nothing the walk reads shares bytes with
    // what it writes; a background that is the destination itself is read
    // and written at the same place only when not zoomed.
    using frame::MayOverlap;
    const bool readsApart = !MayOverlap(des, spr) && !MayOverlap(des, msk);
    const bool bgApart = !MayOverlap(src, spr) && !MayOverlap(src, msk) &&
                         (!MayOverlap(des, src) ||
                          (zoom == 1 && src.scan0 == des.scan0 && src.stride == des.stride));

    compose::blend::DispatchMode(bmode, opacity, [&](const auto& rule) {
        using Rule = std::decay_t<decltype(rule)>;
        RowWork work;
        if constexpr (Rule::kBackground) {
            work.independent = readsApart && bgApart;
            // The background is read and written at the region's document
            // position: keep to the part of the region it covers (from the
            // same first row and column).
            BlitRegion bgArea = area;
            bgArea.Within(src, px, py);
            WalkRegion(g, bgArea.rows.Count(zoom), bgArea.cols.Count(zoom), rule, work, opacity);
        } else {
            work.independent = readsApart;
            // The mode is decoded once: the row function is chosen here
            // for every row of the call.
            if (readsApart) work.vectorRow = compose::ChooseBlendRow(bmode);
            WalkRegion(g, g.rows, g.cols, rule, work, opacity);
        }
    });

    // The tint reads the coverage and rewrites the destination.
    if (highlight_mode == 1)
        WalkRegion(g, g.rows, g.cols, compose::blend::HighlightRule{},
                   RowWork{!MayOverlap(des, msk), nullptr}, opacity);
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
