// Whole-image pixel operations: negation (whole image, one channel, an area),
// the grey conversions with their exact integer tables, channel copies and
// clears, brightness, the thumbnail import from three planes, and the sums.
#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>

#include "frame/frame.h"

namespace kivrel {

using frame::ForEachPixel;
using frame::ImageView;
using frame::LockSet;
using frame::PixelSize;
using frame::SingleImage;
using frame::SizeRule;

namespace {

uint8_t Negate(uint8_t v) { return static_cast<uint8_t>(255 - v); }

void NegateColour(uint8_t* px) {
    px[0] = static_cast<uint8_t>(255 - px[0]);
    px[1] = static_cast<uint8_t>(255 - px[1]);
    px[2] = static_cast<uint8_t>(255 - px[2]);
}

// Weighted grey sum, evaluated in double in this exact order.
double GreySum(const uint8_t* px) {
    return (static_cast<double>(px[1]) * 0.813 + static_cast<double>(px[0]) * 0.176) +
           static_cast<double>(px[2]) * 0.011;
}

// The grey conversions in integers. With N = 813 G + 176 B + 11 R, the
// double sum s above differs from N / 1000 by a few units in the last place
// of 255 (far below 1e-9). When N is not a multiple of 1000, N / 1000 lies
// at least 0.001 away from every whole number, so trunc(s) = floor(N / 1000)
// and trunc(255 - s) = 254 - floor(N / 1000). When N = 1000 k, s may come out
// as k, just below it or just above it: trunc(s) is k or k - 1, trunc(255 - s)
// is 255 - k or 254 - k. For given G and B only one R in 0..255 makes N a
// multiple of 1000 (11 is invertible modulo 1000), so the outcome of that
// one colour is settled once, by evaluating the double sum itself, and kept
// per (G, B). A test compares all 2^24 colours with the sum.
//
// N / 1000 itself comes from three tables in 8.24 fixed point:
// t(c, v) = floor(c * v * 2^24 / 1000), the red table plus 3. Each floor
// loses less than one unit, so S = tG + tB + tR = N * 2^24 / 1000 + 3 - E
// with 0 <= E < 3 (and S < 2^32). For N = 1000 k + j: j = 0 gives
// k * 2^24 + (0..3); 1 <= j <= 999 adds at least 2^24 / 1000 > 16777 and at
// most 999 * 2^24 / 1000 + 3 < 2^24. So S >> 24 = floor(N / 1000), and N is
// a multiple of 1000 exactly when the low 24 bits of S are below 4.
struct GreyTables {
    uint32_t g[256], b[256], r[256];
    // Per (G << 8 | B), for the one R that makes N a multiple of 1000:
    // bit 0 when trunc(s) = k - 1, bit 1 when trunc(255 - s) = 254 - k.
    uint8_t lower[65536];

    GreyTables() : g(), b(), r(), lower() {
        for (uint64_t v = 0; v < 256; ++v) {
            g[v] = static_cast<uint32_t>((813 * v << 24) / 1000);
            b[v] = static_cast<uint32_t>((176 * v << 24) / 1000);
            r[v] = static_cast<uint32_t>((11 * v << 24) / 1000 + 3);
        }
        for (uint32_t gv = 0; gv < 256; ++gv) {
            for (uint32_t bv = 0; bv < 256; ++bv) {
                const uint32_t partial = 813 * gv + 176 * bv;
                // 11 * 91 = 1001: R = -partial * 91 modulo 1000.
                const uint32_t rv = (1000 - partial % 1000) % 1000 * 91 % 1000;
                if (rv > 255) continue;
                const uint32_t k = (partial + 11 * rv) / 1000;
                const uint8_t px[3] = {static_cast<uint8_t>(bv), static_cast<uint8_t>(gv),
                                       static_cast<uint8_t>(rv)};
                const double sum = GreySum(px);
                uint8_t flags = 0;
                if (frame::TruncUInt32(sum) != k) flags |= 1;
                if (frame::TruncInt32(255.0 - sum) != static_cast<int32_t>(255 - k)) flags |= 2;
                lower[gv << 8 | bv] = flags;
            }
        }
    }
};

const GreyTables& GreyTable() {
    static const GreyTables tables;
    return tables;
}

// The grey byte of one pixel from its three colour bytes; Inverted selects
// trunc(255 - sum).
template <bool Inverted>
struct GreyOf {
    const uint32_t* __restrict tg;
    const uint32_t* __restrict tb;
    const uint32_t* __restrict tr;
    const uint8_t* __restrict lower;

