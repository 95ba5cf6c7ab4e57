// Threshold and channel blits (lighter-of, darker-of and product of one byte
// per pixel) and the brush dab. Every image is walked as 3-byte pixels.
#include <kivrel/blits.h>

#include <algorithm>
#include <cstddef>

#include "core/parallel.h"
#include "frame/blit_clip.h"
#include "frame/frame.h"
#include "frame/overlap.h"

namespace kivrel {

using frame::Pixels24;
using frame::Range;
using frame::ImageView;
using frame::SourceView;
using frame::LockSet;

namespace {

// band(first, end) over rows [0, count): in bands on several threads when
// the rows are independent, top to bottom otherwise.
template <class Band>
void Rows(int64_t count, int64_t rowPixels, bool independent, Band&& band) {
    // count never exceeds an image height: fits in 32 bits.
    const int32_t n = static_cast<int32_t>(count);
    if (independent)
        core::ParallelFor(n, core::Grain(rowPixels), band);
    else
        band(0, n);
}

struct Higher {
    uint8_t operator()(uint8_t d, uint8_t s) const { return std::max(d, s); }
};
struct Lower {
    uint8_t operator()(uint8_t d, uint8_t s) const { return std::min(d, s); }
};
struct Product {
    uint8_t operator()(uint8_t d, uint8_t s) const {
        return static_cast<uint8_t>(static_cast<uint32_t>(s) * d / 255u);
    }
};

// Byte 0 of every destination pixel against byte 0 of the source pixel at the
// same place; the source is expected to cover the destination, and only the
// part both images hold is walked.
template <class Rule>
int32_t WholeBlit(Bitmap& bmpDes, Bitmap& bmpSrc, Rule rule) {
    LockSet locks;
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const SourceView src = locks.Lock(bmpSrc, "bmpSrc");
    const int32_t rows = std::min(des.height, src.height);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(
                                        std::min(Pixels24(des), Pixels24(src))) * 3;
    // A source that is the destination's memory at the same place reads
    // each byte just before it is written, as one pass would.
    const bool same = src.scan0 == des.scan0 && src.stride == des.stride;
    Rows(rows, rowBytes / 3, same || !frame::MayOverlap(des, src), [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            uint8_t* d = des.Row(r);
            const uint8_t* s = src.Row(r);
            for (std::ptrdiff_t o = 0; o < rowBytes; o += 3) d[o] = rule(d[o], s[o]);
        }
    });
    return 1;
}

// The clipped rectangle blits. Destination pixel (x + i, y + j) pairs with
// source pixel (sx + i, sy + j); a negative destination position cuts the
// leading part of both, a negative source position is moved to 0. Heights are
// clipped against the image heights, widths against the row lengths in bytes
// (so a padded or 4-byte row is walked past its pixel width as 3-byte pixels).
// Positions are held in 32 bits, and a byte whose offset falls outside either
// row is skipped. A channel outside 0..2 names no byte of a 3-byte pixel (it
// would reach into a neighbouring pixel), so it draws nothing. Returns the
// clipped width.
template <class Rule>
int32_t RectBlit(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y, int16_t wid, int16_t hgt,
                 int16_t sx, int16_t sy, int32_t channel, Rule rule) {
    LockSet locks;
    const ImageView& des = locks.Lock(bmpDes, "bmpDes");
    const SourceView src = locks.Lock(bmpSrc, "bmpSrc");
    // Rows too short for the 3-byte walk: the images are left alone.
    if (!des.RowsHold(3) || !src.RowsHold(3)) return 0;

    const int32_t xb = 3 * x;  // byte offsets
    const int32_t skipX = xb < 0 ? -xb : 0;
    const int32_t sxb = std::max(3 * sx, 0);
    const int32_t skipY = y < 0 ? -y : 0;
    const int32_t syc = std::max<int32_t>(sy, 0);

    int32_t h = hgt;
    if (h + y >= des.height) h = des.height - y;
    if (syc + h >= src.height) h = src.height - syc;
    int32_t w = wid;
    if (3 * w + xb >= des.stride) w = (des.stride - xb) / 3;
    if (3 * w + sxb >= src.stride) w = (src.stride - sxb) / 3;

    Range rows{skipY, h};
    rows.Within(y, 0, des.height);
    rows.Within(syc, 0, src.height);
    Range cols{skipX / 3, w};
    cols.Within(static_cast<int64_t>(xb) + channel, 0, des.stride, 3);
    cols.Within(static_cast<int64_t>(sxb) + channel, 0, src.stride, 3);
    if (channel < 0 || channel > 2 || rows.Empty() || cols.Empty()) return w;

    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(cols.lo) * 3 + channel;
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(cols.hi - cols.lo) * 3;
    Rows(rows.hi - rows.lo, end / 3, !frame::MayOverlap(des, src), [&](int32_t k0, int32_t k1) {
        for (int64_t j = rows.lo + k0; j < rows.lo + k1; ++j) {
            uint8_t* d = des.Row(static_cast<int32_t>(y + j)) + (xb + first);
            const uint8_t* s = src.Row(static_cast<int32_t>(syc + j)) + (sxb + first);
            for (std::ptrdiff_t o = 0; o < end; o += 3) d[o] = rule(d[o], s[o]);
        }
    });
    return w;
}

}  // namespace

int32_t BlitOperations::BitBltHighValueFast(Bitmap& bmpDes, Bitmap& bmpSrc) {
    return WholeBlit(bmpDes, bmpSrc, Higher{});
}

int32_t BlitOperations::BitBltLowValueFast(Bitmap& bmpDes, Bitmap& bmpSrc) {
    return WholeBlit(bmpDes, bmpSrc, Lower{});
}

