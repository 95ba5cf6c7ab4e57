#include "color/hsl.h"

#include <kivrel/color.h>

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

int32_t ColorOperations::GetHSLMap(Bitmap& bmp) {
    frame::SingleImage s(bmp, frame::SizeRule::Standard);
    if (!s.Walkable()) return 0;
    frame::ForEachPixel(s.img, s.p, [](uint8_t* px) {
        const color::Hsl v = color::RgbToHsl255(px[2], px[1], px[0]);
        px[0] = frame::LowByte(frame::TruncInt32(v.h));
        px[1] = frame::LowByte(frame::TruncInt32(v.s));
        px[2] = frame::LowByte(frame::TruncInt32(v.l));
    });
    return 0;
}

}  // namespace kivrel