    explicit GreyOf(const GreyTables& t) : tg(t.g), tb(t.b), tr(t.r), lower(t.lower) {}

    uint32_t operator()(uint32_t b, uint32_t g, uint32_t r) const {
        const uint32_t sum = tg[g] + tb[b] + tr[r];
        const uint32_t q = sum >> 24;
        if ((sum & 0xFFFFFFu) >= 4) return Inverted ? 254 - q : q;
        // N is a multiple of 1000: the settled outcome of this (G, B).
        const uint32_t flags = lower[g << 8 | b];
        return Inverted ? 255 - q - (flags >> 1) : q - (flags & 1u);
    }
};

// Writes grey(B, G, R) to bytes 0..2 of every P-byte pixel of every row.
template <bool Inverted, int32_t P>
void GreyRowsOf(const ImageView& img) {
    const GreyOf<Inverted> grey(GreyTable());
    const int32_t rowBytes = img.RowBytes(P);
    for (int32_t row = 0; row < img.height; ++row) {
        uint8_t* __restrict p = img.Row(row);
        for (int32_t c = 0; c < rowBytes; c += P) {
            const auto v = static_cast<uint8_t>(grey(p[c], p[c + 1], p[c + 2]));
            p[c] = v;
            p[c + 1] = v;
            p[c + 2] = v;
        }
    }
}

// The pixel size is 3 or 4 (standard rule).
template <bool Inverted>
void GreyRows(const ImageView& img, int32_t pixelSize) {
    if (pixelSize == 3)
        GreyRowsOf<Inverted, 3>(img);
    else
        GreyRowsOf<Inverted, 4>(img);
}

// The part of columns x..x+wi-1, rows y..y+he-1 that lies inside the image.
struct Area {
    int32_t x0, y0, x1, y1;  // half-open
};

Area ClipArea(const ImageView& img, int32_t x, int32_t y, int32_t wi, int32_t he) {
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + wi, img.width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + he, img.height);
    Area a{std::max(x, 0), std::max(y, 0), static_cast<int32_t>(std::max<int64_t>(x1, 0)),
           static_cast<int32_t>(std::max<int64_t>(y1, 0))};
    return a;
}

}  // namespace

int32_t WholeImageOperations::NegativeBitmap(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Extended);
    if (s.Walkable()) frame::ForEachColourByte(s.img, s.p, Negate);
    return 0;
}

int32_t WholeImageOperations::NegativeBitmap(Bitmap& bmp, int32_t RGBChannel) {
    SingleImage s(bmp, SizeRule::Extended);
    const int32_t ch = s.Channel(RGBChannel);
    if (s.Walkable())
        ForEachPixel(s.img, s.p, [ch](uint8_t* px) { px[ch] = static_cast<uint8_t>(255 - px[ch]); });
    return 0;
}

int32_t WholeImageOperations::NegativeBitmapSlow(Bitmap& bmp) {
    return NegativeBitmapSlow_Area(bmp, 0, 0, bmp.Width(), bmp.Height());
}

int32_t WholeImageOperations::NegativeBitmap_Area(Bitmap& bmp, int32_t x, int32_t y, int32_t wi,
                                                  int32_t he) {
    SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const Area a = ClipArea(s.img, x, y, wi, he);
    // Byte offsets in 64 bits: a start column far past the image must not wrap.
    const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(a.x0) * s.p;
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(a.x1) * s.p;
    for (int32_t r = a.y0; r < a.y1; ++r) {
        uint8_t* row = s.img.Row(r);
        for (std::ptrdiff_t c = begin; c < end; c += s.p) NegateColour(row + c);
    }
    return 0;
}