int32_t BlitOperations::BitBltHighValue(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                        int16_t wid, int16_t hgt, int16_t sx, int16_t sy) {
    return RectBlit(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, 0, Higher{});
}

int32_t BlitOperations::BitBltLowValue(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x, int16_t y,
                                       int16_t wid, int16_t hgt, int16_t sx, int16_t sy) {
    return RectBlit(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, 0, Lower{});
}

int32_t BlitOperations::BitBltHighValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x,
                                                  int16_t y, int16_t wid, int16_t hgt, int16_t sx,
                                                  int16_t sy, int16_t Channel) {
    return RectBlit(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, Higher{});
}

int32_t BlitOperations::BitBltLowValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x,
                                                 int16_t y, int16_t wid, int16_t hgt, int16_t sx,
                                                 int16_t sy, int16_t Channel) {
    return RectBlit(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, Lower{});
}

int32_t BlitOperations::BitBltMultValueForChannel(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x,
                                                  int16_t y, int16_t wid, int16_t hgt, int16_t sx,
                                                  int16_t sy, int16_t Channel) {
    return RectBlit(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, Product{});
}

int32_t BlitOperations::BitBltBrushLockTarnausFlase(Bitmap& bmpDes, Bitmap& bmpSrc, int16_t x,
                                                    int16_t y, int16_t wid, int16_t hgt,
                                                    int16_t sx, int16_t sy, Bitmap& bmpDesPic,
                                                    Bitmap& bmpBrsFil) {
    LockSet locks;
    const ImageView& cov = locks.Lock(bmpDes, "bmpDes");   // stroke coverage so far
    const SourceView dab = locks.Lock(bmpSrc, "bmpSrc");   // this dab's coverage
    const ImageView& pic = locks.Lock(bmpDesPic, "bmpDesPic");
    const SourceView fil = locks.Lock(bmpBrsFil, "bmpBrsFil");

    // Here the source position is settled first and widths are clipped in
    // pixels against the image widths.
    const int32_t sxc = std::max<int32_t>(sx, 0);
    const int32_t syc = std::max<int32_t>(sy, 0);
    int32_t h = hgt;
    if (h + y >= cov.height) h = cov.height - y;
    if (syc + h >= dab.height) h = dab.height - syc;
    int32_t w = wid;
    if (x + w >= cov.width) w = cov.width - x;
    if (w + sxc >= dab.width) w = dab.width - sxc;
    const int32_t skipX = x < 0 ? -x : 0;
    const int32_t skipY = y < 0 ? -y : 0;

    // The rightmost column of the clipped rectangle is not visited. The
    // picture and the fill are held to the extents of the images they pair
    // with, and every image to the 3-byte pixels its rows hold.
    Range cols{skipX, static_cast<int64_t>(w) - 1};
    cols.Within(x, 0, Pixels24(cov));
    cols.Within(x, 0, Pixels24(pic));
    cols.Within(sxc, 0, Pixels24(dab));
    cols.Within(sxc, 0, Pixels24(fil));
    Range rows{skipY, h};
    rows.Within(y, 0, cov.height);
    rows.Within(y, 0, pic.height);
    rows.Within(syc, 0, dab.height);
    rows.Within(syc, 0, fil.height);
    if (cols.Empty() || rows.Empty()) return 0;

    const auto desFirst = static_cast<std::ptrdiff_t>((static_cast<int64_t>(x) + cols.lo) * 3);
    const auto srcFirst = static_cast<std::ptrdiff_t>((static_cast<int64_t>(sxc) + cols.lo) * 3);
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(cols.hi - cols.lo) * 3;
    // The coverage and the picture are written, the dab and the fill read:
    // rows are independent unless two of the images share memory.
    using frame::MayOverlap;
    const bool apart = !MayOverlap(cov, pic) && !MayOverlap(cov, dab) && !MayOverlap(cov, fil) &&
                       !MayOverlap(pic, dab) && !MayOverlap(pic, fil);
    Rows(rows.hi - rows.lo, end / 3, apart, [&](int32_t k0, int32_t k1) {
        for (int64_t j = rows.lo + k0; j < rows.lo + k1; ++j) {
            const int32_t desRow = static_cast<int32_t>(y + j);
            const int32_t srcRow = static_cast<int32_t>(syc + j);
            uint8_t* c = cov.Row(desRow) + desFirst;
            uint8_t* p = pic.Row(desRow) + desFirst;
            const uint8_t* s = dab.Row(srcRow) + srcFirst;
            const uint8_t* f = fil.Row(srcRow) + srcFirst;
            for (std::ptrdiff_t o = 0; o < end; o += 3) {
                const uint32_t a = s[o];
                if (a == 0) continue;
                const uint32_t d = c[o];
                if (d < 255) {
                    if (a == 255) {
                        p[o] = f[o];
                        p[o + 1] = f[o + 1];
                        p[o + 2] = f[o + 2];
                    } else {
                        // Weights out of 256 against the 255 - a of the picture.
                        const uint32_t ia = 255 - a;
                        p[o] = static_cast<uint8_t>((f[o] * a + p[o] * ia) >> 8);
                        p[o + 1] = static_cast<uint8_t>((f[o + 1] * a + p[o + 1] * ia) >> 8);
                        p[o + 2] = static_cast<uint8_t>((f[o + 2] * a + p[o + 2] * ia) >> 8);
                    }
                }
                c[o] = static_cast<uint8_t>(std::min<uint32_t>(255, d + a));
            }
        }
    });
    return 0;
}

}  // namespace kivrel
