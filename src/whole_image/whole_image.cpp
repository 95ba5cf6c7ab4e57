// Whole-image pixel operations: negation (whole image, one channel, an area),
// the grey conversions with their exact integer tables, channel copies and
// clears, brightness, the thumbnail import from three planes, and the sums.
#include <kivrel/whole_image.h>
// ClassTarrowFunctions1::sum, defined beside WholeImageOperations::sum.
#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/parallel.h"
#include "frame/frame.h"
#include "whole_image/grey.h"
#include "whole_image/pixel_kernels.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::PixelSize;
using frame::SingleImage;
using frame::SizeRule;

namespace {

// Calls op(row) for rows y0..y1-1, bands of rows in parallel: every row is
// independent of the others. `pixels` is the work of one row.
template <class RowOp>
void EachRow(const ImageView& img, int32_t y0, int32_t y1, int32_t pixels, RowOp&& op) {
    core::ParallelFor(y1 - y0, core::Grain(pixels), [&](int32_t b, int32_t e) {
        for (int32_t r = y0 + b; r < y0 + e; ++r) op(img.Row(r), r);
    });
}

// The row loop takes its bounds and operation by value: the byte stores
// cannot then be taken to change them.
template <class F>
void PixelsOfRow(uint8_t* p, int32_t rowBytes, int32_t pixelSize, F f) {
    for (int32_t c = 0; c < rowBytes; c += pixelSize) f(p + c);
}

// f(pixel) for every pixel of every row.
template <class F>
void EachPixel(const ImageView& img, int32_t pixelSize, F f) {
    const int32_t rowBytes = img.RowBytes(pixelSize);
    EachRow(img, 0, img.height, img.width,
            [&](uint8_t* p, int32_t) { PixelsOfRow(p, rowBytes, pixelSize, f); });
}

// A byte operation on every byte of every pixel, with the operand for
// bytes 0..3 of a pixel in bytes 0..3 of `pattern` (3-byte pixels use 0..2).
void EachByteOp(const ImageView& img, int32_t pixelSize, whole_image::ByteOp op, uint32_t pattern) {
    const int32_t rowBytes = img.RowBytes(pixelSize);
    if (rowBytes == img.stride) {
        // Rows without padding: a band of rows is one run of whole pixels.
        core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t b, int32_t e) {
            const int64_t n = static_cast<int64_t>(e - b) * rowBytes;
            for (int64_t done = 0; done < n;) {
                // Runs of at most INT32_MAX bytes, each a whole number of pixels.
                const int64_t most = INT32_MAX - INT32_MAX % pixelSize;
                const int64_t part = n - done < most ? n - done : most;
                whole_image::ByteOpRow(img.Row(b) + done, static_cast<int32_t>(part), op, pattern,
                                 pixelSize);
                done += part;
            }
        });
        return;
    }
    EachRow(img, 0, img.height, img.width, [&](uint8_t* p, int32_t) {
        whole_image::ByteOpRow(p, rowBytes, op, pattern, pixelSize);
    });
}

// The operand k for bytes 0..2 of a pixel and `keep` for byte 3.
constexpr uint32_t ColorPattern(uint8_t k, uint8_t keep) {
    return 0x010101u * k | static_cast<uint32_t>(keep) << 24;
}

void NegateColor(uint8_t* px) {
    px[0] = static_cast<uint8_t>(255 - px[0]);
    px[1] = static_cast<uint8_t>(255 - px[1]);
    px[2] = static_cast<uint8_t>(255 - px[2]);
}

// The pixel size is 3 or 4 (standard rule).
template <bool Inverted>
void GreyRows(const ImageView& img, int32_t pixelSize) {
    whole_image::GreyTable();  // built before the bands start
    EachRow(img, 0, img.height, img.width, [&](uint8_t* p, int32_t) {
        whole_image::GreyRow(p, img.width, pixelSize, Inverted);
    });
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
    if (s.Walkable()) EachByteOp(s.img, s.p, whole_image::ByteOp::Xor, ColorPattern(255, 0));
    return 0;
}

int32_t WholeImageOperations::NegativeBitmap(Bitmap& bmp, int32_t RGBChannel) {
    SingleImage s(bmp, SizeRule::Extended);
    const int32_t ch = s.Channel(RGBChannel);
    // 255 - v is v ^ 255: a pattern with 255 at the channel only.
    if (s.Walkable()) EachByteOp(s.img, s.p, whole_image::ByteOp::Xor, 0xFFu << (8 * ch));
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
    if (a.y1 <= a.y0 || a.x1 <= a.x0) return 0;
    // Byte offsets in 64 bits: a start column far past the image must not wrap.
    const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(a.x0) * s.p;
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(a.x1) * s.p;
    EachRow(s.img, a.y0, a.y1, a.x1 - a.x0, [&](uint8_t* row, int32_t) {
        for (std::ptrdiff_t c = begin; c < end; c += s.p) NegateColor(row + c);
    });
    return 0;
}

