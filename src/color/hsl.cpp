// The public RGB/HSL conversions of one colour (on the 0..1 and 0..255
// scales, forwarding to the inline forms in hsl.h) and the HSL map, which
// writes each pixel's hue, saturation and lightness over its blue, green and
// red bytes: small images convert pixel by pixel, large ones through the
// shared conversion tables and the vector row kernel, with the same bytes.

#include "color/hsl.h"

#include <kivrel/color.h>

#include <cstddef>

#include "color/hsl_kernels.h"
#include "color/hsl_tables.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

int32_t ColorOperations::GetHSL(int32_t R, int32_t G, int32_t B, float& H, float& S, float& L) {
    const color::Hsl v = color::RgbToHsl(R, G, B);
    H = v.h;
    S = v.s;
    L = v.l;
    return 1;
}

int32_t ColorOperations::GetHSL255(int32_t R, int32_t G, int32_t B, float& H, float& S,
                                   float& L) {
    const color::Hsl in = color::RgbToHsl255(R, G, B);
    // Rescaling to 255 narrows back to the internal values themselves.
    H = color::FromInternal(in.h, 255.0);
    S = color::FromInternal(in.s, 255.0);
    L = color::FromInternal(in.l, 255.0);
    return 1;
}

int32_t ColorOperations::GetRGBfromHSL(float H, float S, float L, int32_t& r1, int32_t& g1,
                                       int32_t& b1) {
    const color::Rgb c = color::HslToRgb(H, S, L);
    r1 = c.r;
    g1 = c.g;
    b1 = c.b;
    return 1;
}

int32_t ColorOperations::GetRGBfromHSL255(float H, float S, float L, int32_t& r1, int32_t& g1,
                                          int32_t& b1) {
    const color::Rgb c = color::Hsl255ToRgb(H, S, L);
    r1 = c.r;
    g1 = c.g;
    b1 = c.b;
    return 1;
}

int32_t ColorOperations::HuetoRGB(int32_t mag1, int32_t mag2, float Hue) {
    return color::HueToRgb(mag1, mag2, Hue);
}

namespace {

// Images from this many pixels on convert through the shared tables.
constexpr int64_t kTablePixels = int64_t{1} << 16;

// Writes truncated hue, saturation and lightness over blue, green and red
// of every pixel of a row.
void HslMapRow(uint8_t* row, int32_t rowBytes, int32_t p) {
    for (int32_t c = 0; c < rowBytes; c += p) {
        uint8_t* px = row + c;
        const color::Hsl v = color::RgbToHsl255(px[2], px[1], px[0]);
        px[0] = frame::LowByte(frame::TruncInt32(v.h));
        px[1] = frame::LowByte(frame::TruncInt32(v.s));
        px[2] = frame::LowByte(frame::TruncInt32(v.l));
    }
}

// The same through the byte tables (passed as plain pointers, so the byte
// stores are not taken to change them).
void HslMapRowFromTables(uint8_t* __restrict row, int32_t rowBytes, int32_t p,
                         const uint8_t* __restrict hue, const uint8_t* __restrict sat,
                         const uint8_t* __restrict light) {
    for (int32_t c = 0; c < rowBytes; c += p) {
        uint8_t* px = row + c;
        const int32_t r = px[2], g = px[1], b = px[0];
        const uint32_t range = color::RangeSlot(r, g, b);
        px[0] = hue[color::HueSlot(r, g, b)];
        px[1] = sat[range];
        px[2] = light[range];
    }
}

}  // namespace

int32_t ColorOperations::GetHSLMap(Bitmap& bmp) {
    frame::SingleImage s(bmp, frame::SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const frame::ImageView& img = s.img;
    const int32_t rowBytes = img.RowBytes(s.p);
    const int32_t p = s.p;
    if (static_cast<int64_t>(img.width) * img.height >= kTablePixels) {
        const color::HslTables& t = color::SharedHslTables();
        core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
            for (int32_t y = begin; y < end; ++y) {
                uint8_t* row = img.Row(y);
                const int32_t done = color::HslMapRowLanes(row, img.width, p, t.hueBytePadded.data(),
                                                           t.rangeBytePadded.data());
                HslMapRowFromTables(row + static_cast<std::ptrdiff_t>(done) * p, rowBytes - done * p,
                                    p, t.hueByte.data(), t.satByte.data(), t.lightByte.data());
            }
        });
    } else {
        core::ParallelFor(img.height, core::Grain(img.width), [&](int32_t begin, int32_t end) {
            for (int32_t y = begin; y < end; ++y) HslMapRow(img.Row(y), rowBytes, p);
        });
    }
    return 0;
}

}  // namespace kivrel
