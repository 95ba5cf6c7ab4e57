// The RGB/HSL conversions as inline functions, so pixel loops of other
// families (blend modes, magic wand, adjustments) can use them directly.
// Every narrowing to single precision and every truncation is part of the
// result: formulas are evaluated in double from float operands and narrowed
// where a float is stored.
#pragma once

#include <kivrel/color.h>

#include <cstdint>

#include "frame/numeric.h"

namespace kivrel::color {

// Internal H, S, L on the 0..255 scale; a grey has hue UNDEFINED.
struct Hsl {
    float h, s, l;
};

inline Hsl RgbToHsl255(int32_t R, int32_t G, int32_t B) {
    const float r = static_cast<float>(R), g = static_cast<float>(G), b = static_cast<float>(B);
    const float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float delta = mx - mn;
    const float sum = mx + mn;
    Hsl out{};
    out.l = frame::Narrow((double{HSLMAX} * sum + double{RGBMAX}) / double{RGBMAX_Mul_2});
    if (mx == mn) {
        out.s = 0.0f;
        out.h = UNDEFINED;
        return out;
    }
    const double top = double{HSLMAX} * delta + 0.5;
    out.s = out.l <= HSLMAX_Div_2 ? frame::Narrow(top / sum)
                                  : frame::Narrow(top / (double{RGBMAX_Mul_2} - sum));
    const double d = delta;
    const float rd = frame::Narrow(((double{mx} - r) * double{HSLMAX_Div_6} + 0.5) / d);
    const float gd = frame::Narrow(((double{mx} - g) * double{HSLMAX_Div_6} + 0.5) / d);
    const float bd = frame::Narrow(((double{mx} - b) * double{HSLMAX_Div_6} + 0.5) / d);
    // Each test on its own; a later match overwrites an earlier one.
    const int32_t top8 = frame::TruncInt32(mx);
    float h = 0.0f;
    if (top8 == R) h = frame::Narrow(double{bd} - gd);
    if (top8 == G) h = frame::Narrow((double{HSLMAX_Div_3} + rd) - bd);
    if (top8 == B) h = frame::Narrow((double{HSLMAX_Div_3} * 2.0 + gd) - rd);
    if (h < 0.0f) h = frame::Narrow(double{h} + double{HSLMAX});
    out.h = h;
    return out;
}

// Scales an internal value to another range: float(v / HSLMAX * scale).
inline float FromInternal(float v, double scale) {
    return frame::Narrow(double{v} / double{HSLMAX} * scale);
}

inline int32_t HueToRgb(int32_t mag1, int32_t mag2, float hue) {
    if (hue < 0.0f)
        hue = frame::Narrow(double{HSLMAX} + hue);
    else if (hue > HSLMAX)
        hue = frame::Narrow(double{hue} - double{HSLMAX});
    const double span = static_cast<float>(frame::WrapSub(mag2, mag1));
    float value;
    if (hue < HSLMAX_Div_6) {
        value = frame::Narrow((span * hue + double{HSLMAX_Div_12}) / double{HSLMAX_Div_6} + mag1);
    } else if (hue < HSLMAX_Div_2) {
        value = static_cast<float>(mag2);
    } else {
        const double bound = double{HSLMAX_Mul_2} / 3.0;
        if (hue < bound)
            value = frame::Narrow((span * (bound - hue) + double{HSLMAX_Div_12}) /
                                      double{HSLMAX_Div_6} +
                                  mag1);
        else
            value = static_cast<float>(mag1);
    }
    return frame::TruncInt32(value);
}

struct Rgb {
    int32_t r, g, b;
};

inline int32_t ClampChannelValue(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The two magnitudes of a coloured (s != 0) HSL triple on the 0..255 scale.
struct Magnitudes {
    int32_t mag1, mag2;
};

inline Magnitudes MagnitudesOf(float s, float l) {
    const int32_t mag2 =
        l <= HSLMAX_Div_2
            ? frame::TruncInt32(((double{HSLMAX} + s) * l + double{HSLMAX_Div_2}) / double{HSLMAX})
            : frame::TruncInt32((double{s} + l) -
                                (double{s} * l + double{HSLMAX_Div_2}) / double{HSLMAX});
    return Magnitudes{frame::TruncInt32(2.0 * l - mag2), mag2};
}

// The grey level of an HSL triple with s == 0.
inline int32_t GreyLevel(float l) {
    return ClampChannelValue(frame::TruncInt32(double{RGBMAX} * l / double{HSLMAX}));
}

// A channel value 0..255 from the value HueToRgb gives.
inline int32_t ChannelFromHueValue(int32_t v) {
    const double c = static_cast<float>(v);
    return ClampChannelValue(
        frame::TruncInt32((double{RGBMAX} * c + double{HSLMAX_Div_2}) / double{HSLMAX}));
}

// The hues of red, green and blue for a hue h: h + 1/3 turn, h, h - 1/3 turn.
inline float RedHue(float h) { return frame::Narrow(double{HSLMAX_Div_3} + h); }
inline float BlueHue(float h) { return frame::Narrow(double{h} - double{HSLMAX_Div_3}); }

inline Rgb Hsl255ToRgb(float h, float s, float l) {
    if (s == 0.0f) {
        const int32_t v = GreyLevel(l);
        return Rgb{v, v, v};
    }
    const Magnitudes m = MagnitudesOf(s, l);
    const auto channel = [&](float hue) {
        return ChannelFromHueValue(HueToRgb(m.mag1, m.mag2, hue));
    };
    return Rgb{channel(RedHue(h)), channel(h), channel(BlueHue(h))};
}

// Degrees and percent to RGB: the inputs are rescaled to 0..255 first.
inline Rgb HslToRgb(float h, float s, float l) {
    return Hsl255ToRgb(frame::Narrow(double{h} / 360.0 * 255.0),
                       frame::Narrow(double{s} / 100.0 * 255.0),
                       frame::Narrow(double{l} / 100.0 * 255.0));
}

// RGB to degrees and percent.
inline Hsl RgbToHsl(int32_t R, int32_t G, int32_t B) {
    const Hsl in = RgbToHsl255(R, G, B);
    return Hsl{FromInternal(in.h, 360.0), FromInternal(in.s, 100.0), FromInternal(in.l, 100.0)};
}

}  // namespace kivrel::color