int32_t WholeImageOperations::NegativeBitmapSlow_Area(Bitmap& bmp, int32_t x, int32_t y,
                                                      int32_t wi, int32_t he) {
    SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const Area a = ClipArea(s.img, x, y, wi, he);
    for (int32_t r = a.y0; r < a.y1; ++r)
        for (int32_t col = a.x0; col < a.x1; ++col)
            NegateColor(s.img.scan0 + static_cast<std::ptrdiff_t>(r) * s.img.stride +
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
    if (s.Walkable()) EachPixel(s.img, s.p, [](uint8_t* px) { px[0] = px[2]; });
    return 0;
}

int32_t WholeImageOperations::GetRGBChannel(Bitmap& bmp, int32_t RGBChannel) {
    SingleImage s(bmp, SizeRule::Standard);
    const int32_t ch = s.Channel(RGBChannel);
    if (!s.Walkable() || ch > 2) return 0;  // channel 3 keeps everything
    // Keeps the channel (and byte 3 of 4-byte pixels), zeroes the others.
    EachByteOp(s.img, s.p, whole_image::ByteOp::And, 0xFF000000u | 0xFFu << (8 * ch));
    return 0;
}

int32_t WholeImageOperations::ClearBitmap(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) EachByteOp(s.img, s.p, whole_image::ByteOp::And, ColorPattern(0, 255));
    return 0;
}

int32_t WholeImageOperations::CopyBlueCHtoGreenAndRedCH(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable()) EachPixel(s.img, s.p, [](uint8_t* px) { px[1] = px[2] = px[0]; });
    return 0;
}

int32_t WholeImageOperations::ApplyBrightness(Bitmap& bmp, int32_t Level) {
    SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    // Clamp the level first: the sum then stays inside int32 and the result is
    // the same as clamping the unbounded sum.
    const int32_t level = std::clamp(Level, -256, 256);
    // v + level clamped: a saturating add or subtract of at most 255.
    if (level >= 0)
        EachByteOp(s.img, s.p, whole_image::ByteOp::AddSat,
                   ColorPattern(static_cast<uint8_t>(std::min(level, 255)), 0));
    else
        EachByteOp(s.img, s.p, whole_image::ByteOp::SubSat,
                   ColorPattern(static_cast<uint8_t>(std::min(-level, 255)), 0));
    return 0;
}

int32_t WholeImageOperations::WriteArrayToThumbnail(Bitmap& bmp, const uint8_t* PrjThumbArr,
                                                    int32_t wi, int32_t he) {
    SingleImage s(bmp, SizeRule::Standard);
    if (PrjThumbArr == nullptr || wi <= 0 || he <= 0 || !s.Walkable()) return 0;
    // Plane size in 64 bits: the buffer holds three planes of wi x he bytes
    // and no entry past them is read, even when the image has more pixels.
    const size_t n = static_cast<size_t>(wi) * static_cast<size_t>(he);
    const int32_t rowBytes = s.img.RowBytes(s.p);
    const int32_t height = s.img.height;
    // Row r takes the entries from (height - 1 - r) * width on.
    EachRow(s.img, 0, height, s.img.width, [&](uint8_t* row, int32_t r) {
        size_t k = static_cast<size_t>(height - 1 - r) * static_cast<size_t>(s.img.width);
        for (int32_t c = 0; c < rowBytes && k < n; c += s.p, ++k) {
            row[c] = PrjThumbArr[k];
            row[c + 1] = PrjThumbArr[n + k];
            row[c + 2] = PrjThumbArr[2 * n + k];
        }
    });
    return 0;
}

int32_t WholeImageOperations::TestGDIPlus1(Bitmap& bmp) {
    LockSet locks;
    const ImageView& img = locks.Lock(bmp, "bmp");
    // The pattern runs over the locked block as one byte sequence: byte i of
    // the block for i >= 2 and i mod 3 = 2.
    if (img.stride <= 0 || img.height <= 0) return 0;
    const size_t stride = static_cast<size_t>(img.stride);
    EachRow(img, 0, img.height, img.stride / 3, [&](uint8_t*, int32_t r) {
        const size_t first = static_cast<size_t>(r) * stride;
        const size_t last = first + stride;
        size_t i = first + (2 + 3 - first % 3) % 3;
        if (i < 2) i = 2;
        for (; i < last; i += 3) img.scan0[i] = 255;
    });
    return 0;
}

int32_t WholeImageOperations::sum(int32_t a, int32_t b) { return frame::WrapAdd(a, b); }

int32_t ClassTarrowFunctions1::sum(int32_t a, int32_t b) { return frame::WrapAdd(a, b); }

}  // namespace kivrel