int32_t WholeImageOperations::NegativeBitmapSlow_Area(Bitmap& bmp, int32_t x, int32_t y,
                                                      int32_t wi, int32_t he) {
    SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const Area a = ClipArea(s.img, x, y, wi, he);
    for (int32_t r = a.y0; r < a.y1; ++r)
        for (int32_t col = a.x0; col < a.x1; ++col)
            NegateColour(s.img.scan0 + static_cast<std::ptrdiff_t>(r) * s.img.stride +
                         static_cast<std::ptrdiff_t>(col) * s.p);
    return 0;
}

int32_t WholeImageOperations::GrayScale(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) GreyRows<false>(s.img, s.p);
    return 0;
}

int32_t WholeImageOperations::GrayScaleInverted(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) GreyRows<true>(s.img, s.p);
    return 0;
}

int32_t WholeImageOperations::RGBtoBGR(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) ForEachPixel(s.img, s.p, [](uint8_t* px) { px[0] = px[2]; });
    return 0;
}

int32_t WholeImageOperations::GetRGBChannel(Bitmap& bmp, int32_t RGBChannel) {
    SingleImage s(bmp, SizeRule::Standard);
    const int32_t ch = s.Channel(RGBChannel);
    if (!s.Walkable() || ch > 2) return 0;  // channel 3 keeps everything
    ForEachPixel(s.img, s.p, [ch](uint8_t* px) {
        for (int32_t k = 0; k < 3; ++k)
            if (k != ch) px[k] = 0;
    });
    return 0;
}

int32_t WholeImageOperations::ClearBitmap(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) frame::ForEachColourByte(s.img, s.p, [](uint8_t) -> uint8_t { return 0; });
    return 0;
}

int32_t WholeImageOperations::CopyBlueCHtoGreenAndRedCH(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) ForEachPixel(s.img, s.p, [](uint8_t* px) { px[1] = px[2] = px[0]; });
    return 0;
}

int32_t WholeImageOperations::ApplyBrightness(Bitmap& bmp, int32_t Level) {
    SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    // Clamp the level first: the sum then stays inside int32 and the result is
    // the same as clamping the unbounded sum.
    const int32_t level = std::clamp(Level, -256, 256);
    frame::ForEachColourByte(s.img, s.p, [level](uint8_t v) { return frame::ClampByte(v + level); });
    return 0;
}

int32_t WholeImageOperations::WriteArrayToThumbnail(Bitmap& bmp, const uint8_t* PrjThumbArr,
                                                    int32_t wi, int32_t he) {
    SingleImage s(bmp, SizeRule::Standard);
    if (PrjThumbArr == nullptr || wi <= 0 || he <= 0 || !s.Walkable()) return 0;
    // Plane size in 64 bits: the buffer holds three planes of wi x he bytes
    // and no entry past them is read, even when the image has more pixels.
    const size_t n = static_cast<size_t>(wi) * static_cast<size_t>(he);
    size_t k = 0;
    const int32_t rowBytes = s.img.RowBytes(s.p);
    for (int32_t r = s.img.height - 1; r >= 0 && k < n; --r) {
        uint8_t* row = s.img.Row(r);
        for (int32_t c = 0; c < rowBytes && k < n; c += s.p, ++k) {
            row[c] = PrjThumbArr[k];
            row[c + 1] = PrjThumbArr[n + k];
            row[c + 2] = PrjThumbArr[2 * n + k];
        }
    }
    return 0;
}

int32_t WholeImageOperations::TestGDIPlus1(Bitmap& bmp) {
    LockSet locks;
    const ImageView& img = locks.Lock(bmp);
    // The pattern runs over the locked block as one byte sequence.
    const size_t n = static_cast<size_t>(img.stride) * static_cast<size_t>(img.height);
    for (size_t i = 2; i < n; i += 3) img.scan0[i] = 255;
    return 0;
}

int32_t WholeImageOperations::sum(int32_t a, int32_t b) { return frame::WrapAdd(a, b); }

int32_t ClassTarrowFunctions1::sum(int32_t a, int32_t b) { return frame::WrapAdd(a, b); }

}  // namespace kivrel
