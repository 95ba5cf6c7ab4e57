// Colour model and colour adjustments: RGB/HSL conversion and the
// operations built on it.
#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

// The HSL scale: a full turn of hue, full saturation and full lightness are
// each HSLMAX. A grey has the internal hue UNDEFINED.
inline constexpr float HSLMAX = 255.0f;
inline constexpr float RGBMAX = 255.0f;
inline constexpr float UNDEFINED = -1.0f;
inline constexpr float RGBMAX_Mul_2 = RGBMAX * 2.0f;
inline constexpr float HSLMAX_Mul_2 = HSLMAX * 2.0f;
inline constexpr float HSLMAX_Div_2 = HSLMAX * 0.5f;
inline constexpr float HSLMAX_Div_3 = HSLMAX / 3.0f;
inline constexpr float HSLMAX_Div_6 = HSLMAX / 6.0f;
inline constexpr float HSLMAX_Div_12 = HSLMAX / 12.0f;

class ColorOperations {
public:
    // RGB (0..255 each) to hue in degrees, saturation and lightness in
    // percent. A grey gets S = 0 and H = -1.4117647. Returns 1.
    int32_t GetHSL(int32_t R, int32_t G, int32_t B, float& H, float& S, float& L);
    // RGB to H, S, L on the 0..255 scale (a grey has H = -1). Returns 1.
    int32_t GetHSL255(int32_t R, int32_t G, int32_t B, float& H, float& S, float& L);
    // Hue in degrees, saturation and lightness in percent to RGB 0..255. Returns 1.
    int32_t GetRGBfromHSL(float H, float S, float L, int32_t& r1, int32_t& g1, int32_t& b1);
    // H, S, L on the 0..255 scale to RGB 0..255. Returns 1.
    int32_t GetRGBfromHSL255(float H, float S, float L, int32_t& r1, int32_t& g1, int32_t& b1);
    // One channel on the internal scale from the two magnitudes and a hue.
    int32_t HuetoRGB(int32_t mag1, int32_t mag2, float Hue);
    // Replaces every pixel by its H, S, L (0..255 scale) in bytes 0, 1, 2. Returns 0.
    int32_t GetHSLMap(Bitmap& bmp);
};

}  // namespace kivrel
