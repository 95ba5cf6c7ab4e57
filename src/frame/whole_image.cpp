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

void SetGrey(uint8_t* px, uint32_t g) {
    px[0] = static_cast<uint8_t>(g & 255u);
    px[1] = px[0];
    px[2] = px[0];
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
    const int32_t begin = a.x0 * s.p;
    const int32_t end = a.x1 * s.p;
    for (int32_t r = a.y0; r < a.y1; ++r) {
        uint8_t* row = s.img.Row(r);
        for (int32_t c = begin; c < end; c += s.p) NegateColour(row + c);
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
    if (s.Walkable())
        ForEachPixel(s.img, s.p, [](uint8_t* px) { SetGrey(px, frame::TruncUInt32(GreySum(px))); });
    return 0;
}

int32_t WholeImageOperations::GrayScaleInverted(Bitmap& bmp) {
    SingleImage s(bmp, SizeRule::Standard);
    if (s.Walkable())
        ForEachPixel(s.img, s.p, [](uint8_t* px) {
            SetGrey(px, static_cast<uint32_t>(frame::TruncInt32(255.0 - GreySum(px))));
        });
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
